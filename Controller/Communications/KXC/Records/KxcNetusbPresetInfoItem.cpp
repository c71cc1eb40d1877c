/*
 * Reads a favourite's input and name, keeping the old text when a value is no string; its place is
 * not read here.
 */
#include "Controller/Communications/KXC/Records/KxcNetusbPresetInfoItem.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcNetusbPresetInfoItem::readMember(const Entry& member)
{
    if (member.first == "input")
        KxcValue::readText(member.second, input);
    else if (member.first == "text")
        KxcValue::readText(member.second, text);
}

} // namespace TRLN_Communications
