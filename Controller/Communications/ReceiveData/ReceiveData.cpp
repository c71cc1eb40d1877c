/*
 * Stores the fields common to all event records.
 */
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <utility>

namespace TRLN_Communications {

ReceiveData::ReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                         std::uint32_t deviceId, std::string modelName)
    : ipAddress(ipAddress), address(std::move(address)), kind(kind), deviceId(deviceId),
      modelName(std::move(modelName))
{
}

// Being virtual, it lets a derived record be deleted through a ReceiveData pointer.
ReceiveData::~ReceiveData() = default;

} // namespace TRLN_Communications
