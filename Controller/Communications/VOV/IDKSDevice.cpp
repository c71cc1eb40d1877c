/*
 * Adapts the general switcher handling of VOVDevice to one variant. Picture mode requests and the
 * display and picture replies are dealt with here; everything else falls through to the base
 * class. Replies end up as address and value pairs appended to values.
 */
#include "Controller/Communications/VOV/IDKSDevice.h"

#include "Controller/Communications/VOV/VOVAddress.h"
#include "Controller/Communications/VOV/VOVCommandParser.h"

namespace TRLN_Communications {

namespace {

constexpr int kPictureModeCount = 5;

} // namespace

IDKSDevice::~IDKSDevice()
{
    terminate();
}

std::optional<VOVDevice::Request> IDKSDevice::makeRequest(int requestType, const std::string& address,
                                                          const std::string& value) const
{
    const std::optional<VOVAddress> parsed = VOVAddress::parse(address);
    // An address that does not parse also goes to the base, so parsed is set whenever the code
    // below reads it.
    if (requestType != 0 || !parsed || parsed->command != "@SPI")
        return VOVDevice::makeRequest(requestType, address, value);
    const std::optional<std::string> line = modeSelectorLine(*parsed, value);
    // A value that yields no line refuses the request; the base is not tried instead.
    if (!line)
        return std::nullopt;
    return Request{address, *line};
}

void IDKSDevice::requestStatus()
{
    if (terminated)
        return;
    VOVDevice::requestStatus();
    queueRequest(0, "@GZM");
}

void IDKSDevice::handleReply(const VOVCommandParser& parser, const std::string& key, Values& values)
{
    using P = VOVCommandParser;
    switch (parser.type) {
    case P::GetDisplay:
    case P::SetDisplay:
        // A reply without values adds nothing; values[0] must not be read then.
        if (!parser.values.empty())
            values.push_back({"@SDS", P::number(parser.values[0])});
        return;
    case P::SetPicture:
        addSelectedMode(parser, parser.command, key, kPictureModeCount, values);
        return;
    case P::GetPicture:
        addModeTable(parser, "@SPI,", 0, kPictureModeCount, values);
        return;
    default:
        VOVDevice::handleReply(parser, key, values);
    }
}

} // namespace TRLN_Communications
