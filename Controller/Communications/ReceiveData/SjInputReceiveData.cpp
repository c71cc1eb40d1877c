/*
 * Builds the input list record from the selected id and the offered ids.
 */
#include "Controller/Communications/ReceiveData/SjInputReceiveData.h"

#include <utility>

namespace TRLN_Communications {

// Nothing checks that current is among the ids, so a reader must allow for a selection that the
// list lacks.
SjInputReceiveData::SjInputReceiveData(std::uint32_t ipAddress, std::string address,
                                       std::int32_t kind, std::uint32_t deviceId,
                                       std::string current, std::vector<std::string> ids)
    : ReceiveData(ipAddress, std::move(address), kind, deviceId, std::string()),
      current(std::move(current)), ids(std::move(ids))
{
}

SjInputReceiveData::~SjInputReceiveData() = default;

} // namespace TRLN_Communications
