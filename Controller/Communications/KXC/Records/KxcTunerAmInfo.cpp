#include "Controller/Communications/KXC/Records/KxcTunerAmInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerAmInfo::readMember(const Entry& member)
{
    if (member.first == "preset")
        preset = KxcValue::int32(member.second);
    else if (member.first == "freq")
        freq = KxcValue::int32(member.second);
    else if (member.first == "tuned")
        tuned = KxcValue::flag(member.second);
}

std::string KxcTunerAmInfo::frequencyText() const
{
    return std::to_string(freq) + " kHz";
}

} // namespace TRLN_Communications
