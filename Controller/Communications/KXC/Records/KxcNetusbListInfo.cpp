#include "Controller/Communications/KXC/Records/KxcNetusbListInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <tuple>

namespace TRLN_Communications {

void KxcNetusbListInfo::readMember(const Entry& member)
{
    if (member.first == "menu_layer")
        menuLayer = KxcValue::int32(member.second);
    else if (member.first == "max_line")
        maxLine = KxcValue::int32(member.second);
    else if (member.first == "index")
        index = KxcValue::int32(member.second);
    else if (member.first == "playing_index")
        playingIndex = KxcValue::int32(member.second);
    else if (member.first == "menu_name")
        menuName = KxcValue::text(member.second);
    else if (member.first == "list_info")
        KxcValue::appendRecords(member.second, items);
}

bool KxcNetusbListInfo::operator==(const KxcNetusbListInfo& other) const
{
    return !isOtherList(other) && items == other.items;
}

bool KxcNetusbListInfo::isOtherList(const KxcNetusbListInfo& other) const
{
    return std::tie(menuLayer, maxLine, menuName) != std::tie(other.menuLayer, other.maxLine, other.menuName);
}

} // namespace TRLN_Communications
