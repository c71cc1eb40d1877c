// One SLIP-framed answer to the SDP probe: unescaped and read by the
// detection parser, then handed to the discovery as if it came from port
// 12302 of the address it names, so that an answer that parses goes all the
// way to the device report.

#include "FuzzInput.h"

#include "Controller/Communications/Discovery/ISdpDelegate.h"
#include "Controller/Communications/Discovery/SDPCommunication.h"
#include "Controller/Communications/Discovery/UDP_Vesper_Param.h"
#include "Controller/Communications/Discovery/VesperParser.h"
#include "Controller/Communications/Discovery/VesperParserForDeviceDetection.h"
#include "Platform/IPv4Address.h"
#include "Platform/SocketAddress.h"

#include <cstring>
#include <vector>

namespace {

using namespace TRLN_Communications;

class CountingSdpDelegate : public ISdpDelegate
{
public:
    void addDeviceForSDP(std::uint32_t deviceId, std::uint32_t, const std::string& modelName) override
    {
        fuzzRequire(deviceId != 0, "a reported device has an id");
        reported += modelName.size() + 1;
    }
    std::size_t reported = 0;
};

// The sender the answer names, host byte order; 0 when it does not parse.
std::uint32_t namedSender(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> frame;
    if (!VesperParser::decodeSlip(data, size, frame))
        return 0;
    fuzzRequire(frame.size() <= size, "unescaping never lengthens a datagram");
    VesperParserForDeviceDetection parser;
    if (parser.parse(frame.data(), frame.size()) != VesperParser::kSuccess)
        return 0;
    const UDP_Vesper_Param param = parser.getParam();
    std::uint32_t networkOrder = 0;
    std::memcpy(&networkOrder, param.ipAddress.data(), sizeof networkOrder);
    return Platform::IPv4Address::toHostOrder(networkOrder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::uint32_t sender = namedSender(data, size);
    // Made once: it holds a 64 KiB receive buffer and keeps nothing of a
    // datagram it handled.
    static CountingSdpDelegate delegate;
    static SDPCommunication discovery(&delegate);
    delegate.reported = 0;
    discovery.datagramReceived(Platform::SocketAddress(sender ? sender : 0x7F000001, SDPCommunication::kPort),
                               input.data(), input.size());
    if (sender == 0)
        fuzzRequire(delegate.reported == 0, "an answer that does not parse reports nothing");
    return 0;
}
