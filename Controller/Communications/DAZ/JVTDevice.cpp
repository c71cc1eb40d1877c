#include "Controller/Communications/DAZ/JVTDevice.h"

namespace TRLN_Communications {

JVTDevice::~JVTDevice()
{
    terminate();
}

bool JVTDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                            std::string& command)
{
    // The base call also refuses addresses and values that would break the line.
    if (!DAZDevice::makeCommand(requestType, address, value, command))
        return false;
    if (requestType == SceneQuery)
        command = "sscurrent_ex JVT\n";
    return true;
}

} // namespace TRLN_Communications
