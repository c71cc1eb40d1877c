/*
 * Reads the members AM and FM have in common. A negative or unreadable preset or frequency keeps
 * the old number, while tuned is overwritten each time.
 */
#include "Controller/Communications/KXC/Records/KxcTunerBandInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerBandInfo::readMember(const Entry& member)
{
    if (member.first == "preset")
        KxcValue::readCount(member.second, preset);
    else if (member.first == "freq")
        KxcValue::readCount(member.second, freq);
    else if (member.first == "tuned")
        tuned = KxcValue::flag(member.second);
}

} // namespace TRLN_Communications
