#include "Controller/Communications/KXC/Records/KxcTunerDabInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcTunerDabInfo::readMember(const Entry& member)
{
    if (member.first == "preset")
        preset = KxcValue::int32(member.second);
    else if (member.first == "id")
        id = KxcValue::int32(member.second);
    else if (member.first == "status")
        status = KxcValue::text(member.second);
    else if (member.first == "service_label")
        serviceLabel = KxcValue::text(member.second);
    else if (member.first == "program_type")
        programType = KxcValue::text(member.second);
    else if (member.first == "dls")
        dls = KxcValue::text(member.second);
    else if (member.first == "freq")
        freq = KxcValue::int32(member.second);
}

} // namespace TRLN_Communications
