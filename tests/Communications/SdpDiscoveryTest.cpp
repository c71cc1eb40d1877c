// SDP discovery: the probe, the reading of device answers, the device-id
// packing, and discovery on loopback against the device simulator.

#include "Controller/Communications/Discovery/ISdpDelegate.h"
#include "Controller/Communications/Discovery/ModelUnitId.h"
#include "Controller/Communications/Discovery/SDPCommunication.h"
#include "Controller/Communications/Discovery/UDP_Vesper_Param.h"
#include "Controller/Communications/Discovery/VesperParser.h"
#include "Controller/Communications/Discovery/VesperParserForDeviceDetection.h"
#include "Platform/IPv4Address.h"
#include "Platform/RandomSource.h"
#include "Platform/SocketAddress.h"
#include "tests/Support/BlockedThreadProbe.h"
#include "tests/Support/DeviceReportLog.h"
#include "tests/Support/LoopbackUdpPeer.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <fstream>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace TRLN_Communications;
using Platform::IPv4Address;
using Platform::SocketAddress;

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t randomLoopbackAddress()
{
    const auto part = [] { return Platform::RandomSource::below(254) + 1; };
    return (127u << 24) | (part() << 16) | (part() << 8) | part();
}

// The transport's initialize and the delegate's reports use network order, while Answer and feed
// take host order. Mixing the two makes an address comparison fail even though both sides print
// plausible numbers.
std::uint32_t networkOrder(const std::string& dotted)
{
    return IPv4Address::toNetworkOrder(IPv4Address::parse(dotted).value());
}

// Adds the half-open range from first up to, but not including, last, and keeps the low eight
// bits. The bytes 0x01, 0x11, 0xF0, 0x02 and 0x01 add up to 0x105, so the sum byte is 0x05.
std::uint8_t sumOf(const Bytes& bytes, std::size_t first, std::size_t last)
{
    return static_cast<std::uint8_t>(std::accumulate(bytes.begin() + first, bytes.begin() + last, 0u));
}

// Numbers in a frame go high byte first: 41 becomes 0x00 0x29. Bits above the lowest sixteen are
// dropped.
void appendUint16(Bytes& bytes, std::size_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

void appendUint32(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One text parameter: type 0x80, 32-bit length, text.
Bytes textParameter(const std::string& text, std::optional<std::uint32_t> lengthField = std::nullopt)
{
    // lengthField replaces the true length without touching the text, so a test can make the two
    // disagree. Without it, "IP=" becomes 80 00 00 00 03 49 50 3D.
    Bytes bytes{0x80};
    appendUint32(bytes, lengthField.value_or(static_cast<std::uint32_t>(text.size())));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::string hexAddressText(std::uint32_t hostOrder)
{
    // Four two-digit groups, three colons and the terminator take 12 of the 16 characters.
    // 0xC0A8000A gives "C0:A8:00:0A".
    char text[16];
    std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X", hostOrder >> 24, (hostOrder >> 16) & 0xFF,
                  (hostOrder >> 8) & 0xFF, hostOrder & 0xFF);
    return text;
}

// A device answer built field by field, with every length and sum right
// unless a test spoils one on purpose.
struct Answer
{
    // Each entry is an already encoded parameter, type byte included. The order matters because
    // the parser reads parameters by position, not by key.
    std::vector<Bytes> parameters;
    // When unset, the count written is the real number of parameters. Setting it makes the frame
    // claim another number while its sums stay right.
    std::optional<std::uint16_t> count;
    // These land at offsets 30 to 35 of the frame. The probe carries 0x80 0x10 in the first two
    // places where an answer has 0x00 0x11.
    std::array<std::uint8_t, 6> commandWords{0x00, 0x11, 0x00, 0xF0, 0x00, 0x02};
    // Added to one sum; the sums after it are computed over the spoiled byte,
    // so only the spoiled sum is wrong.
    std::uint8_t headerSumError = 0;
    // Added inside region(), so sum 1 and sum 2 are computed over the wrong byte and still match.
    std::uint8_t regionSumError = 0;
    // Sum 2 covers the sum 1 byte, so it is computed after this error has been added.
    std::uint8_t sum1Error = 0;
    std::uint8_t sum2Error = 0;
    // Bytes after the end code, counted by the length field.
    Bytes trailing;

    // The standard answer of a device at `address` (host order).
    static Answer of(std::uint32_t address, const std::string& model, const std::string& devId)
    {
        Answer answer;
        // Tests replace entries by index: 0 is the error code, 1 the MAC, 2 the address, 3 the
        // model, 8 the unit id and 10 the last one, ROTSW. Moving an entry would silently change
        // what those tests spoil.
        answer.parameters = {
            Bytes{0x04, 0x00, 0x00, 0x00, 0x00},
            textParameter("MAC=00:A0:DE:12:34:56"),
            textParameter("IP=" + hexAddressText(address)),
            textParameter("DNAME=" + model),
            textParameter("PVER=V2.10"),
            textParameter("KVER=V1.03"),
            textParameter("SERNO=SN0042"),
            textParameter("DLABEL=Stage left"),
            textParameter("DEVID=" + devId),
            textParameter("DIPSW=17"),
            textParameter("ROTSW=3"),
        };
        return answer;
    }

    // The region is the two-byte count, the encoded parameters and one sum over both. An empty
    // region, as in the probe, is therefore 00 00 00.
    Bytes region() const
    {
        Bytes bytes;
        appendUint16(bytes, count.value_or(static_cast<std::uint16_t>(parameters.size())));
        for (const Bytes& parameter : parameters)
            bytes.insert(bytes.end(), parameter.begin(), parameter.end());
        bytes.push_back(static_cast<std::uint8_t>(sumOf(bytes, 0, bytes.size()) + regionSumError));
        return bytes;
    }

    // The frame before escaping.
    Bytes frame() const
    {
        // Bytes 1 and 2 hold the place of the length, which is known only once the frame is
        // complete. No sum covers them, so filling them in last leaves every sum valid.
        Bytes bytes{0xC0, 0, 0};
        // These fill offsets 3 to 26. They count toward sum 2 but not toward the header sum or sum
        // 1, which start at offset 27.
        bytes.insert(bytes.end(), 24, 0x11);
        bytes.insert(bytes.end(), {0x00, 0x00, 0x01});
        bytes.insert(bytes.end(), commandWords.begin(), commandWords.end());
        bytes.insert(bytes.end(), {0x00, 0x01});
        // The frame is exactly 38 bytes long here, so the sum covers offsets 27 to 37 and lands at
        // offset 38. Adding or removing a header byte above would shift both.
        bytes.push_back(static_cast<std::uint8_t>(sumOf(bytes, 27, 38) + headerSumError));
        const Bytes parameterRegion = region();
        bytes.insert(bytes.end(), parameterRegion.begin(), parameterRegion.end());
        // Sum 1 runs from offset 27 through the region sum, so it includes the header sum byte. It
        // must be appended before sum 2, which covers it as well.
        bytes.push_back(static_cast<std::uint8_t>(sumOf(bytes, 27, bytes.size()) + sum1Error));
        bytes.push_back(static_cast<std::uint8_t>(sumOf(bytes, 3, bytes.size()) + sum2Error));
        bytes.push_back(0xC0);
        bytes.insert(bytes.end(), trailing.begin(), trailing.end());
        // The length leaves out the begin code, its own two bytes and one end code, hence the 4.
        // Trailing bytes are counted, so a frame with them fails for what follows the end code and
        // not for a length mismatch.
        bytes[1] = static_cast<std::uint8_t>((bytes.size() - 4) >> 8);
        bytes[2] = static_cast<std::uint8_t>(bytes.size() - 4);
        return bytes;
    }
};

// What goes on the wire: 0xC0 and 0xDB between the frame codes escaped.
Bytes escaped(const Bytes& frame)
{
    // The first and last bytes are copied as they are, so the frame needs at least its two frame
    // codes. Inside, 0xC0 becomes DB DC and 0xDB becomes DB DD. When an Answer has trailing bytes,
    // its end code is no longer last and is escaped like any inner byte.
    Bytes bytes{frame.front()};
    for (std::size_t i = 1; i + 1 < frame.size(); ++i) {
        if (frame[i] == 0xC0 || frame[i] == 0xDB)
            bytes.insert(bytes.end(), {0xDB, static_cast<std::uint8_t>(frame[i] == 0xC0 ? 0xDC : 0xDD)});
        else
            bytes.push_back(frame[i]);
    }
    bytes.push_back(frame.back());
    return bytes;
}

// Takes the frame with its escapes already removed. Each call uses a new parser, so no field can
// carry over from an earlier frame, and any result but kSuccess gives nullopt.
std::optional<UDP_Vesper_Param> parseFrame(const Bytes& frame)
{
    VesperParserForDeviceDetection parser;
    if (parser.parse(frame.data(), frame.size()) != VesperParser::kSuccess)
        return std::nullopt;
    return parser.getParam();
}

using Report = DeviceReportLog::Report;

// Records the devices reported on the receive thread.
class RecordingSdpDelegate : public ISdpDelegate, public DeviceReportLog
{
public:
    void addDeviceForSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) override
    {
        // The address is stored as the transport passes it, in network order, so expected reports
        // must be built with toNetworkOrder or networkOrder.
        add(Report{deviceId, ipAddress, modelName});
    }
};

bool contains(const std::vector<Report>& reports, const Report& report)
{
    return std::find(reports.begin(), reports.end(), report) != reports.end();
}

// Feeds one datagram to a transport that has no socket.
void feed(SDPCommunication& transport, const Bytes& datagram, std::uint32_t fromAddress,
          std::uint16_t fromPort = SDPCommunication::kPort)
{
    // This runs the receive path on the calling thread, so a test can read the delegate's reports
    // right after the call without waiting. fromAddress is in host order and has to equal the
    // address inside the answer for the answer to count.
    transport.datagramReceived(SocketAddress(fromAddress, fromPort), reinterpret_cast<const char*>(datagram.data()),
                               datagram.size());
}

// Asks the kernel where the socket ended up. A test that sends answers straight to the transport
// needs this to learn its port.
SocketAddress boundAddress(int socketHandle)
{
    sockaddr_in local{};
    socklen_t length = sizeof local;
    ::getsockname(socketHandle, reinterpret_cast<sockaddr*>(&local), &length);
    return SocketAddress(local);
}

// Written out byte by byte instead of built with Answer, so the comparison does not depend on the
// test's own frame code. It also serves as a request to a simulator and as a datagram the
// transport must refuse. The length is 0x0029, the count is 0, and the four sums are 84, 00, 08
// and 37.
const Bytes kExpectedProbe{
    0xC0, 0x00, 0x29, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x30, 0x2F, 0x30, 0x2F,
    0x30, 0x2F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
    0x80, 0x10, 0x00, 0xF0, 0x00, 0x02, 0x00, 0x01, 0x84, 0x00, 0x00, 0x00, 0x08, 0x37, 0xC0,
};

// ---------------------------------------------------------------- the probe

TEST(SdpProbeTest, IsTheFixedFortyFiveByteFrame)
{
    const auto& probe = SDPCommunication::deviceDetectionMessage();
    EXPECT_EQ(Bytes(probe.begin(), probe.end()), kExpectedProbe);
}

TEST(SdpProbeTest, FollowsTheFrameRulesOfAnAnswer)
{
    const auto& array = SDPCommunication::deviceDetectionMessage();
    const Bytes probe(array.begin(), array.end());
    // The length field is 0x0029, or 41; with the four uncounted bytes that makes 45.
    EXPECT_EQ((probe[1] << 8 | probe[2]) + 4, static_cast<int>(probe.size()));
    EXPECT_EQ(probe[38], sumOf(probe, 27, 38)) << "header sum";
    EXPECT_EQ(probe[41], sumOf(probe, 39, 41)) << "region sum";
    // The header adds up to 0x84 and its sum byte adds another 0x84; the empty region adds
    // nothing. That gives 0x108, kept as 0x08.
    EXPECT_EQ(probe[42], sumOf(probe, 27, 42)) << "sum 1";
    EXPECT_EQ(probe[43], sumOf(probe, 3, 43)) << "sum 2";
    EXPECT_EQ(probe.front(), 0xC0);
    EXPECT_EQ(probe.back(), 0xC0);
    // The range leaves out the two frame codes at the ends. With no other 0xC0 and no 0xDB, the
    // array can go on the wire as it stands, without passing through an escaping step.
    EXPECT_EQ(std::count(probe.begin() + 1, probe.end() - 1, 0xC0), 0) << "needs no escaping";
    EXPECT_EQ(std::count(probe.begin(), probe.end(), 0xDB), 0) << "needs no escaping";
}

TEST(SdpProbeTest, GoesToTheDirectedBroadcastOfTheSubnet)
{
    struct Row
    {
        const char* address;
        const char* mask;
        const char* broadcast;
    };
    const Row rows[] = {
        {"192.168.1.20", "255.255.255.0", "192.168.1.255"},
        {"127.0.0.1", "255.0.0.0", "127.255.255.255"},
        {"10.1.2.3", "255.255.0.0", "10.1.255.255"},
        {"172.16.5.4", "255.255.255.252", "172.16.5.7"},
        {"192.168.7.9", "255.255.255.255", "192.168.7.9"},
    };
    for (const Row& row : rows) {
        // A new transport for each row, since the next check needs one that has not been
        // initialized. No answer is fed to it, so it needs no delegate.
        SDPCommunication transport(nullptr);
        EXPECT_EQ(transport.destination(), SocketAddress()) << "nothing before initialize";
        transport.initialize(networkOrder(row.address), networkOrder(row.mask));
        EXPECT_EQ(transport.destination().addressText(), row.broadcast) << row.address << "/" << row.mask;
        // The port is spelled out instead of using kPort, so a change to the constant fails here.
        EXPECT_EQ(transport.destination().port(), 12302);
    }
}

// ---------------------------------------------------------- reading answers

TEST(SdpAnswerTest, ReadsEveryParameter)
{
    Answer answer = Answer::of(0xC0A8000A, "QRV5-D", "12");
    // CNAME00 is an optional twelfth parameter. Eleven and twelve are both accepted; ten and
    // thirteen are refused in the malformed table.
    answer.parameters.push_back(textParameter("CNAME00=Main hall"));
    const auto param = parseFrame(answer.frame());
    ASSERT_TRUE(param);
    EXPECT_EQ(param->macAddress, (std::array<std::uint8_t, 6>{0x00, 0xA0, 0xDE, 0x12, 0x34, 0x56}));
    EXPECT_EQ(param->ipAddress, (std::array<std::uint8_t, 4>{192, 168, 0, 10}));
    EXPECT_EQ(param->deviceName, "QRV5-D");
    EXPECT_EQ(param->pVer, "V2.10");
    EXPECT_EQ(param->kVer, "V1.03");
    EXPECT_EQ(param->serialNo, "SN0042");
    EXPECT_EQ(param->dLabel, "Stage left");
    EXPECT_EQ(param->cName00, "Main hall");
    EXPECT_EQ(param->deviceId, 12);
    EXPECT_EQ(param->dipSwitch, 17);
    EXPECT_EQ(param->rotSwitch, 3);
}

TEST(SdpAnswerTest, ElevenParametersLeaveTheChannelNameEmpty)
{
    const auto param = parseFrame(Answer::of(0x7F000001, "QRV3", "1").frame());
    ASSERT_TRUE(param);
    EXPECT_EQ(param->cName00, "");
    // The last of the eleven parameters is still read when no channel name follows it.
    EXPECT_EQ(param->rotSwitch, 3);
}

TEST(SdpAnswerTest, KeysAreSkippedByLengthNotCompared)
{
    // "DNAME=" and "DEVID=" are six characters each, so six other characters in their place give
    // the same values: "XXXXXXModelX" leaves "ModelX" and "ABCDEF9" leaves 9.
    Answer answer = Answer::of(0x7F000001, "QRV3", "1");
    answer.parameters[3] = textParameter("XXXXXXModelX");
    answer.parameters[8] = textParameter("ABCDEF9");
    const auto param = parseFrame(answer.frame());
    ASSERT_TRUE(param);
    EXPECT_EQ(param->deviceName, "ModelX");
    EXPECT_EQ(param->deviceId, 9);
}

TEST(SdpAnswerTest, NumbersKeepTheirLowEightBits)
{
    // The text is read as a 32-bit number up to its first non-digit, then cut to eight bits: 300 -
    // 256 = 44, and "12abc" stops at 12. "-1" wraps to all ones, which leaves 255. 4294967295 is
    // the largest value accepted; one more is refused as malformed.
    const std::pair<const char*, int> rows[] = {
        {"300", 44}, {"5", 5}, {"255", 255}, {"256", 0}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-1", 255},
        {" 7", 7}, {"4294967295", 255},
    };
    for (const auto& [text, expected] : rows) {
        const auto param = parseFrame(Answer::of(0x7F000001, "QRV3", text).frame());
        ASSERT_TRUE(param) << text;
        EXPECT_EQ(param->deviceId, expected) << text;
    }
}

TEST(SdpAnswerTest, EscapedFrameCodesAndEscapeBytesDecode)
{
    // 0xC0 and 0xDB inside the model name, and (through the sums and the
    // length) wherever else they happen to fall.
    const std::string model{'Q', static_cast<char>(0xC0), 'X', static_cast<char>(0xDB), 'Z'};
    // The address and the unit id travel as ASCII digits, so 7F:C0:DB:01 and "192" put no raw 0xC0
    // or 0xDB in the frame. The model name is what guarantees both bytes occur.
    const Answer answer = Answer::of(0x7FC0DB01, model, "192");
    const Bytes wire = escaped(answer.frame());
    // Without this check, a frame that needed no escapes would pass the round trip and prove
    // nothing about decoding.
    ASSERT_GT(wire.size(), answer.frame().size()) << "the test frame must need escapes";
    Bytes frame;
    ASSERT_TRUE(VesperParser::decodeSlip(wire.data(), wire.size(), frame));
    EXPECT_EQ(frame, answer.frame());
    const auto param = parseFrame(frame);
    ASSERT_TRUE(param);
    EXPECT_EQ(param->deviceName, model);
    EXPECT_EQ(param->deviceId, 192);
    EXPECT_EQ(param->ipAddress, (std::array<std::uint8_t, 4>{0x7F, 0xC0, 0xDB, 0x01}));
}

TEST(SdpAnswerTest, TransportReportsTheEscapedAnswerWithItsSourceAddress)
{
    const std::uint32_t device = 0x7FC0DB01;
    const std::string model{'M', static_cast<char>(0xDB), static_cast<char>(0xC0)};
    RecordingSdpDelegate delegate;
    SDPCommunication transport(&delegate);
    // Here the transport does the unescaping and parsing itself. The model has no index, so the
    // unit id 7 is reported unchanged.
    feed(transport, escaped(Answer::of(device, model, "7").frame()), device);
    EXPECT_EQ(delegate.reports(), (std::vector<Report>{{7, IPv4Address::toNetworkOrder(device), model}}));
}

// ------------------------------------------------------- device-id packing

TEST(SdpDeviceIdTest, ThirteenModelsHaveAnIndexByNameOrQualifiedName)
{
    // The position in this table, counted from 1, is the expected index, so the order is part of
    // the test. QJW7-D is third and the only one in the QJW family.
    const std::pair<const char*, const char*> models[] = {
        {"QRV3", "QRV"},       {"QRV5-D", "QRV"},    {"QJW7-D", "QJW"},    {"ZJi8", "QRV"},     {"ZJo8", "QRV"},
        {"QAP4140", "QRV"},    {"QAP4280", "QRV"},   {"QAP4140-D", "QRV"}, {"QAP4280-D", "QRV"},
        {"QAP8140", "QRV"},    {"QAP8280", "QRV"},   {"QAP8140-D", "QRV"}, {"QAP8280-D", "QRV"},
    };
    int index = 0;
    for (const auto& [name, family] : models) {
        ++index;
        // Builds the qualified form, such as "QJW-(QJW7-D)", which must give the same index as the
        // bare name.
        const std::string qualified = std::string(family) + "-(" + name + ")";
        EXPECT_EQ(modelIndexFromName(name), index) << name;
        EXPECT_EQ(modelIndexFromName(qualified), index) << qualified;
        // The index goes above the low eight bits that hold the unit id: QJW7-D with unit 0x21
        // gives 0x321.
        EXPECT_EQ(packModelUnitId(0x21, name), static_cast<std::uint32_t>(index << 8 | 0x21)) << name;
        EXPECT_EQ(packModelUnitId(0x21, qualified), static_cast<std::uint32_t>(index << 8 | 0x21)) << qualified;
    }
}

TEST(SdpDeviceIdTest, OtherNamesKeepTheBareUnitId)
{
    // Near misses of valid names: other case, stray spaces, missing parentheses, the wrong family
    // and an extra suffix. They show that the whole name has to match, not just part of it.
    const char* names[] = {
        "",           "qrv3",        "QRV3 ",      " QRV3",       "QRV",        "QRV-QRV3",   "QRV-(QRV3",
        "QJW-(QRV3)", "QRV-(QJW7-D)", "QRV-(qrv3)", "QRV5",        "QAP4140-DX", "DevSim",
    };
    for (const char* name : names) {
        EXPECT_EQ(modelIndexFromName(name), 0) << '"' << name << '"';
        EXPECT_EQ(packModelUnitId(5, name), 5u) << '"' << name << '"';
    }
}

TEST(SdpDeviceIdTest, AnswersAreReportedUnderThePackedId)
{
    struct Row
    {
        const char* model;
        const char* devId;
        std::uint32_t deviceId;
    };
    // The unit id is cut to eight bits before packing: "300" becomes 0x2C, and index 1 makes it
    // 0x12C. Unit 0 is fine for QRV3, because the packed id 0x100 is not zero.
    const Row rows[] = {
        {"SomeAmp", "5", 5},         {"QJW7-D", "5", 0x305},     {"QRV-(ZJi8)", "16", 0x410},
        {"QAP8280-D", "1", 0xD01},   {"QRV3", "300", 0x12C},     {"QRV3", "0", 0x100},
    };
    for (const Row& row : rows) {
        const std::uint32_t device = randomLoopbackAddress();
        RecordingSdpDelegate delegate;
        SDPCommunication transport(&delegate);
        feed(transport, escaped(Answer::of(device, row.model, row.devId).frame()), device);
        EXPECT_EQ(delegate.reports(),
                  (std::vector<Report>{{row.deviceId, IPv4Address::toNetworkOrder(device), row.model}}))
            << row.model << " " << row.devId;
    }
}

// ------------------------------------------------------- malformed answers

struct Malformed
{
    const char* what;
    // Receives the address the datagram will be sent from, so a row can build an answer that names
    // its sender correctly and is refused for its own defect instead.
    std::function<Bytes(std::uint32_t device)> datagram;
    std::uint16_t fromPort = SDPCommunication::kPort;
};

// Not yet escaped, so it can go straight to parseFrame; callers that feed a transport must pass it
// through escaped first.
Bytes validFrame(std::uint32_t device)
{
    return Answer::of(device, "QRV3", "4").frame();
}

// A valid answer with one parameter replaced (every sum right).
std::function<Bytes(std::uint32_t)> withParameter(std::size_t index, Bytes parameter)
{
    // Captures by value because the function runs after withParameter has returned. The index must
    // be within the eleven standard parameters.
    return [=](std::uint32_t device) {
        Answer answer = Answer::of(device, "QRV3", "4");
        answer.parameters[index] = parameter;
        return escaped(answer.frame());
    };
}

std::function<Bytes(std::uint32_t)> withAnswer(std::function<void(Answer&)> change)
{
    return [=](std::uint32_t device) {
        Answer answer = Answer::of(device, "QRV3", "4");
        // The change is made before the frame is built, so lengths and sums follow the changed
        // content and stay right unless the change sets one of the error fields.
        change(answer);
        return escaped(answer.frame());
    };
}

std::function<Bytes(std::uint32_t)> withWire(std::function<void(Bytes&)> change)
{
    return [=](std::uint32_t device) {
        // The change is made to the finished wire bytes, so nothing is recomputed. The valid frame
        // is 216 bytes long and its length field is 00 D4; neither byte needs an escape, so
        // wire[2] really is the low length byte that some rows alter.
        Bytes wire = escaped(validFrame(device));
        change(wire);
        return wire;
    };
}

// The rows go from damaged datagrams through wrong sums and counts to bad parameter values. The
// withParameter rows keep every sum right, so a refusal has to come from reading that parameter.
// In "text length one too long", "ROTSW=3" has 7 characters but claims 8, which would take in the
// region sum byte.
std::vector<Malformed> malformedAnswers()
{
    return {
        {"empty datagram", [](std::uint32_t) { return Bytes{}; }},
        {"begin code only", [](std::uint32_t) { return Bytes{0xC0}; }},
        {"the probe itself", [](std::uint32_t) { return kExpectedProbe; }},
        {"wrong source port", [](std::uint32_t device) { return escaped(validFrame(device)); }, 12303},
        {"wrong begin code", withWire([](Bytes& wire) { wire.front() = 0xC1; })},
        {"wrong end code", withWire([](Bytes& wire) { wire.back() = 0xC1; })},
        {"one byte missing", withWire([](Bytes& wire) { wire.erase(wire.end() - 2); })},
        {"one byte too many", withWire([](Bytes& wire) { wire.push_back(0x00); })},
        {"length field one too big", withWire([](Bytes& wire) { wire[2]++; })},
        {"length field one too small", withWire([](Bytes& wire) { wire[2]--; })},
        {"escape before a plain byte", withWire([](Bytes& wire) { wire.insert(wire.end() - 5, 0xDB); })},
        {"escape at the very end", withWire([](Bytes& wire) { wire.push_back(0xDB); })},
        {"sum 2 wrong", withAnswer([](Answer& a) { a.sum2Error = 1; })},
        {"sum 1 wrong", withAnswer([](Answer& a) { a.sum1Error = 1; })},
        {"region sum wrong", withAnswer([](Answer& a) { a.regionSumError = 1; })},
        {"header sum wrong", withAnswer([](Answer& a) { a.headerSumError = 1; })},
        {"bytes after the end code", withAnswer([](Answer& a) { a.trailing = {0x00, 0x00}; })},
        {"probe command words", withAnswer([](Answer& a) { a.commandWords = {0x80, 0x10, 0x00, 0xF0, 0x00, 0x02}; })},
        {"ten parameters", withAnswer([](Answer& a) { a.parameters.pop_back(); })},
        {"count ten over eleven parameters", withAnswer([](Answer& a) { a.count = 10; })},
        {"count twelve over eleven parameters", withAnswer([](Answer& a) { a.count = 12; })},
        {"thirteen parameters", withAnswer([](Answer& a) {
             // Two are added because a single one would make twelve, which is accepted.
             a.parameters.push_back(textParameter("CNAME00=A"));
             a.parameters.push_back(textParameter("CNAME01=B"));
         })},
        {"error code as a text", withParameter(0, textParameter("ERR="))},
        {"MAC as a four-byte value", withParameter(1, Bytes{0x04, 0, 0, 0, 0})},
        {"unknown parameter type", withParameter(3, Bytes{0x81, 0, 0, 0, 0})},
        {"text length beyond the frame", withParameter(3, textParameter("DNAME=QRV3", 0x7FFFFFFF))},
        {"text length of all ones", withParameter(3, textParameter("DNAME=QRV3", 0xFFFFFFFF))},
        {"text length one too long", withParameter(10, textParameter("ROTSW=3", 8))},
        {"model text shorter than its key", withParameter(3, textParameter("DNAM"))},
        {"MAC with five groups", withParameter(1, textParameter("MAC=00:A0:DE:12:34"))},
        {"MAC with a non-hex digit", withParameter(1, textParameter("MAC=00:A0:DE:12:34:5G"))},
        {"IP with three groups", withParameter(2, textParameter("IP=7F:00:01"))},
        {"unit id beyond 32 bits", withParameter(8, textParameter("DEVID=4294967296"))},
        {"address differs from the sender", withParameter(2, textParameter("IP=C0:A8:00:0A"))},
        {"unit id 0 of an unindexed model", withAnswer([](Answer& a) {
             // Both changes are needed. "Other" has index 0, so with unit 0 the packed id is 0,
             // while unit 0 under QRV3 would be reported as 0x100.
             a.parameters[3] = textParameter("DNAME=Other");
             a.parameters[8] = textParameter("DEVID=0");
         })},
    };
}

TEST(SdpMalformedAnswerTest, IsDroppedWhileTheValidAnswerCounts)
{
    for (const Malformed& row : malformedAnswers()) {
        const std::uint32_t device = randomLoopbackAddress();
        RecordingSdpDelegate delegate;
        SDPCommunication transport(&delegate);
        feed(transport, row.datagram(device), device, row.fromPort);
        EXPECT_TRUE(delegate.reports().empty()) << row.what;
        // The same transport gets the valid answer, which shows that the refused datagram left
        // nothing behind and that the empty log was not due to a broken setup.
        feed(transport, escaped(validFrame(device)), device);
        EXPECT_EQ(delegate.reports().size(), 1u) << row.what << ": the transport must still take a valid answer";
    }
}

TEST(SdpMalformedAnswerTest, ParserNeverReadsBeyondAShortenedFrame)
{
    // Every cut of a valid frame fails; run under the sanitizers this also
    // shows that no cut makes the parser read past the end.
    const Bytes frame = validFrame(0x7F000001);
    for (std::size_t length = 0; length < frame.size(); ++length) {
        // Each cut is copied to a vector of its own, so a read past the end leaves that allocation
        // and the sanitizer can notice it. Cutting by length alone inside the full frame would
        // hide it.
        const Bytes cut(frame.begin(), frame.begin() + length);
        EXPECT_FALSE(parseFrame(cut)) << "length " << length;
    }
    // The uncut frame parses, so the failures above come from the cuts.
    EXPECT_TRUE(parseFrame(frame));
}

// ------------------------------------------------------ discovery on loopback

// A discovery transport on its own random loopback address, probing the
// loopback broadcast address 127.255.255.255.
struct LoopbackSdp
{
    std::uint32_t address = randomLoopbackAddress();
    // Declared before the transport, so it is built first and destroyed last; the transport holds
    // a pointer to it and reports through it from the receive thread.
    RecordingSdpDelegate delegate;
    SDPCommunication transport{&delegate};

    LoopbackSdp()
    {
        transport.initialize(IPv4Address::toNetworkOrder(address), networkOrder("255.0.0.0"));
        EXPECT_GE(transport.buildConnection(IPv4Address::toNetworkOrder(address)), 0);
        transport.runThread();
    }
};

// Each device gets an address of its own, so several can run side by side. Tests read it back from
// the simulator's options to build the report they expect.
devsim::DeviceSimulator::Options sdpDevice(const std::string& model, std::uint8_t unitId)
{
    devsim::DeviceSimulator::Options options;
    options.address = IPv4Address::toText(randomLoopbackAddress());
    options.port = 0;
    options.productName = model;
    options.sdp = true;
    options.sdpUnitId = unitId;
    return options;
}


// While no answer comes, the receive half sleeps in one wait without a time
// limit (poll's timeout -1): a quiet subnet never wakes it.
TEST(SdpTransportTest, TheReceiveHalfSleepsUntilAnAnswerComes)
{
    // Taken before the transport exists, so whatever thread is missing from this set later was
    // started by it.
    const std::set<pid_t> before = BlockedThreadProbe::threads();
    LoopbackSdp sdp;
    std::set<pid_t> started;
    for (const pid_t thread : BlockedThreadProbe::threads())
        if (before.count(thread) == 0)
            started.insert(thread);
    ASSERT_TRUE(BlockedThreadProbe::waitUntilBlockedIn(started, {BlockedThreadProbe::kPoll}));
    for (const pid_t thread : started) {
        // The transport's other threads wait elsewhere, and their arguments would not be poll's.
        if (BlockedThreadProbe::waitingCall(thread) != BlockedThreadProbe::kPoll)
            continue;
        // While a thread is blocked, Linux shows its system call here: first the number, then the
        // arguments in hexadecimal. For poll these are the descriptor array, the count and the
        // timeout.
        std::ifstream call("/proc/self/task/" + std::to_string(thread) + "/syscall");
        std::string number, fds, count, timeout;
        ASSERT_TRUE(call >> number >> fds >> count >> timeout);
        // Base 0 makes stoull accept the 0x prefix. The cast to int keeps the low 32 bits, so all
        // ones reads as -1.
        EXPECT_EQ(static_cast<int>(std::stoull(timeout, nullptr, 0)), -1) << "the receive wait has a time limit";
    }
}

TEST(FixedPortSdpDiscoveryTest, ProbeReachesTheLoopbackBroadcastAddress)
{
    // Bound before the transport starts, so the first probe already finds a listener.
    LoopbackUdpPeer listener(IPv4Address::parse("127.255.255.255").value(), SDPCommunication::kPort);
    ASSERT_TRUE(listener.bound());
    LoopbackSdp sdp;
    sdp.transport.resumeThread();
    SocketAddress from;
    const auto probe = listener.receive(from);
    ASSERT_TRUE(probe) << "no probe arrived";
    EXPECT_EQ(*probe, kExpectedProbe);
    // Both sides are in host order here, so no conversion is needed.
    EXPECT_EQ(from.address(), sdp.address);
}

TEST(FixedPortSdpDiscoveryTest, DevicesOnLoopbackAreReportedWithTheirAddresses)
{
    devsim::DeviceSimulator matrix(sdpDevice("QJW7-D", 3));
    devsim::DeviceSimulator amplifier(sdpDevice("DevSimAmp", 7));
    ASSERT_TRUE(matrix.start()) << matrix.lastError();
    ASSERT_TRUE(amplifier.start()) << amplifier.lastError();
    // QJW7-D has index 3, so unit 3 is reported as 0x303. DevSimAmp has no index and keeps the
    // bare 7.
    const Report expected[] = {
        {0x303, networkOrder(matrix.options().address), "QJW7-D"},
        {7, networkOrder(amplifier.options().address), "DevSimAmp"},
    };
    LoopbackSdp sdp;
    sdp.transport.resumeThread();
    EXPECT_TRUE(sdp.delegate.waitFor([&](const std::vector<Report>& reports) {
        return contains(reports, expected[0]) && contains(reports, expected[1]);
    })) << ::testing::PrintToString(sdp.delegate.reports());
    EXPECT_GT(matrix.discoveryAnswerCount(), 0u);
    // A device may be reported more than once if several probes reach it, so this checks what each
    // report says and not how many there are.
    for (const Report& report : sdp.delegate.reports())
        EXPECT_TRUE(report == expected[0] || report == expected[1]) << report;
}

// Keeps the calling thread, and the threads it starts meanwhile, on the
// processor it runs on; runFirst then has the kernel run it before any
// ordinary thread there as soon as it is woken. Puts everything back as it
// was when it ends.
class OneProcessor
{
public:
    OneProcessor()
    {
        const int processor = ::sched_getcpu();
        cpu_set_t only;
        CPU_ZERO(&only);
        if (processor >= 0)
            CPU_SET(processor, &only);
        // The old affinity is saved before the new one is set, and m_pinned is true only if both
        // calls succeeded. Threads started afterwards inherit the single processor, so this object
        // has to exist before they do.
        m_pinned = processor >= 0 && ::sched_getaffinity(0, sizeof m_before, &m_before) == 0
                   && ::sched_setaffinity(0, sizeof only, &only) == 0;
    }
    ~OneProcessor()
    {
        // Each step is undone only if it succeeded. SCHED_OTHER requires priority 0.
        if (m_first) {
            const sched_param ordinary{0};
            ::sched_setscheduler(0, SCHED_OTHER, &ordinary);
        }
        if (m_pinned)
            ::sched_setaffinity(0, sizeof m_before, &m_before);
    }
    // A copy would restore the thread's settings a second time, possibly while the original still
    // relies on them.
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

    bool pinned() const { return m_pinned; }
    // False when the process may not use real-time scheduling.
    bool runFirst()
    {
        // Priority 1 is enough, since a SCHED_FIFO thread runs ahead of ordinary ones at any
        // priority. New threads inherit the policy, so call this after starting those that should
        // stay ordinary.
        const sched_param first{1};
        m_first = ::sched_setscheduler(0, SCHED_FIFO, &first) == 0;
        return m_first;
    }

private:
    // Holds a usable affinity only when m_pinned is true.
    cpu_set_t m_before{};
    bool m_pinned = false;
    bool m_first = false;
};

// A simulated device counts its discovery answer before it sends it, so that
// whoever has received the answer finds it counted. The simulator's threads
// share one processor with this thread, which runs before them as soon as
// the answer wakes it: the simulator has done nothing after its send when
// the count is read.
TEST(FixedPortSdpDiscoveryTest, ASimulatorCountsItsAnswerBeforeItArrives)
{
    OneProcessor processor; // before the simulator starts its threads
    ASSERT_TRUE(processor.pinned());
    devsim::DeviceSimulator amplifier(sdpDevice("DevSimAmp", 7));
    ASSERT_TRUE(amplifier.start()) << amplifier.lastError();
    LoopbackUdpPeer requester(randomLoopbackAddress(), 0);
    ASSERT_TRUE(requester.bound());
    // Comes after the simulator has started, so that its threads keep ordinary scheduling and this
    // thread runs ahead of them.
    if (!processor.runFirst())
        GTEST_SKIP() << "real-time scheduling is not allowed (needs CAP_SYS_NICE)";
    requester.sendTo(kExpectedProbe,
                     SocketAddress(IPv4Address::parse(amplifier.options().address).value(), SDPCommunication::kPort));
    SocketAddress from;
    const std::optional<Bytes> answer = requester.receive(from);
    // Read at once, before the answer is checked. Any wait in between would let the simulator's
    // threads run and could hide a count made after the send.
    const std::size_t counted = amplifier.discoveryAnswerCount();
    ASSERT_TRUE(answer) << "no answer came";
    EXPECT_EQ(counted, 1u);
}

TEST(FixedPortSdpDiscoveryTest, OnlyAnswersFromPort12302NamingTheirSenderCount)
{
    LoopbackSdp sdp; // its send half stays suspended: no probes
    // No probe goes out to tell a device where to reply, so the test has to look up the
    // transport's port itself.
    const SocketAddress client = boundAddress(sdp.transport.socketHandle());
    const std::uint32_t device = randomLoopbackAddress();
    LoopbackUdpPeer otherPort(device, 0);
    LoopbackUdpPeer devicePort(device, SDPCommunication::kPort);
    ASSERT_TRUE(devicePort.bound());
    // The three answers carry unit ids 1, 2 and 3, so a wrongly accepted one can be told apart.
    // The first comes from another port, the second names device + 1 instead of its sender, and
    // the third is right on both counts.
    otherPort.sendTo(escaped(Answer::of(device, "QRV3", "1").frame()), client);
    devicePort.sendTo(escaped(Answer::of(device + 1, "QRV3", "2").frame()), client);
    devicePort.sendTo(escaped(Answer::of(device, "QRV3", "3").frame()), client);
    // QRV3 has index 1, so unit 3 is reported as 0x103.
    const Report expected{0x103, IPv4Address::toNetworkOrder(device), "QRV3"};
    // Loopback keeps the order, so the first two were handled before this one.
    ASSERT_TRUE(sdp.delegate.waitFor([&](const std::vector<Report>& reports) { return contains(reports, expected); }));
    EXPECT_EQ(sdp.delegate.reports(), std::vector<Report>{expected});
}

} // namespace
