#include "Controller/Communications/DAZ/ZHDevice.h"

namespace TRLN_Communications {

ZHDevice::~ZHDevice()
{
    terminate();
}

bool ZHDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                           std::string& command)
{
    // The base call also refuses addresses and values that would break the line.
    if (!DAZDevice::makeCommand(requestType, address, value, command))
        return false;
    if (requestType == SceneQuery)
        command = "sscurrent_ex scene_a\n"
                  "sscurrent_ex scene_b\n";
    return true;
}

} // namespace TRLN_Communications
