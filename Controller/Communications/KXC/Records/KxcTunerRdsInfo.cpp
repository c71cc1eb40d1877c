/*
 * Reads the four RDS texts, each on its own. A member that is missing or is no string leaves its
 * field untouched, so an object built from a partial reply has empty texts for the rest.
 */
#include "Controller/Communications/KXC/Records/KxcTunerRdsInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerRdsInfo::readMember(const Entry& member)
{
    if (member.first == "program_type")
        KxcValue::readText(member.second, programType);
    else if (member.first == "program_service")
        KxcValue::readText(member.second, programService);
    else if (member.first == "radio_text_a")
        KxcValue::readText(member.second, radioTextA);
    else if (member.first == "radio_text_b")
        KxcValue::readText(member.second, radioTextB);
}

} // namespace TRLN_Communications
