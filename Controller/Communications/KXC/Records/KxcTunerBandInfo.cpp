#include "Controller/Communications/KXC/Records/KxcTunerBandInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerBandInfo::readMember(const Entry& member)
{
    if (member.first == "preset")
        preset = KxcValue::int32(member.second);
    else if (member.first == "freq")
        freq = KxcValue::int32(member.second);
    else if (member.first == "tuned")
        tuned = KxcValue::flag(member.second);
}

} // namespace TRLN_Communications
