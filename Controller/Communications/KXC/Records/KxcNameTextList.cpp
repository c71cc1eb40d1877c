/*
 * Takes an id and its text from the reply; a value that is not a string leaves its field as it
 * was.
 */
#include "Controller/Communications/KXC/Records/KxcNameTextList.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcNameTextList::readMember(const Entry& member)
{
    if (member.first == "id")
        KxcValue::readText(member.second, id);
    else if (member.first == "text")
        KxcValue::readText(member.second, text);
}

} // namespace TRLN_Communications
