/*
 * Fills one value range from its reply members. A max, min or step that is no 32-bit whole number
 * resets its field to 0, while an id that is no string leaves the old one.
 */
#include "Controller/Communications/KXC/Records/KxcFeaturesZoneRangeStep.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcFeaturesZoneRangeStep::readMember(const Entry& member)
{
    if (member.first == "id")
        KxcValue::readText(member.second, id);
    else if (member.first == "max")
        max = KxcValue::int32OrZero(member.second);
    else if (member.first == "min")
        min = KxcValue::int32OrZero(member.second);
    else if (member.first == "step")
        step = KxcValue::int32OrZero(member.second);
}

} // namespace TRLN_Communications
