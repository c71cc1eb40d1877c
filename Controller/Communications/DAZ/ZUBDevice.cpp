/*
 * Judges the run mode a device states against a wider list and passes every other status message
 * to the DAZ base class.
 */
#include "Controller/Communications/DAZ/ZUBDevice.h"

#include <cstring>
#include <initializer_list>

namespace TRLN_Communications {

ZUBDevice::~ZUBDevice()
{
    terminate();
}

void ZUBDevice::checkDeviceStatus(const DAZParser& parser)
{
    if (parser.announceCode == DAZParser::AnnounceOK && parser.isResDevstatusRunmodeCmd()) {
        if (isRunningMode(parser.getDevstatusParamToString()))
            statusBits |= RunModeNormal;
        // A mode that is not accepted also ends here: statusBits stays unchanged and the base
        // never sees the answer.
        return;
    }
    DAZDevice::checkDeviceStatus(parser);
}

bool ZUBDevice::checkModelType(const char* productName) const
{
    return productName && checkModelName == productName;
}

bool ZUBDevice::isRunningMode(const char* runMode)
{
    if (!runMode)
        return false;
    for (const char* accepted : {"normal", "normal/refresh", "normal/resume"}) {
        if (std::strcmp(runMode, accepted) == 0)
            return true;
    }
    return false;
}

} // namespace TRLN_Communications
