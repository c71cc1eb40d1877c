#include "Controller/Communications/KXC/Records/KxcNameTextList.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcNameTextList::readMember(const Entry& member)
{
    if (member.first == "id")
        id = KxcValue::text(member.second);
    else if (member.first == "text")
        text = KxcValue::text(member.second);
}

} // namespace TRLN_Communications
