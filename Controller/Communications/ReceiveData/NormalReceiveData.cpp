/*
 * Builds the value report from a number, a text and a flag, all stored as given.
 */
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"

#include <utility>

namespace TRLN_Communications {

// Both strings come by value and are moved, the address into the base and the text into this
// record.
NormalReceiveData::NormalReceiveData(std::uint32_t ipAddress, std::string address,
                                     std::int32_t kind, std::uint32_t deviceId,
                                     std::int32_t value, std::string text, bool flag)
    : ReceiveData(ipAddress, std::move(address), kind, deviceId, std::string()), value(value),
      text(std::move(text)), flag(flag)
{
}

NormalReceiveData::~NormalReceiveData() = default;

} // namespace TRLN_Communications
