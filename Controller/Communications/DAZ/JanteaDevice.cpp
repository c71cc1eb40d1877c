#include "Controller/Communications/DAZ/JanteaDevice.h"

namespace TRLN_Communications {

JanteaDevice::~JanteaDevice()
{
    terminate();
}

bool JanteaDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                               std::string& command)
{
    // The base call also refuses addresses and values that would break the line.
    if (!DAZDevice::makeCommand(requestType, address, value, command))
        return false;
    if (requestType == TextSceneQuery)
        command = "sscurrentt_ex MIXER:Lib/Scene\n";
    return true;
}

} // namespace TRLN_Communications
