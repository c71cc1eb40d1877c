/*
 * Adds the reply's favourites to the items, with listed_ carrying the count of elements read so
 * far.
 */
#include "Controller/Communications/KXC/Records/KxcNetusbPresetInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcNetusbPresetInfo::readMember(const Entry& member)
{
    if (member.first == "preset_info")
        KxcValue::appendRows(member.second, items, listed_);
}

} // namespace TRLN_Communications
