/*
 * Builds the transport panel record from single flags, gathering the last seven into one array.
 */
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"

#include <utility>

namespace TRLN_Communications {

// Fourteen bools follow one another, so a swapped pair compiles unnoticed: play, pause, stop,
// previous, next, repeat and shuffle come first, then the extra flags.
TransportReceiveData::TransportReceiveData(std::uint32_t ipAddress, std::string address,
                                           std::int32_t kind, std::uint32_t deviceId,
                                           std::int32_t transportTemplate, bool hasPlay,
                                           bool hasPause, bool hasStop, bool hasPrevious,
                                           bool hasNext, bool hasRepeat, bool hasShuffle,
                                           bool extraFlag0, bool extraFlag1, bool extraFlag2,
                                           bool extraFlag3, bool extraFlag4, bool extraFlag5,
                                           bool extraFlag6)
    : ReceiveData(ipAddress, std::move(address), kind, deviceId, std::string()),
      transportTemplate(transportTemplate), hasPlay(hasPlay), hasPause(hasPause),
      hasStop(hasStop), hasPrevious(hasPrevious), hasNext(hasNext), hasRepeat(hasRepeat),
      hasShuffle(hasShuffle),
      extraFlags{extraFlag0, extraFlag1, extraFlag2, extraFlag3, extraFlag4, extraFlag5, extraFlag6}
{
}

TransportReceiveData::~TransportReceiveData() = default;

} // namespace TRLN_Communications
