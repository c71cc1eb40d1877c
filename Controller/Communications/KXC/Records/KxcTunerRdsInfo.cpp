#include "Controller/Communications/KXC/Records/KxcTunerRdsInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerRdsInfo::readMember(const Entry& member)
{
    if (member.first == "program_type")
        programType = KxcValue::text(member.second);
    else if (member.first == "program_service")
        programService = KxcValue::text(member.second);
    else if (member.first == "radio_text_a")
        radioTextA = KxcValue::text(member.second);
    else if (member.first == "radio_text_b")
        radioTextB = KxcValue::text(member.second);
}

} // namespace TRLN_Communications
