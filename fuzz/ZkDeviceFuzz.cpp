// Received lines through a conference device or a wireless access point of
// the conference microphones, as their transport hands them over, without a
// network: telephone events and notifications, the contact book and recent
// calls, the input-port meter, battery levels and link-quality meters.
// Requests in between check that every command the device would send is
// whole lines only, and the lists are asked for at the end.
//
// Input: a first line naming the device ("ZK", "ZKWAP8", "ZKWAP16"),
// optionally followed by " connected" to run the opening exchange first;
// then received lines. A line "> <type> <address>\t<value>" is a request of
// the controller instead (RequestLine.h).

#include "ConsumingDeviceDelegate.h"
#include "DazLines.h"
#include "FuzzInput.h"
#include "RequestLine.h"

#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/ZK/ZKDevice.h"
#include "Controller/Communications/ZK/ZKWAPDevice.h"

#include <memory>
#include <string>

namespace {

using TRLN_Communications::DAZDevice;
using TRLN_Communications::DeviceFactory;
using TRLN_Communications::ZKDevice;
using TRLN_Communications::ZKWAPDevice;

struct Kind
{
    const char* name;
    int code;
    const char* model;
};

const Kind kinds[] = {
    {"ZKWAP16", DeviceFactory::ZKWAP, ZKWAPDevice::kSixteenMicrophoneModel},
    {"ZKWAP8", DeviceFactory::ZKWAP, ZKWAPDevice::kEightMicrophoneModel},
    {"ZK", DeviceFactory::ZK, "ZK-CONF"},
};

const Kind& kindNamed(std::string_view header)
{
    const std::string_view name = header.substr(0, header.find(' '));
    for (const Kind& kind : kinds)
        if (name == kind.name)
            return kind;
    return kinds[2];
}

void receive(DAZDevice& device, std::string_view line)
{
    const std::optional<RequestLine> request = RequestLine::read(line);
    if (!request) {
        device.dataReceived(line.data(), line.size());
        return;
    }
    std::string command;
    if (device.makeCommand(request->kind, request->address, request->value, command))
        DazLines::requireWholeLines(command);
    device.sendRequest(request->kind, request->address, request->value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::string_view header = input.firstLine();
    const Kind& kind = kindNamed(header);
    ConsumingDeviceDelegate delegate;
    DeviceFactory::Parameters parameters;
    parameters.delegate = &delegate;
    parameters.ipAddress = 0x7F000001;
    parameters.deviceId = 0x10001;
    parameters.modelName = kind.model;
    parameters.checkModelName = kind.model;
    std::unique_ptr<TRLN_Communications::Device> made = DeviceFactory::createDevice(kind.code, parameters);
    auto& device = dynamic_cast<DAZDevice&>(*made);
    if (header.find(" connected") != std::string_view::npos) {
        for (const std::string& reply : DazLines::openingReplies(kind.model))
            device.dataReceived(reply.data(), reply.size());
        fuzzRequire(device.isConnected(), "the opening replies connect the device");
    }
    for (const std::string_view line : FuzzInput::lines(input.afterFirstLine()))
        receive(device, line);
    if (kind.code == DeviceFactory::ZK) {
        device.sendRequest(ZKDevice::ContactList, "@SCPZKContactsList:", "");
        device.sendRequest(ZKDevice::RecentList, "@SCPZKRecentsList:", "");
    }
    device.sendKeepAlive();
    return 0;
}
