/*
 * Builds the play state record, moving its texts into const fields that keep their values until
 * the record is deleted.
 */
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"

#include <utility>

namespace TRLN_Communications {

// The seven texts are adjacent and of one type, so the compiler cannot catch a swapped pair: the
// order is repeat, shuffle, source, extra, title, subtitle, time. In the initialisers the name in
// brackets is the parameter and the one outside it the field.
PlayInfoReceiveData::PlayInfoReceiveData(std::uint32_t ipAddress, std::string address,
                                         std::int32_t kind, std::uint32_t deviceId,
                                         std::int32_t playInfoTemplate, bool repeat, bool shuffle,
                                         std::int32_t playbackStatus, std::string repeatText,
                                         std::string shuffleText, std::string sourceText,
                                         std::string extraText, std::string titleText,
                                         std::string subtitleText, std::string timeText)
    : ReceiveData(ipAddress, std::move(address), kind, deviceId, std::string()),
      playInfoTemplate(playInfoTemplate), repeat(repeat), shuffle(shuffle),
      playbackStatus(playbackStatus), repeatText(std::move(repeatText)),
      shuffleText(std::move(shuffleText)), sourceText(std::move(sourceText)),
      extraText(std::move(extraText)), titleText(std::move(titleText)),
      subtitleText(std::move(subtitleText)), timeText(std::move(timeText))
{
}

PlayInfoReceiveData::~PlayInfoReceiveData() = default;

} // namespace TRLN_Communications
