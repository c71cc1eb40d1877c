#include "Controller/Communications/KXC/Records/KxcFeaturesInputList.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcFeaturesInputList::readMember(const Entry& member)
{
    if (member.first == "id")
        id = KxcValue::text(member.second);
    else if (member.first == "play_info_type")
        playInfoType = KxcValue::text(member.second);
}

} // namespace TRLN_Communications
