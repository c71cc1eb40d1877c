/*
 * Keeps the model name from the device information reply; readMember passes over every other
 * member.
 */
#include "Controller/Communications/KXC/Records/KxcDeviceInfo.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

namespace TRLN_Communications {

void KxcDeviceInfo::readMember(const Entry& member)
{
    if (member.first == "model_name")
        KxcValue::readText(member.second, modelName);
}

} // namespace TRLN_Communications
