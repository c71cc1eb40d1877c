/*
 * Sends a fixed discovery probe from the send half and turns the answers read by the receive half
 * into delegate calls. The address given to initialize decides where the probe goes, and
 * buildConnection supplies the socket both halves use, so both calls come before the threads run.
 * Each datagram passes through unescaping, parsing and an address comparison before its device id
 * is packed and reported. Nothing is remembered between answers, so a device that answers every
 * probe is reported every time.
 */
#include "Controller/Communications/Discovery/SDPCommunication.h"

#include "Controller/Communications/Discovery/ISdpDelegate.h"
#include "Controller/Communications/Discovery/ModelUnitId.h"
#include "Controller/Communications/Discovery/UDP_Vesper_Param.h"
#include "Controller/Communications/Discovery/VesperParserForDeviceDetection.h"
#include "Platform/IPv4Address.h"
#include "Platform/Trace.h"

#include <cstring>

namespace TRLN_Communications {

using Platform::IPv4Address;
using Platform::SocketAddress;

namespace {

// Probe layout: begin code and length 41, device block, header (command-info
// words 0x8010, 0x00F0, 0x0002), an empty parameter region, sum 1, sum 2 and
// end code.
constexpr std::array<std::uint8_t, SDPCommunication::kProbeSize> kProbe{
    0xC0, 0x00, 0x29,
    0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x30, 0x2F, 0x30, 0x2F,
    0x30, 0x2F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x01, 0x80, 0x10, 0x00, 0xF0, 0x00, 0x02, 0x00, 0x01, 0x84,
    0x00, 0x00, 0x00,
    0x08, 0x37, 0xC0,
};

} // namespace

SDPCommunication::SDPCommunication(ISdpDelegate* delegate)
    : UDPCommunication(nullptr)
    , delegate_(delegate)
    , receiveBuffer_(kMaxDatagramSize)
{
}

SDPCommunication::~SDPCommunication()
{
    // Called here and not left to the base destructor, because the halves run this class's
    // overrides and use destination_ and receiveBuffer_, which are gone by then.
    terminate();
}

bool SDPCommunication::sendThread()
{
    // Only a negative count is a failure.
    return sendDeviceDetectionMessage() >= 0;
}

bool SDPCommunication::receiveThread()
{
    Trace::enterFunction("receiveThread");
    const bool ok = receiveDatagram(receiveBuffer_, kUntilWoken,
                                    [this](const SocketAddress& source, const char* data, std::size_t length) {
                                        datagramReceived(source, data, length);
                                    });
    Trace::leaveFunction("receiveThread");
    return ok;
}

void SDPCommunication::initialize(std::uint32_t ipAddress, std::uint32_t subnetMask)
{
    Trace::enterFunction("initialize");
    const std::uint32_t broadcast = (ipAddress & subnetMask) | ~subnetMask;
    destination_ = SocketAddress(IPv4Address::toHostOrder(broadcast), kPort);
    createThreadManager(kProbePeriodMs, 0, true);
    Trace::leaveFunction("initialize");
}

int SDPCommunication::buildConnection(std::uint32_t localAddress)
{
    Trace::enterFunction("buildConnection");
    // Broadcasting has to be allowed before the first probe, as sockets refuse broadcast
    // destinations by default. Port 0 lets the system choose a free port. If either step fails,
    // the socket is released, so the handle returned below is -1.
    if (UDPCommunication::buildConnection() >= 0
        && !(socket().setBroadcast(true) && socket().bind(SocketAddress(IPv4Address::toHostOrder(localAddress), 0))))
        releaseConnection();
    Trace::leaveFunction("buildConnection");
    return socketHandle();
}

int SDPCommunication::getMessageSize()
{
    // Peeking leaves the datagram queued for the receive half. A start of C0 00 29 gives 41 + 4 =
    // 45; fewer than three bytes give 0.
    std::array<std::uint8_t, 3> start{};
    if (!hasSocket() || socket().peek(start.data(), start.size()) != static_cast<ssize_t>(start.size())
        || !VesperParser::checkBeginCode(start[0]))
        return 0;
    return VesperParser::getData_16(start.data() + VesperParser::kLengthOffset)
           + static_cast<int>(VesperParser::kUncountedBytes);
}

int SDPCommunication::sendDeviceDetectionMessage()
{
    const std::array<std::uint8_t, kProbeSize> probe = deviceDetectionMessage();
    // The probe can go out without SLIP escaping: 0xC0 stands only at its two ends and 0xDB does
    // not occur.
    return sendMessage(reinterpret_cast<const char*>(probe.data()), probe.size());
}

int SDPCommunication::sendMessage(const char* data, std::size_t length)
{
    return sendMessage(destination_, data, length);
}

void SDPCommunication::datagramReceived(const SocketAddress& source, const char* data, std::size_t length)
{
    std::vector<std::uint8_t> frame;
    if (delegate_ == nullptr || data == nullptr || source.port() != kPort
        || !VesperParser::decodeSlip(reinterpret_cast<const std::uint8_t*>(data), length, frame))
        return;
    VesperParserForDeviceDetection parser;
    if (parser.parse(frame.data(), frame.size()) != VesperParser::kSuccess)
        return;
    const UDP_Vesper_Param param = parser.getParam();
    std::uint32_t reportedAddress = 0; // network byte order, as the bytes stand
    // Copying the bytes keeps their order in memory, so the result compares directly with the
    // network-order source address.
    std::memcpy(&reportedAddress, param.ipAddress.data(), sizeof reportedAddress);
    const std::uint32_t sourceAddress = IPv4Address::toNetworkOrder(source.address());
    // A "QJW7-D" (index 3) with unit id 5 becomes 0x0305. The result is 0, and the answer is
    // dropped below, only when the unit id is 0 and the model has no index.
    const std::uint32_t deviceId = packModelUnitId(param.deviceId, param.deviceName);
    if (reportedAddress != sourceAddress || deviceId == 0)
        return;
    traceParameters(param);
    delegate_->addDeviceForSDP(deviceId, sourceAddress, param.deviceName);
}

const SocketAddress& SDPCommunication::destination() const
{
    return destination_;
}

const std::array<std::uint8_t, SDPCommunication::kProbeSize>& SDPCommunication::deviceDetectionMessage()
{
    return kProbe;
}

void SDPCommunication::traceParameters(const UDP_Vesper_Param& param)
{
    const auto& mac = param.macAddress;
    const auto& ip = param.ipAddress;
    Trace::writeLine("//=================================.\n");
    Trace::writeLine("MAC = %02X:%02X:%02X:%02X:%02X:%02X\n", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    Trace::writeLine("IP = %02X:%02X:%02X:%02X\n", ip[0], ip[1], ip[2], ip[3]);
    Trace::writeLine("DEVNAME = %s\n", param.deviceName);
    Trace::writeLine("PVER = %s\n", param.pVer);
    Trace::writeLine("KVER = %s\n", param.kVer);
    Trace::writeLine("SERNO = %s\n", param.serialNo);
    Trace::writeLine("DLABEL = %s\n", param.dLabel);
    Trace::writeLine("DEVID = %d\n", param.deviceId);
    Trace::writeLine("DIPSW = %d\n", param.dipSwitch);
    Trace::writeLine("ROTSW = %d\n", param.rotSwitch);
    Trace::writeLine("//=================================.\n");
}

} // namespace TRLN_Communications
