/*
 * Keeps the preset scheme's type text as reported, without checking it against known values.
 */
#include "Controller/Communications/KXC/Records/KxcFeaturesTunerPreset.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcFeaturesTunerPreset::readMember(const Entry& member)
{
    if (member.first == "type")
        KxcValue::readText(member.second, type);
}

} // namespace TRLN_Communications
