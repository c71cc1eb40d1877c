/*
 * Reads a page of the network list and compares pages in two steps: first whether both belong to
 * the same list, then whether their rows match.
 */
#include "Controller/Communications/KXC/Records/KxcNetusbListInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <tuple>

namespace TRLN_Communications {

void KxcNetusbListInfo::readMember(const Entry& member)
{
    if (member.first == "menu_layer")
        KxcValue::readCount(member.second, menuLayer);
    else if (member.first == "max_line")
        KxcValue::readCount(member.second, maxLine);
    else if (member.first == "index")
        KxcValue::readCount(member.second, index);
    else if (member.first == "playing_index")
        KxcValue::readCount(member.second, playingIndex);
    else if (member.first == "menu_name")
        KxcValue::readText(member.second, menuName);
    else if (member.first == "list_info")
        KxcValue::appendRows(member.second, items, listed_);
}

bool KxcNetusbListInfo::operator==(const KxcNetusbListInfo& other) const
{
    // The start index, the playing row and the two state flags stay out of the comparison; a row's
    // place on its page counts through the items.
    return !isOtherList(other) && items == other.items;
}

bool KxcNetusbListInfo::isOtherList(const KxcNetusbListInfo& other) const
{
    return std::tie(menuLayer, maxLine, menuName) != std::tie(other.menuLayer, other.maxLine, other.menuName);
}

} // namespace TRLN_Communications
