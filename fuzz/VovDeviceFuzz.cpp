// A video switcher's replies through the reply parser and the device, as
// the transport hands them up with the key of the request they answer,
// without a network; the controller's requests in between check that every
// line the device would send is one protocol line. The transport itself
// reads from a socket and is left to its own tests.
//
// Input: a first line naming the device ("VOV" or "IDKS"); the switcher
// identifies itself as "VS-1", so a reply "@GIV,VS-1" connects it. Then
// exchanges as in ExchangeScript.h.

#include "ConsumingDeviceDelegate.h"
#include "ExchangeScript.h"

#include "Controller/Communications/VOV/IDKSDevice.h"
#include "Controller/Communications/VOV/VOVCommandParser.h"
#include "Controller/Communications/VOV/VOVDevice.h"

#include <memory>
#include <string>

namespace {

using namespace TRLN_Communications;

const char* const kModel = "VS-1";

void checkParser(const std::string& reply)
{
    VOVCommandParser parser;
    if (!parser.analyse(reply.c_str()))
        return;
    fuzzRequire(parser.type != VOVCommandParser::None, "a line that reads has a command");
    fuzzRequire(!parser.arguments.empty(), "a line that reads has its command as its first token");
    for (std::size_t i = 0; i < parser.values.size(); ++i)
        fuzzRequire(parser.valueAt(i) != nullptr, "every value reads by index");
    fuzzRequire(parser.valueAt(parser.values.size()) == nullptr, "no value beyond the last");
    for (const std::string& value : parser.values)
        VOVCommandParser::number(value);
}

// A request goes out as one line: CR LF at its end and nowhere else.
void checkRequest(const VOVDevice& device, const RequestLine& request)
{
    const std::optional<VOVDevice::Request> made = device.makeRequest(request.kind, request.address, request.value);
    if (!made)
        return;
    const std::string& line = made->line;
    fuzzRequire(line.size() >= 2 && line.compare(line.size() - 2, 2, "\r\n") == 0, "a request ends with CR LF");
    fuzzRequire(line.find_first_of("\r\n") == line.size() - 2 && line.find('\0') == std::string::npos,
                "a request is one line");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const bool idks = input.firstLine() == "IDKS";
    ConsumingDeviceDelegate delegate;
    std::unique_ptr<VOVDevice> device;
    if (idks)
        device = std::make_unique<IDKSDevice>(&delegate, 0x7F000001, 0x80001, kModel, kModel);
    else
        device = std::make_unique<VOVDevice>(&delegate, 0x7F000001, 0x80001, kModel, kModel);
    const std::string_view rest = input.afterFirstLine();
    const FuzzInput exchanges(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
    for (const ExchangeScript::Step& step : ExchangeScript::read(exchanges)) {
        if (step.request) {
            checkRequest(*device, *step.request);
            device->sendRequest(step.request->kind, step.request->address, step.request->value);
            continue;
        }
        const std::string reply(step.reply);
        checkParser(reply);
        device->isExceptionReply(step.key);
        device->analyseMessage(reply.c_str(), step.key);
    }
    device->requestStatus();
    return 0;
}
