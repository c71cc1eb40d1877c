// Received DAZ lines through a device's analysis, as its transport hands them
// over, without a network: the opening exchange, values, meters, scenes and
// the split-console renumbering, for every DAZ family. Requests in between
// check that every command the device would send is whole lines only.
//
// Input: a first line naming the family and model ("ZN7", "XUQ", ...; see
// `families`), optionally followed by " connected" to run the opening
// exchange first; then received lines. A line "> <type> <address>\t<value>"
// is a request of the controller instead (RequestLine.h).

#include "ConsumingDeviceDelegate.h"
#include "DazLines.h"
#include "FuzzInput.h"
#include "RequestLine.h"

#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/DAZ/DAZParser.h"
#include "Controller/Communications/Manager/DeviceFactory.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using TRLN_Communications::DAZDevice;
using TRLN_Communications::DAZParser;
using TRLN_Communications::DeviceFactory;

struct Family
{
    const char* name;
    int code;
    const char* model;
};

const Family families[] = {
    {"DAZ", DeviceFactory::DAZ, "DZM-16"}, {"XUQ", DeviceFactory::XUQ, "XUQ8"},
    {"JWJV", DeviceFactory::JWJV, "JW1"},  {"ZUB", DeviceFactory::ZUB, "ZUB4"},
    {"ZH", DeviceFactory::ZH, "ZH2"},      {"JVT", DeviceFactory::JVT, "JVT1"},
    {"JHX", DeviceFactory::JHX, "JHX1"},   {"JANTEA", DeviceFactory::JANTEA, "JT1"},
    {"ZN5", DeviceFactory::ZN, "ZN5"},     {"ZN7", DeviceFactory::ZN, "ZN7"},
};

const Family& familyNamed(std::string_view header)
{
    const std::string_view name = header.substr(0, header.find(' '));
    for (const Family& family : families)
        if (name == family.name)
            return family;
    return families[0];
}

// The replies of a device that opens normally; a split console reports its
// layout too.
std::vector<std::string> openingReplies(const Family& family)
{
    std::vector<std::string> replies = DazLines::openingReplies(family.model);
    if (std::string_view(family.model) == "ZN7") {
        for (const char* split : {"On 0 0 ON", "InCh/StartCh 0 0 1", "InCh/StartCh 1 0 49", "InCh/Num 0 0 48",
                                  "InCh/Num 1 0 24", "Mix/StartCh 0 0 1", "Mix/StartCh 1 0 13", "Mix/Num 0 0 12",
                                  "Mix/Num 1 0 12"})
            replies.push_back(std::string("OK gett MIXER:Setup/Unit/Split/") + split + "\n");
    }
    return replies;
}

// "address x y" of plain words: the value of a set command reads back as
// the one value after them, however it is quoted.
bool isPlainAddress(const std::string& address)
{
    std::size_t words = 0;
    for (const std::string_view word : FuzzInput::split(address, " ")) {
        if (word.empty() || word.find_first_of("\"\\\t") != std::string_view::npos)
            return false;
        ++words;
    }
    return words == 3;
}

void requireValueReadsBack(const std::string& command, const std::string& value)
{
    const std::string reply = "OK " + command;
    DAZParser parser;
    fuzzRequire(parser.analyse(reply.c_str()) && parser.addr.values.size() == 1
                    && value == parser.getAddrParamToStringAt(0),
                "a set command's value reads back unchanged");
}

void request(DAZDevice& device, const RequestLine& request)
{
    std::string command;
    if (device.makeCommand(request.kind, request.address, request.value, command)) {
        DazLines::requireWholeLines(command);
        if (request.kind == DAZDevice::SetParameter && isPlainAddress(request.address)
            && request.value.find('\n') == std::string::npos)
            requireValueReadsBack(command, request.value);
    }
    device.sendRequest(request.kind, request.address, request.value);
}

void receive(DAZDevice& device, std::string_view line)
{
    if (const std::optional<RequestLine> requested = RequestLine::read(line))
        request(device, *requested);
    else
        device.dataReceived(line.data(), line.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::string_view header = input.firstLine();
    const Family& family = familyNamed(header);
    ConsumingDeviceDelegate delegate;
    DeviceFactory::Parameters parameters;
    parameters.delegate = &delegate;
    parameters.ipAddress = 0x7F000001;
    parameters.deviceId = 0x10001;
    parameters.modelName = family.model;
    parameters.checkModelName = family.model;
    parameters.recalltFlag = header.find(" recallt") != std::string_view::npos;
    std::unique_ptr<TRLN_Communications::Device> made = DeviceFactory::createDevice(family.code, parameters);
    auto& device = dynamic_cast<DAZDevice&>(*made);
    if (header.find(" connected") != std::string_view::npos) {
        for (const std::string& reply : openingReplies(family))
            device.dataReceived(reply.data(), reply.size());
        fuzzRequire(device.isConnected(), "the opening replies connect the device");
    }
    for (const std::string_view line : FuzzInput::lines(input.afterFirstLine()))
        receive(device, line);
    device.sendRequest(DAZDevice::PresetQuery, "GET_PRESET_WITHOUT_SEND", "");
    device.sendRequest(DAZDevice::SceneQuery, "GET_SNAPSHOT_WITHOUT_SEND", "");
    device.meterAddresses();
    return 0;
}
