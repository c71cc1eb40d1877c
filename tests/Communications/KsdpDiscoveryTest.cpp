// KSDP discovery: request and response packets, the parsers, the device-id
// synthesis, the client and server transports, and discovery on loopback
// against the device simulator.

#include "Controller/Communications/Transport/ICommunicationDelegate.h"
#include "Controller/Communications/Discovery/IKsdpDelegate.h"
#include "Controller/Communications/Discovery/KSDPBase.h"
#include "Controller/Communications/Discovery/KSDPClientCommunication.h"
#include "Controller/Communications/Discovery/KSDPClientforDaz.h"
#include "Controller/Communications/Discovery/KSDPGenFileSendResponse.h"
#include "Controller/Communications/Discovery/KSDPGenRequest.h"
#include "Controller/Communications/Discovery/KSDPParserDaz.h"
#include "Controller/Communications/Discovery/KSDPParserFileSend.h"
#include "Controller/Communications/Discovery/KSDPServerCommunication.h"
#include "Controller/Communications/Discovery/ModelData.h"
#include "Platform/IPv4Address.h"
#include "Platform/RandomSource.h"
#include "Platform/SocketAddress.h"
#include "tests/Support/DeviceReportLog.h"
#include "tests/Support/LoopbackUdpPeer.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;
using Platform::IPv4Address;
using Platform::SocketAddress;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Only a safety net against hanging; nothing asserts how long anything took.
constexpr std::chrono::milliseconds kPatience = 10s;

// The lengths of these two names decide the packet sizes the tests expect: 8 characters here and
// 16 in the file-send name, so requests of 41 and 49 bytes. The names are compared with case, and
// "_KPA-DAZ" must be refused.
const std::string kDaz = "_kpa-daz";
const std::string kFileSend = "_kpa-qz-filesend";

std::uint32_t randomLoopbackAddress()
{
    const auto part = [] { return Platform::RandomSource::below(254) + 1; };
    return (127u << 24) | (part() << 16) | (part() << 8) | part();
}

std::uint32_t hostOrder(const std::string& dotted)
{
    return IPv4Address::parse(dotted).value();
}

// For the interfaces that carry addresses in network order: the client's initialize and
// buildConnection, ipv4Address() of a parsed header, and the addresses in device reports.
std::uint32_t networkOrder(const std::string& dotted)
{
    return IPv4Address::toNetworkOrder(hostOrder(dotted));
}

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Writes the high byte first, as the KSDP length fields need: 43 becomes 00 2B. Bits above the
// lowest 16 are dropped, so a value over 65535 would wrap.
void appendUint16(Bytes& bytes, std::size_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// A KSDP packet built field by field, every length right unless a test
// overrides one.
struct Packet
{
    // The top bit marks a response, so 0x80 is a plain answer and 0x00 a request. The other seven
    // bits are parsed as two separate fields of three and four bits.
    std::uint8_t flags = 0x80;
    std::uint8_t family = 4;
    std::uint32_t address = 0; // host order
    std::string service = kDaz;
    Bytes body;
    // An empty optional means the true length is computed in bytes(). Setting one of these three
    // falsifies that single field and leaves the others consistent, so a test can aim at one
    // length check at a time.
    std::optional<std::size_t> nameLength;
    std::optional<std::size_t> bodyLength;
    std::optional<std::size_t> remaining;

    // Builds the part after the first length field first, because that length, called R in the
    // tests, has to be known before it can be written. The layout is "KSDP", R, 25 fixed header
    // bytes ending in the name length, the service name, the body length and the body.
    Bytes bytes() const
    {
        Bytes header{flags, family};
        // Emits the address from its top byte down, which puts a host-order value on the wire in
        // network order whatever the machine's own byte order is.
        for (int shift = 24; shift >= 0; shift -= 8)
            header.push_back(static_cast<std::uint8_t>(address >> shift));
        header.insert(header.end(), 12, 0);
        // A recognizable hardware address, which the header test expects back as macAddress.
        // Requests carry six zero bytes in the same place.
        header.insert(header.end(), {0x00, 0xA0, 0xDE, 0x01, 0x02, 0x03});
        header.push_back(static_cast<std::uint8_t>(nameLength.value_or(service.size())));
        header.insert(header.end(), service.begin(), service.end());
        Bytes packet = bytesOf("KSDP");
        // At this point header already holds the service name, so R is header, two body-length
        // bytes and body. R leaves out the magic and itself, hence a whole packet is R + 6 bytes
        // long; a datagram of any other size must be refused.
        appendUint16(packet, remaining.value_or(header.size() + 2 + body.size()));
        packet.insert(packet.end(), header.begin(), header.end());
        appendUint16(packet, bodyLength.value_or(body.size()));
        packet.insert(packet.end(), body.begin(), body.end());
        return packet;
    }
};

// A "_kpa-daz" response body: length-prefixed texts.
Bytes dazBody(const std::vector<std::string>& texts)
{
    // Each text gets one length byte, so a text must stay within 255 characters or its prefix
    // wraps. An empty text becomes a single zero byte, which the malformed-answer table uses to
    // build an empty first text.
    Bytes body;
    for (const std::string& text : texts) {
        body.push_back(static_cast<std::uint8_t>(text.size()));
        body.insert(body.end(), text.begin(), text.end());
    }
    return body;
}

// The parser takes the texts by position: model second, unit third. The first and fourth are
// fillers, but the first must not be empty or the answer is refused. With "DevSimK" and "K0A" the
// body is 7 + 8 + 4 + 6 = 25 bytes.
Packet dazAnswer(std::uint32_t address, const std::string& model, const std::string& unit)
{
    Packet packet;
    packet.address = address;
    packet.body = dazBody({"Vendor", model, unit, "V1.00"});
    return packet;
}

// GCC 12 at -O3 warns that the vector's move of its elements, when the
// insert below grows it, reads past their end (-Warray-bounds,
// -Wstringop-overread): a known false positive of its libstdc++ inlining;
// the insert is a plain append.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// One file-send item: length, tag, value XOR key.
Bytes item(const std::string& tag, const std::string& value, std::uint8_t key = 0)
{
    // The length byte counts tag and value but not itself: "OBF1" with a one-byte value gives 5.
    // Only the value is XORed, the tag stays readable, and the default key 0 leaves the value as
    // it is.
    Bytes bytes{static_cast<std::uint8_t>(tag.size() + value.size())};
    bytes.insert(bytes.end(), tag.begin(), tag.end());
    for (const char c : value)
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(c) ^ key));
    return bytes;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// Joins the items with nothing between them, since each item's own length byte says where the next
// one starts.
Bytes concat(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Spells out the expected request on its own, without the Packet builder or the code under test,
// so a mistake in either shows up as a difference. It serves for both services despite its name,
// as only the service text and the lengths change.
Bytes dazRequest(std::uint32_t address, const std::string& service)
{
    Bytes expected = bytesOf("KSDP");
    // R is 25 fixed header bytes plus 2 body-length bytes plus the name: 27 + 8 = 35 for the
    // "_kpa-daz" service. The body itself is empty.
    appendUint16(expected, 27 + service.size());
    expected.insert(expected.end(), {0x00, 0x04});
    for (int shift = 24; shift >= 0; shift -= 8)
        expected.push_back(static_cast<std::uint8_t>(address >> shift));
    // The 12 unused bytes after the address, then the six hardware-address bytes, which a request
    // leaves at zero.
    expected.insert(expected.end(), 12 + 6, 0);
    expected.push_back(static_cast<std::uint8_t>(service.size()));
    expected.insert(expected.end(), service.begin(), service.end());
    expected.insert(expected.end(), {0x00, 0x00});
    return expected;
}

using Report = DeviceReportLog::Report;

bool contains(const std::vector<Report>& reports, const Report& report)
{
    return std::find(reports.begin(), reports.end(), report) != reports.end();
}

// Records the devices reported on the receive thread.
class RecordingKsdpDelegate : public IKsdpDelegate, public DeviceReportLog
{
public:
    // Runs on the thread that handled the datagram: the test's own when it calls feed(), the
    // client's receive thread in the loopback tests. The address is stored as it arrives, in
    // network order, so expected reports need networkOrder() or toNetworkOrder().
    void addDeviceForKSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) override
    {
        add(Report{deviceId, ipAddress, modelName});
    }
};

// Records the datagrams a client transport passes on.
class RecordingCommDelegate : public ICommunicationDelegate
{
public:
    // Both overloads end up in the two-argument one, so a datagram is recorded whichever of them
    // the transport calls. The sender text is dropped because no test looks at it.
    void dataReceived(const char* data, std::size_t length, const std::string& /*sender*/) override
    {
        dataReceived(data, length);
    }
    void dataReceived(const char* data, std::size_t length) override
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copies the bytes, so the record does not depend on how long the caller keeps its buffer.
        datagrams_.emplace_back(data, data + length);
        changed_.notify_all();
    }
    void failedToReceive() override {}

    // Returns a copy made under the lock, so a test can look through it while the receive thread
    // goes on adding. A reference into the result, such as front(), lives only as long as that
    // copy.
    std::vector<Bytes> datagrams() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return datagrams_;
    }

    // Returns true as soon as at least count datagrams are there, including those that came before
    // the call, since the predicate is checked before sleeping. It returns false when kPatience
    // runs out.
    bool waitForCount(std::size_t count) const
    {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, kPatience, [&] { return datagrams_.size() >= count; });
    }

private:
    // Mutable so that the const readers can lock and wait.
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Bytes> datagrams_;
};

// Hands a datagram straight to the transport, without a socket or a thread, so its effect on the
// delegate can be checked as soon as the call returns. The sender address is in host order, and
// the default port is the one from which the client accepts answers.
void feed(KSDPCommunication& transport, const Bytes& datagram, std::uint32_t fromAddress,
          std::uint16_t fromPort = KSDPCommunication::kPort)
{
    transport.datagramReceived(SocketAddress(fromAddress, fromPort), reinterpret_cast<const char*>(datagram.data()),
                               datagram.size());
}

// The third value is the model number that becomes the upper part of a device id. "DevSimK" has 3,
// so unit "K0A" gives 0x3000A; if the later row counted, it would be 0x9000A. The numbers 0, -1
// and 0x100 lie outside the usable range 1 to 0xFF, so answers naming those models must be
// dropped.
const std::vector<ModelData> kModelTable{
    ModelData("DevSimK", 3, 3, "DevSimK", "DevSimK", false),
    ModelData("NoKsdpZero", 3, 0, "", "", false),
    ModelData("NoKsdpMinus", 3, -1, "", "", false),
    ModelData("BigModel", 3, 0x100, "", "", false),
    ModelData("DevSimK", 3, 9, "", "", false), // a later row of the same name is never used
};

// ------------------------------------------------------------- requests

TEST(KsdpRequestTest, DazRequestOfAHostIsFortyOneBytes)
{
    KSDPGenRequest request(kDaz);
    request.setAddress(hostOrder("192.168.0.5"));
    ASSERT_TRUE(request.generate());
    const Bytes expected = dazRequest(hostOrder("192.168.0.5"), kDaz);
    // 4 magic bytes, 2 for R, 25 header bytes, 8 for the name and 2 for the body length make 41.
    // Checking the size of the expected bytes as well guards against an error in the helper.
    ASSERT_EQ(expected.size(), 41u);
    EXPECT_EQ(request.packet(), expected);
}

TEST(KsdpRequestTest, FileSendRequestIsFortyNineBytes)
{
    KSDPGenRequest request(kFileSend);
    request.setAddress(hostOrder("192.168.0.5"));
    ASSERT_TRUE(request.generate());
    ASSERT_EQ(request.packet().size(), 49u);
    // Bytes 4 and 5 hold R, high byte first: 49 - 6 = 43.
    EXPECT_EQ((request.packet()[4] << 8) | request.packet()[5], 43);
    EXPECT_EQ(request.packet(), dazRequest(hostOrder("192.168.0.5"), kFileSend));
}

TEST(KsdpRequestTest, ClientAimsItsRequestAtTheSubnetBroadcast)
{
    struct Row
    {
        const char* address;
        const char* mask;
        const char* broadcast;
    };
    // The broadcast address is the host address with all bits outside the mask set. In the last
    // row the mask's third octet 240 leaves four host bits: 30 keeps 16 as its network part, and
    // 16 + 15 gives 31, so the target is 10.20.31.255.
    const Row rows[] = {
        {"192.168.0.5", "255.255.255.0", "192.168.0.255"},
        {"127.0.0.1", "255.0.0.0", "127.255.255.255"},
        {"10.20.30.40", "255.255.240.0", "10.20.31.255"},
    };
    for (const Row& row : rows) {
        KSDPClientforDaz client(nullptr);
        // The request is built by initialize; before that there is none, and the packet is empty.
        EXPECT_TRUE(client.requestPacket().empty());
        client.initialize(networkOrder(row.address), networkOrder(row.mask));
        EXPECT_EQ(client.requestPacket(), dazRequest(hostOrder(row.address), kDaz)) << row.address;
        EXPECT_EQ(client.destination().addressText(), row.broadcast) << row.address;
        EXPECT_EQ(client.destination().port(), 54330);
    }
}

TEST(KsdpRequestTest, ALaterInitializeKeepsTheFirstRequest)
{
    KSDPClientforDaz client(nullptr);
    client.initialize(networkOrder("192.168.0.5"), networkOrder("255.255.255.0"));
    client.initialize(networkOrder("10.0.0.7"), networkOrder("255.0.0.0"));
    EXPECT_EQ(client.requestPacket(), dazRequest(hostOrder("192.168.0.5"), kDaz));
    EXPECT_EQ(client.destination().addressText(), "10.255.255.255");
}

TEST(KsdpRequestTest, ServiceNameMustFitItsLengthByte)
{
    // The name length is a single byte, so 255 is the longest name. One more character makes
    // generate() fail, and as nothing was built before, the packet stays empty.
    KSDPGenRequest longest(std::string(255, 's'));
    ASSERT_TRUE(longest.generate());
    EXPECT_EQ(longest.packet().size(), 4 + 2 + 25 + 255 + 2u);
    KSDPGenRequest tooLong(std::string(256, 's'));
    EXPECT_FALSE(tooLong.generate());
    EXPECT_TRUE(tooLong.packet().empty());
}

// ------------------------------------------------------ device-id synthesis

TEST(KsdpDeviceIdTest, UnitTextsAndModelNumbersGiveTheId)
{
    // An id without a value means that the pair must be rejected.
    struct Row
    {
        std::int32_t modelNo;
        const char* unit;
        std::optional<std::uint32_t> id;
    };
    // The id is the model number shifted left by 16 plus the unit number: 3 and "K0A" give 0x30000
    // + 0x0A. After a capital K, hex digits of either case are read up to the first other
    // character, so "K1FZZ" is 0x1F, and the value may not exceed 0xFFFF. Without the K the whole
    // text must be one of a few forms: "3", "1B" and "1AB" pass, while "1C", "5A" and "2B" with a
    // trailing space fail.
    const Row rows[] = {
        {3, "K0A", 0x3000A},    {3, "1B", 0x3001B},    {3, "K1FZZ", 0x3001F}, {3, "5A", std::nullopt},
        {3, "3", 0x30003},      {3, "4", 0x30004},     {3, "1AB", 0x301AB},   {3, "kA", std::nullopt},
        {3, "K", std::nullopt}, {3, "1C", std::nullopt}, {3, "0", std::nullopt}, {3, "xK0A", std::nullopt},
        {3, "2B ", std::nullopt}, {3, "", std::nullopt}, {3, "KfFfF", 0x3FFFF}, {3, "K10000", std::nullopt},
        {3, "K123456789", std::nullopt}, {1, "K0", 0x10000}, {0xFF, "KFFFF", 0xFFFFFF},
        {0x100, "K0", std::nullopt},  {0, "K1", std::nullopt}, {-1, "K1", std::nullopt},
        {-5, "K1", std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(KSDPClientforDaz::synthesizeDeviceId(row.modelNo, row.unit), row.id)
            << row.modelNo << " \"" << row.unit << '"';
    }
}

// ---------------------------------------------------------------- parsers

TEST(KsdpParserTest, ReadsTheHeaderAndTheFirstFourDazTexts)
{
    Packet packet;
    // 0xA5 is 1010 0101 in binary, which gives each flag field its own value: top bit 1, next
    // three bits 2, last four bits 5. A wrong shift or mask therefore cannot go unnoticed.
    packet.flags = 0xA5;
    packet.address = hostOrder("192.168.0.10");
    // The fifth text checks that extra texts neither fail the parse nor displace the first four.
    packet.body = dazBody({"First", "DevSimK", "K0A", "Fourth", "Fifth"});
    const Bytes bytes = packet.bytes();
    KSDPParserDaz parser;
    ASSERT_EQ(parser.parse(bytes.data(), bytes.size()), KSDPParser::kSuccess);
    const KSDPBase base = parser.getBase();
    EXPECT_EQ(base.isResponse, 1u);
    EXPECT_EQ(base.headerBits6to4, 2u);
    EXPECT_EQ(base.headerBits3to0, 5u);
    EXPECT_EQ(base.addressFamily, 4);
    EXPECT_EQ(base.ipv4Address(), networkOrder("192.168.0.10"));
    EXPECT_EQ(base.macAddress, (std::array<std::uint8_t, 6>{0x00, 0xA0, 0xDE, 0x01, 0x02, 0x03}));
    EXPECT_EQ(base.serviceName, kDaz);
    EXPECT_EQ(parser.getFirstText(), "First");
    EXPECT_EQ(parser.getModelName(), "DevSimK");
    EXPECT_EQ(parser.getUnitText(), "K0A");
    EXPECT_EQ(parser.getFourthText(), "Fourth");
}

// The same parser object is used twice on purpose: texts or an address left from the first answer
// would show after the second. It also fixes that missing texts are no parse error but read as
// empty; dropping an answer without a unit text is up to the client.
TEST(KsdpParserTest, AParseStartsFromAnEmptyRecord)
{
    KSDPParserDaz parser;
    const Bytes full = dazAnswer(hostOrder("10.0.0.1"), "DevSimK", "K0A").bytes();
    ASSERT_EQ(parser.parse(full.data(), full.size()), KSDPParser::kSuccess);
    Packet shorter;
    shorter.body = dazBody({"Only"});
    const Bytes bytes = shorter.bytes();
    ASSERT_EQ(parser.parse(bytes.data(), bytes.size()), KSDPParser::kSuccess);
    EXPECT_EQ(parser.getFirstText(), "Only");
    EXPECT_EQ(parser.getModelName(), "");
    EXPECT_EQ(parser.getUnitText(), "");
    EXPECT_EQ(parser.getBase().ipv4Address(), 0u);
}

TEST(KsdpParserTest, FileSendResponseRoundTrips)
{
    struct Row
    {
        const char* uri;
        const char* host;
        const char* port;
        const char* path;
    };
    const Row rows[] = {
        {"http://10.0.0.2:8080/path/", "10.0.0.2", "8080", "/path/"},
        {"http://kiosk.local:80/", "kiosk.local", "80", "/"},
        {"http://10.0.0.2/path/", "", "", ""},
        {"https://10.0.0.2:8080/path/", "", "", ""},
        {"http://10.0.0.2:80x/path/", "", "", ""},
        {"", "", "", ""},
    };
    for (const Row& row : rows) {
        KSDPGenFileSendResponse response;
        response.setAddress(hostOrder("10.0.0.2"));
        response.setFileSendInfo(row.uri, "Upload server", "kiosk-7");
        ASSERT_TRUE(response.generate());
        KSDPParserFileSend parser;
        ASSERT_EQ(parser.parse(response.packet().data(), response.packet().size()), KSDPParser::kSuccess) << row.uri;
        EXPECT_EQ(parser.getBase().isResponse, 1u);
        EXPECT_EQ(parser.getBase().serviceName, kFileSend);
        EXPECT_EQ(parser.getBase().ipv4Address(), networkOrder("10.0.0.2"));
        EXPECT_EQ(parser.getUrlHost(), row.host) << row.uri;
        EXPECT_EQ(parser.getUrlPort(), row.port) << row.uri;
        EXPECT_EQ(parser.getUrlPath(), row.path) << row.uri;
        EXPECT_EQ(parser.getServerName(), "Upload server");
        EXPECT_EQ(parser.getHostName(), "kiosk-7");
    }
}

TEST(KsdpParserTest, EmptyValuesAreLeftOutOfTheResponse)
{
    KSDPGenFileSendResponse response;
    response.setFileSendInfo("", "Server", "");
    ASSERT_TRUE(response.generate());
    const Bytes& packet = response.packet();
    // 6 bytes of magic and R, 25 of header, 16 of name and 2 of body length put the body at offset
    // 49.
    const std::size_t bodyStart = 6 + 25 + kFileSend.size() + 2;
    // The key differs between responses, so it has to be read from the packet. It follows the
    // first item's length byte and four tag bytes, at offset 49 + 5 = 54.
    const std::uint8_t key = packet[bodyStart + 5];
    // The key item's own value is sent uncoded, since the receiver needs it to decode the rest. No
    // "URI " or "HOST" item may appear, not even with an empty value. Tags are four characters, so
    // "SVN " needs its trailing space.
    const Bytes expectedBody = concat({item("OBF1", std::string(1, static_cast<char>(key))), item("SVN ", "Server", key)});
    EXPECT_EQ(Bytes(packet.begin() + bodyStart, packet.end()), expectedBody);
}

TEST(KsdpParserTest, TwoResponsesDifferOnlyInTheKeyAndTheCodedValues)
{
    KSDPGenFileSendResponse first;
    KSDPGenFileSendResponse second;
    for (KSDPGenFileSendResponse* response : {&first, &second}) {
        response->setAddress(hostOrder("10.0.0.2"));
        response->setFileSendInfo("http://10.0.0.2:8080/up/", "Server", "Host");
        ASSERT_TRUE(response->generate());
    }
    const Bytes& a = first.packet();
    const Bytes& b = second.packet();
    ASSERT_EQ(a.size(), b.size());
    const std::size_t keyAt = 6 + 25 + kFileSend.size() + 2 + 5;
    // For equal plain values v, (v ^ k1) ^ (v ^ k2) is k1 ^ k2, so each coded byte must differ by
    // exactly this amount. Should both responses draw the same key, the difference is 0 and the
    // packets must match completely.
    const std::uint8_t difference = a[keyAt] ^ b[keyAt];
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Bytes after the key that differ must be coded values. All others, tags and item lengths
        // among them, have to be the same in both packets.
        const bool codedValue = i > keyAt && a[i] != b[i];
        if (codedValue) {
            EXPECT_EQ(a[i] ^ b[i], difference) << "byte " << i;
        } else if (i != keyAt) {
            EXPECT_EQ(a[i], b[i]) << "byte " << i;
        }
    }
}

TEST(KsdpParserTest, ItemsComeInAnyOrderAndUnknownTagsAreSkipped)
{
    Packet packet;
    packet.service = kFileSend;
    // Items are decoded in the order they arrive: the server name comes before the key and is read
    // as it stands, while the host name and the URI come after it and are decoded with 0x55.
    packet.body = concat({item("SVN ", "Plain"), item("XTRA", "ignored"), item("OBF1", "\x55"),
                          item("HOST", "Coded", 0x55), item("URI ", "http://h:1/p", 0x55)});
    const Bytes bytes = packet.bytes();
    KSDPParserFileSend parser;
    ASSERT_EQ(parser.parse(bytes.data(), bytes.size()), KSDPParser::kSuccess);
    EXPECT_EQ(parser.getKey(), 0x55);
    EXPECT_EQ(parser.getServerName(), "Plain") << "a value before the key uses the key 0";
    EXPECT_EQ(parser.getHostName(), "Coded");
    EXPECT_EQ(parser.getUrlHost(), "h");
    EXPECT_EQ(parser.getUrlPort(), "1");
    EXPECT_EQ(parser.getUrlPath(), "/p");
}

TEST(KsdpParserTest, AValueMustFitItsLengthByte)
{
    KSDPGenFileSendResponse response;
    response.setFileSendInfo("http://h:1/" + std::string(251 - 11, 'p'), "", "");
    ASSERT_TRUE(response.generate());
    // A copy, so that the packet after the failed generate() can be compared with the one built
    // before it.
    const Bytes built = response.packet();
    response.setFileSendInfo("http://h:1/" + std::string(252 - 11, 'p'), "", "");
    EXPECT_FALSE(response.generate());
    EXPECT_EQ(response.packet(), built) << "the previous packet stays";
}

TEST(KsdpParserTest, MalformedFileSendBodiesFail)
{
    // An item needs its four-byte tag and at least one value byte, so lengths below 5 are invalid.
    // In the third body the length says 9 but only 5 bytes follow. The second item of the last
    // body is bad after a good one, and that alone must fail the whole parse.
    const std::vector<std::pair<const char*, Bytes>> bodies{
        {"item length 4", Bytes{4, 'O', 'B', 'F', '1'}},
        {"item length 0", Bytes{0}},
        {"item beyond the body", concat({item("SVN ", "abc"), Bytes{9, 'H', 'O', 'S', 'T', 'x'}})},
        {"valid item then a bad one", concat({item("OBF1", "\x01"), Bytes{3, 'a', 'b', 'c'}})},
    };
    for (const auto& [what, body] : bodies) {
        Packet packet;
        packet.service = kFileSend;
        packet.body = body;
        const Bytes bytes = packet.bytes();
        KSDPParserFileSend parser;
        EXPECT_EQ(parser.parse(bytes.data(), bytes.size()), KSDPParser::kFailure) << what;
    }
}

// ----------------------------------------------------- malformed answers

struct Malformed
{
    // One way to spoil an answer. The datagram is built for a device address chosen per run;
    // sender and port default to that device and the proper port, so a row that leaves them out is
    // refused for its contents alone.
    const char* what;
    std::function<Bytes(std::uint32_t device)> datagram;
    std::function<std::uint32_t(std::uint32_t device)> from = [](std::uint32_t device) { return device; };
    std::uint16_t fromPort = KSDPCommunication::kPort;
};

// Changes the fields before the packet is put together, so the lengths follow the change unless
// the change overrides them. This reaches the checks behind the length checks. The returned
// function keeps its own copy of change.
std::function<Bytes(std::uint32_t)> answerWith(std::function<void(Packet&)> change)
{
    return [=](std::uint32_t device) {
        Packet packet = dazAnswer(device, "DevSimK", "K0A");
        change(packet);
        return packet.bytes();
    };
}

// Changes the finished bytes, so nothing is adjusted afterwards: appending one byte leaves R as it
// was and makes the datagram one byte too long.
std::function<Bytes(std::uint32_t)> bytesWith(std::function<void(Bytes&)> change)
{
    return [=](std::uint32_t device) {
        Bytes bytes = dazAnswer(device, "DevSimK", "K0A").bytes();
        change(bytes);
        return bytes;
    };
}

// Fixed rather than random, because the table needs it to build an answer that seems to come from
// the client itself. It is in host order.
const std::uint32_t kClientAddress = hostOrder("127.200.1.1");

std::vector<Malformed> malformedAnswers()
{
    // Each row breaks one rule. For "text beyond the body", the body ends in "V1.00" with its
    // length byte, six bytes in all, so size - 6 is that length byte, and 9 exceeds the five
    // characters left. In the last row the address in the packet equals the sender, so only the
    // check for the client's own address can drop it.
    return {
        {"empty datagram", [](std::uint32_t) { return Bytes{}; }},
        {"magic only", [](std::uint32_t) { return bytesOf("KSDP"); }},
        {"wrong magic", bytesWith([](Bytes& b) { b[3] = 'Q'; })},
        {"one byte longer than R + 6", bytesWith([](Bytes& b) { b.push_back(0); })},
        {"one byte shorter than R + 6", bytesWith([](Bytes& b) { b.pop_back(); })},
        {"header cut short", bytesWith([](Bytes& b) {
             // 20 bytes with R = 14 agree with each other, so the total length passes and the
             // missing part of the 25-byte header has to be noticed.
             b.resize(20);
             b[4] = 0;
             b[5] = 14;
         })},
        {"address family 5", answerWith([](Packet& p) { p.family = 5; })},
        {"address family 6", answerWith([](Packet& p) { p.family = 6; })},
        {"unknown service", answerWith([](Packet& p) { p.service = "_kpa-dazz"; })},
        {"service in capitals", answerWith([](Packet& p) { p.service = "_KPA-DAZ"; })},
        {"file-send service", answerWith([](Packet& p) { p.service = kFileSend; })},
        {"service name beyond the packet", answerWith([](Packet& p) { p.nameLength = 200; })},
        {"body length beyond the packet", answerWith([](Packet& p) { p.bodyLength = p.body.size() + 1; })},
        {"body length short of the packet", answerWith([](Packet& p) { p.bodyLength = p.body.size() - 1; })},
        {"empty first text", answerWith([](Packet& p) { p.body = dazBody({"", "DevSimK", "K0A"}); })},
        {"text beyond the body", answerWith([](Packet& p) { p.body[p.body.size() - 6] = 9; })},
        {"a request, not a response", answerWith([](Packet& p) { p.flags = 0x00; })},
        {"no unit text", answerWith([](Packet& p) { p.body = dazBody({"Vendor", "DevSimK"}); })},
        {"empty body", answerWith([](Packet& p) { p.body.clear(); })},
        {"address differs from the sender", answerWith([](Packet& p) { p.address = hostOrder("192.168.0.10"); })},
        {"model not in the table", answerWith([](Packet& p) { p.body = dazBody({"V", "Unlisted", "K0A"}); })},
        {"model name in other case", answerWith([](Packet& p) { p.body = dazBody({"V", "devsimk", "K0A"}); })},
        {"model number 0", answerWith([](Packet& p) { p.body = dazBody({"V", "NoKsdpZero", "K0A"}); })},
        {"model number -1", answerWith([](Packet& p) { p.body = dazBody({"V", "NoKsdpMinus", "K0A"}); })},
        {"id beyond the KSDP range", answerWith([](Packet& p) { p.body = dazBody({"V", "BigModel", "K0A"}); })},
        {"unit text of neither form", answerWith([](Packet& p) { p.body = dazBody({"V", "DevSimK", "5A"}); })},
        {"wrong source port", [](std::uint32_t device) { return dazAnswer(device, "DevSimK", "K0A").bytes(); },
         [](std::uint32_t device) { return device; }, 54331},
        {"this host's own broadcast", [](std::uint32_t) { return dazAnswer(kClientAddress, "DevSimK", "K0A").bytes(); },
         [](std::uint32_t) { return kClientAddress; }},
    };
}

TEST(KsdpMalformedAnswerTest, IsDroppedWhileTheValidAnswerCounts)
{
    // Each row gets a fresh client, so no row can hide the effect of another. The valid answer
    // that follows shows that the bad one was dropped without leaving the client unable to report
    // the same device.
    for (const Malformed& row : malformedAnswers()) {
        const std::uint32_t device = randomLoopbackAddress();
        RecordingKsdpDelegate delegate;
        KSDPClientforDaz client(&delegate);
        client.initialize(IPv4Address::toNetworkOrder(kClientAddress), networkOrder("255.0.0.0"));
        client.setModelTable(kModelTable);
        feed(client, row.datagram(device), row.from(device), row.fromPort);
        EXPECT_TRUE(delegate.reports().empty()) << row.what;
        feed(client, dazAnswer(device, "DevSimK", "K0A").bytes(), device);
        EXPECT_EQ(delegate.reports(),
                  (std::vector<Report>{{0x3000A, IPv4Address::toNetworkOrder(device), "DevSimK"}}))
            << row.what << ": the client must still take a valid answer";
    }
}

TEST(KsdpMalformedAnswerTest, ParserNeverReadsBeyondAShortenedPacket)
{
    // R is kept consistent with each cut, so only the inner lengths can
    // catch it; run under the sanitizers this also shows no read past the end.
    const Bytes full = dazAnswer(hostOrder("10.0.0.1"), "DevSimK", "K0A").bytes();
    // The full answer has 66 bytes, so the cuts run from 6, just the magic and R, to 65, which
    // lacks only the last character of the last text. Every one of them must fail.
    for (std::size_t length = 6; length < full.size(); ++length) {
        Bytes cut(full.begin(), full.begin() + length);
        cut[4] = static_cast<std::uint8_t>((length - 6) >> 8);
        cut[5] = static_cast<std::uint8_t>(length - 6);
        KSDPParserDaz parser;
        EXPECT_EQ(parser.parse(cut.data(), cut.size()), KSDPParser::kFailure) << "length " << length;
    }
}

TEST(KsdpMalformedAnswerTest, AnEmptyModelTableReportsNothing)
{
    // The first answer is valid and fails only for want of a table. Sending it again after
    // setModelTable shows that the earlier drop is not remembered against the device.
    RecordingKsdpDelegate delegate;
    KSDPClientforDaz client(&delegate);
    const std::uint32_t device = randomLoopbackAddress();
    feed(client, dazAnswer(device, "DevSimK", "K0A").bytes(), device);
    EXPECT_TRUE(delegate.reports().empty());
    client.setModelTable(kModelTable);
    feed(client, dazAnswer(device, "DevSimK", "K0A").bytes(), device);
    EXPECT_EQ(delegate.reports().size(), 1u);
}

// ------------------------------------------------------- client and server

TEST(KsdpClientTest, PassesOnlyAnswersFromOtherHostsOnPort54330)
{
    RecordingCommDelegate delegate;
    KSDPClientCommunication client(&delegate);
    client.initialize(IPv4Address::toNetworkOrder(kClientAddress), networkOrder("255.0.0.0"), kFileSend);
    // Deliberately no KSDP packet: this transport filters by sender address and port and leaves
    // the contents to its delegate. Of the three datagrams, the first has the client's own address
    // and the second the wrong port, so only the third gets through.
    const Bytes answer = bytesOf("any bytes at all");
    feed(client, answer, kClientAddress);
    feed(client, answer, hostOrder("127.9.9.9"), 54331);
    feed(client, answer, hostOrder("127.9.9.9"));
    EXPECT_EQ(delegate.datagrams(), std::vector<Bytes>{answer});
}

TEST(KsdpServerTest, HasAResponseOnlyBetweenSetAndInvalidate)
{
    // Follows the states in order: setResponse fails before initialize, initialize alone does not
    // make a response ready, and sending without one returns -1. Unlike the client, the server
    // takes its address in host order.
    KSDPServerCommunication server;
    EXPECT_FALSE(server.setResponse("http://127.0.0.1:8080/up/")) << "nothing to build before initialize";
    server.initialize(hostOrder("127.0.0.1"), "Server", "Host");
    EXPECT_FALSE(server.isResponseReady());
    EXPECT_EQ(server.sendResponseMessage(SocketAddress(hostOrder("127.0.0.1"), 9)), -1);
    EXPECT_TRUE(server.setResponse("http://127.0.0.1:8080/up/"));
    EXPECT_TRUE(server.isResponseReady());
    server.invalidateResponse();
    EXPECT_FALSE(server.isResponseReady());
    // With 300 filler characters the URI exceeds the 251 that fit into an item, so the build fails
    // and setResponse reports it.
    EXPECT_FALSE(server.setResponse("http://127.0.0.1:8080/" + std::string(300, 'x'))) << "too long to build";
}

// ------------------------------------------------------ discovery on loopback

// Receives on the loopback broadcast address, as a device does, or acts as
// a plain peer.
class BroadcastListener : public LoopbackUdpPeer
{
public:
    // Port 0: a plain peer on a random loopback address instead.
    explicit BroadcastListener(std::uint16_t port)
        : LoopbackUdpPeer(port == 0 ? randomLoopbackAddress() : hostOrder("127.255.255.255"), port, true)
    {
    }

    // Sends to all listeners on the loopback broadcast address at the given port, the way a
    // client's request travels.
    void broadcast(const Bytes& datagram, std::uint16_t port)
    {
        sendTo(datagram, SocketAddress(hostOrder("127.255.255.255"), port));
    }
};

// Options for a simulated device on an address of its own. A test reads that address back through
// options() to know which report to expect.
devsim::DeviceSimulator::Options ksdpDevice(const std::string& model, const std::string& unit)
{
    devsim::DeviceSimulator::Options options;
    options.address = IPv4Address::toText(randomLoopbackAddress());
    options.port = 0;
    options.productName = model;
    options.ksdp = true;
    options.ksdpUnitText = unit;
    return options;
}

// A device finder on its own random loopback address, asking the loopback
// broadcast address 127.255.255.255.
struct LoopbackKsdp
{
    std::uint32_t address = randomLoopbackAddress();
    // Declared before the client, so it is built first and destroyed last; the client holds a
    // pointer to it and reports from its receive thread.
    RecordingKsdpDelegate delegate;
    KSDPClientforDaz client{&delegate};

    LoopbackKsdp()
    {
        client.initialize(IPv4Address::toNetworkOrder(address), networkOrder("255.0.0.0"));
        client.setModelTable(kModelTable);
        // EXPECT rather than ASSERT, because the fatal macros return from the enclosing function
        // and cannot be used in a constructor.
        EXPECT_GE(client.buildConnection(IPv4Address::toNetworkOrder(address)), 0);
        client.runThread();
    }
};

TEST(FixedPortKsdpDiscoveryTest, RequestReachesTheLoopbackBroadcastAddress)
{
    // Bound before the client starts, so the request finds an open socket; a datagram sent earlier
    // would be lost.
    BroadcastListener listener(KSDPCommunication::kPort);
    ASSERT_TRUE(listener.bound());
    LoopbackKsdp ksdp;
    ksdp.client.resumeThread();
    SocketAddress from;
    const auto request = listener.receive(from);
    ASSERT_TRUE(request) << "no request arrived";
    EXPECT_EQ(*request, dazRequest(ksdp.address, kDaz));
    // The request must leave from the address given to buildConnection, not merely name it in the
    // packet, since answers have to reach this client and not another on the same machine.
    EXPECT_EQ(from.address(), ksdp.address);
}

TEST(FixedPortKsdpDiscoveryTest, DevicesOnLoopbackAreReportedWithTheirIds)
{
    // The two listed devices use both unit forms, "K0A" and "2B". The third answers with a model
    // missing from the table and must not be reported.
    devsim::DeviceSimulator first(ksdpDevice("DevSimK", "K0A"));
    devsim::DeviceSimulator second(ksdpDevice("DevSimK", "2B"));
    devsim::DeviceSimulator unlisted(ksdpDevice("Unlisted", "K01"));
    for (devsim::DeviceSimulator* device : {&first, &second, &unlisted})
        ASSERT_TRUE(device->start()) << device->lastError();
    const Report expected[] = {
        {0x3000A, networkOrder(first.options().address), "DevSimK"},
        {0x3002B, networkOrder(second.options().address), "DevSimK"},
    };
    LoopbackKsdp ksdp;
    ksdp.client.resumeThread();
    // Waits for both devices in either order, since nothing fixes which answers first.
    EXPECT_TRUE(ksdp.delegate.waitFor([&](const std::vector<Report>& reports) {
        return contains(reports, expected[0]) && contains(reports, expected[1]);
    })) << ::testing::PrintToString(ksdp.delegate.reports());
    // A repeated report of an expected device is accepted; a report with any other id, address or
    // model fails, including one for the unlisted device.
    for (const Report& report : ksdp.delegate.reports())
        EXPECT_TRUE(report == expected[0] || report == expected[1]) << report;
}

// A file-send server listening on the loopback broadcast address only.
struct LoopbackServer
{
    KSDPServerCommunication server;

    LoopbackServer()
    {
        server.setListenAddress(hostOrder("127.255.255.255"));
        server.initialize(hostOrder("127.0.0.1"), "Upload server", "kiosk-7");
        EXPECT_GE(server.buildConnection(), 0);
        server.runThread();
    }
};

TEST(FixedPortKsdpServerTest, AnswersRequestsOfEitherServiceOnceReady)
{
    LoopbackServer loopback;
    ASSERT_TRUE(loopback.server.setResponse("http://127.0.0.1:8080/upload/"));
    // The service named in the request does not change the answer: even a request for "_kpa-daz"
    // gets the file-send response. Each round uses a new client address and a new recorder, so an
    // answer from the first round cannot count for the second.
    for (const std::string& service : {kFileSend, kDaz}) {
        const std::uint32_t address = randomLoopbackAddress();
        // Must outlive the client, whose receive thread calls it, and is therefore declared first.
        RecordingCommDelegate delegate;
        KSDPClientCommunication client(&delegate);
        client.initialize(IPv4Address::toNetworkOrder(address), networkOrder("255.0.0.0"), service);
        ASSERT_GE(client.buildConnection(IPv4Address::toNetworkOrder(address)), 0);
        client.runThread();
        ASSERT_GT(client.sendNodeDetectionMessage(), 0);
        ASSERT_TRUE(delegate.waitForCount(1)) << service;
        const Bytes answer = delegate.datagrams().front();
        KSDPParserFileSend parser;
        ASSERT_EQ(parser.parse(answer.data(), answer.size()), KSDPParser::kSuccess);
        EXPECT_EQ(parser.getBase().isResponse, 1u);
        EXPECT_EQ(parser.getBase().ipv4Address(), networkOrder("127.0.0.1"));
        EXPECT_EQ(parser.getUrlHost(), "127.0.0.1");
        EXPECT_EQ(parser.getUrlPort(), "8080");
        EXPECT_EQ(parser.getUrlPath(), "/upload/");
        EXPECT_EQ(parser.getServerName(), "Upload server");
        EXPECT_EQ(parser.getHostName(), "kiosk-7");
    }
}

TEST(FixedPortKsdpServerTest, LeavesResponsesUnanswered)
{
    LoopbackServer loopback;
    ASSERT_TRUE(loopback.server.setResponse("http://127.0.0.1:8080/upload/"));
    // A peer broadcasts a response; a client then asks. The server handles
    // the two in that order, so once the client has its answer, anything the
    // server sent the peer would already wait in the peer's socket.
    BroadcastListener peer(0);
    ASSERT_TRUE(peer.bound());
    KSDPGenFileSendResponse peerResponse;
    peerResponse.setFileSendInfo("http://127.0.0.1:9000/peer/", "Peer", "peer-host");
    ASSERT_TRUE(peerResponse.generate());
    // Has to go out before the client's request below; the client's answer then proves that the
    // server has already dealt with this datagram.
    peer.broadcast(peerResponse.packet(), KSDPCommunication::kPort);
    const std::uint32_t address = randomLoopbackAddress();
    RecordingCommDelegate delegate;
    KSDPClientCommunication client(&delegate);
    client.initialize(IPv4Address::toNetworkOrder(address), networkOrder("255.0.0.0"), kFileSend);
    ASSERT_GE(client.buildConnection(IPv4Address::toNetworkOrder(address)), 0);
    client.runThread();
    ASSERT_GT(client.sendNodeDetectionMessage(), 0);
    ASSERT_TRUE(delegate.waitForCount(1));
    EXPECT_FALSE(peer.hasPending());
}

} // namespace
