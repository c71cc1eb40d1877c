#include "Controller/Communications/KXC/Records/KxcNetusbPresetInfoItem.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcNetusbPresetInfoItem::readMember(const Entry& member)
{
    if (member.first == "input")
        input = KxcValue::text(member.second);
    else if (member.first == "text")
        text = KxcValue::text(member.second);
}

} // namespace TRLN_Communications
