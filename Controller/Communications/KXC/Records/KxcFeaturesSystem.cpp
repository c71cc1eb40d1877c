/*
 * Gathers the system section's inputs and its reported zone number. The inputs are not filtered
 * here, unlike a zone's own list.
 */
#include "Controller/Communications/KXC/Records/KxcFeaturesSystem.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcFeaturesSystem::readMember(const Entry& member)
{
    if (member.first == "input_list")
        KxcValue::appendRecords(member.second, inputList);
    else if (member.first == "zone_num")
        KxcValue::readCount(member.second, zoneNum);
}

} // namespace TRLN_Communications
