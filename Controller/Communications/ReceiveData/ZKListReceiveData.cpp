/*
 * Builds the row list record, passing the common fields to ReceiveData.
 */
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"

#include <utility>

namespace TRLN_Communications {

// The rows parameter is the record's own copy, which is then moved into place instead of being
// copied again.
ZKListReceiveData::ZKListReceiveData(std::uint32_t ipAddress, std::string address,
                                     std::int32_t kind, std::uint32_t deviceId,
                                     std::vector<ZKListData> rows)
    : ReceiveData(ipAddress, std::move(address), kind, deviceId, std::string()),
      rows(std::move(rows))
{
}

ZKListReceiveData::~ZKListReceiveData() = default;

} // namespace TRLN_Communications
