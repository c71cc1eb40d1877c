/*
 * Reads the tuner's function names and its optional preset scheme, and tells whether a function is
 * listed.
 */
#include "Controller/Communications/KXC/Records/KxcFeaturesTuner.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <algorithm>

namespace TRLN_Communications {

void KxcFeaturesTuner::readMember(const Entry& member)
{
    if (member.first == "func_list")
        KxcValue::appendTexts(member.second, funcList);
    else if (member.first == "preset")
        KxcValue::replaceRecord(member.second, preset);
}

bool KxcFeaturesTuner::hasFunction(const std::string& function) const
{
    // Exact, case-sensitive match; an empty list has no function.
    return std::find(funcList.begin(), funcList.end(), function) != funcList.end();
}

} // namespace TRLN_Communications
