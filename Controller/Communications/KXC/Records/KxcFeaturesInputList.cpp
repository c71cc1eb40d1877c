/*
 * Picks the id and play information type out of one input object; KxcFeatures matches inputs by
 * these two texts.
 */
#include "Controller/Communications/KXC/Records/KxcFeaturesInputList.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcFeaturesInputList::readMember(const Entry& member)
{
    if (member.first == "id")
        KxcValue::readText(member.second, id);
    else if (member.first == "play_info_type")
        KxcValue::readText(member.second, playInfoType);
}

} // namespace TRLN_Communications
