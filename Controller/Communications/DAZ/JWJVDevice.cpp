/*
 * Builds the scene query from the request's address and compares product names without their
 * trailing spaces; other requests keep the line the base class built.
 */
#include "Controller/Communications/DAZ/JWJVDevice.h"

namespace TRLN_Communications {

JWJVDevice::~JWJVDevice()
{
    terminate();
}

bool JWJVDevice::makeCommand(int requestType, const std::string& address, const std::string& value,
                             std::string& command)
{
    // The base call also refuses addresses and values that would break the line.
    if (!DAZDevice::makeCommand(requestType, address, value, command))
        return false;
    if (requestType == SceneQuery)
        command = "sscurrent_ex " + address + "\n";
    return true;
}

bool JWJVDevice::checkModelType(const char* productName) const
{
    if (!productName)
        return false;
    std::string name(productName);
    // The last character that is not a space: "AB  " gives 1 and is cut to length 2, while a name
    // of spaces only gives npos and becomes empty.
    const std::size_t last = name.find_last_not_of(' ');
    name.resize(last == std::string::npos ? 0 : last + 1);
    return name == checkModelName;
}

} // namespace TRLN_Communications
