// One KSDP datagram: read by both body parsers, then handed to the device
// finder (as if it came from port 54330 of the sender it names, so that an
// answer that parses reaches the device report) and to the file-send
// responder.

#include "FuzzInput.h"

#include "Controller/Communications/Discovery/IKsdpDelegate.h"
#include "Controller/Communications/Discovery/KSDPBase.h"
#include "Controller/Communications/Discovery/KSDPClientforDaz.h"
#include "Controller/Communications/Discovery/KSDPParserDaz.h"
#include "Controller/Communications/Discovery/KSDPParserFileSend.h"
#include "Controller/Communications/Discovery/KSDPServerCommunication.h"
#include "Controller/Communications/Discovery/ModelData.h"
#include "Platform/IPv4Address.h"
#include "Platform/SocketAddress.h"

namespace {

using namespace TRLN_Communications;

volatile std::size_t sink = 0;

class CountingKsdpDelegate : public IKsdpDelegate
{
public:
    void addDeviceForKSDP(std::uint32_t deviceId, std::uint32_t, const std::string& modelName) override
    {
        fuzzRequire(deviceId >= 0x10000 && deviceId <= 0xFFFFFF, "a reported id lies in the KSDP id range");
        reported += modelName.size() + 1;
    }
    std::size_t reported = 0;
};

// The IPv4 sender the datagram names, host byte order; 0 when it names none.
std::uint32_t readBoth(const FuzzInput& input)
{
    KSDPParserFileSend fileSend;
    if (fileSend.parse(input.data(), input.size()) == KSDPParser::kSuccess) {
        sink = sink + fileSend.getServerName().size() + fileSend.getHostName().size() + fileSend.getUrlHost().size()
               + fileSend.getUrlPort().size() + fileSend.getUrlPath().size();
    }
    KSDPParserDaz daz;
    if (daz.parse(input.data(), input.size()) != KSDPParser::kSuccess)
        return 0;
    sink = sink + daz.getFirstText().size() + daz.getModelName().size() + daz.getUnitText().size()
           + daz.getFourthText().size();
    const KSDPBase base = daz.getBase();
    return base.addressFamily == KSDPBase::kAddressFamilyIPv4 ? Platform::IPv4Address::toHostOrder(base.ipv4Address())
                                                               : 0;
}

// A device finder that knows models with and without a KSDP model number.
KSDPClientforDaz& finderOfModels(CountingKsdpDelegate& delegate)
{
    static KSDPClientforDaz finder(&delegate);
    finder.setModelTable({ModelData("DevSimK", 3, 3, "DevSimK", "DevSimK", false),
                          ModelData("NoKsdpZero", 3, 0, "", "", false), ModelData("NoKsdpMinus", 3, -1, "", "", false),
                          ModelData("BigModel", 3, 0x100, "", "", false), ModelData("ZN5", 15, 0x12, "ZN5", "ZN5", false)});
    return finder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::uint32_t sender = readBoth(input);
    const Platform::SocketAddress source(sender ? sender : 0x7F000002, 54330);

    // Made once: each holds a 64 KiB receive buffer, and neither keeps
    // anything of a datagram it handled.
    static CountingKsdpDelegate delegate;
    static KSDPClientforDaz& finder = finderOfModels(delegate);
    static KSDPServerCommunication responder;
    delegate.reported = 0;
    finder.datagramReceived(source, input.data(), input.size());
    if (sender == 0)
        fuzzRequire(delegate.reported == 0, "a datagram that does not parse reports nothing");
    responder.datagramReceived(source, input.data(), input.size());
    return 0;
}
