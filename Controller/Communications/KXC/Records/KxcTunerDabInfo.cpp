/*
 * Reads the DAB station's numbers and texts, ignoring other members. Each field changes only when
 * its value fits: the preset, id and frequency need a whole number from 0 up, the texts a string.
 * Otherwise the earlier value or the default stays.
 */
#include "Controller/Communications/KXC/Records/KxcTunerDabInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerDabInfo::readMember(const Entry& member)
{
    if (member.first == "preset")
        KxcValue::readCount(member.second, preset);
    else if (member.first == "id")
        KxcValue::readCount(member.second, id);
    else if (member.first == "status")
        KxcValue::readText(member.second, status);
    else if (member.first == "service_label")
        KxcValue::readText(member.second, serviceLabel);
    else if (member.first == "program_type")
        KxcValue::readText(member.second, programType);
    else if (member.first == "dls")
        KxcValue::readText(member.second, dls);
    else if (member.first == "freq")
        KxcValue::readCount(member.second, freq);
}

} // namespace TRLN_Communications
