/*
 * Tests the KMDP meter path from raw bytes up to the device delegate, and the channel renumbering
 * a ZN console needs in split mode. Small builders assemble datagrams byte by byte; these go
 * straight to the parser, then to a device object that turns elements into meter records, and
 * finally through real UDP sockets on loopback addresses. The last tests run a whole device
 * against a simulator or a scripted peer. There initialize comes before start, the port is read
 * only after the transport has chosen it, and results arrive asynchronously, so they are awaited
 * with time-outs instead of being read at once.
 */
#include "Controller/Communications/DAZ/DAZParser.h"
#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/KMDP/KMDPCommunication.h"
#include "Controller/Communications/KMDP/KMDPPacket.h"
#include "Controller/Communications/KMDP/KMDPParser.h"
#include "Controller/Communications/KMDP/KMDPSCPDevice.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/KMDP/ZNDevice.h"
#include "Controller/Communications/KMDP/ZNSplitLayout.h"
#include "Platform/Socket.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/RecordingDeviceDelegate.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::DAZParser;
using TRLN_Communications::KMDPCommunication;
using TRLN_Communications::KMDPSCPDevice;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::ZNDevice;
using TRLN_Communications::ZNSplitLayout;
using TRLN_Communications::KMDP::KMDPParser;

// ---- datagram building -------------------------------------------------

Bytes header()
{
    // Twenty bytes: the mark KMDP, the characters name0000, mtr with a zero after it, and a
    // four-byte big-endian 1. Items begin at offset 20, so a byte added or dropped here shifts
    // each item the parse cases append, and ShortHeader relies on 19 bytes being one too few.
    Bytes b = {'K', 'M', 'D', 'P', 'n', 'a', 'm', 'e', '0', '0', '0', '0', 'm', 't', 'r', 0, 0, 0, 0, 1};
    return b;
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
// A short item header; `more` sets bit 7.
Bytes item(std::uint8_t type, std::uint32_t id, std::uint16_t count, bool more, Bytes payload = {})
{
    // Id and count go out big-endian: id 0x030000 becomes 03 00 00 and count 3 becomes 00 03. Only
    // the low 24 bits of the id are sent. The count is written as given, not derived from the
    // payload, which lets a case announce more elements than it carries.
    Bytes b = {static_cast<std::uint8_t>(type | (more ? 0x80 : 0)),
               static_cast<std::uint8_t>(id >> 16),
               static_cast<std::uint8_t>(id >> 8),
               static_cast<std::uint8_t>(id),
               0x12,
               0x34,
               static_cast<std::uint8_t>(count >> 8),
               static_cast<std::uint8_t>(count)};
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

// An extended item header with a block of length `block` (which counts its
// own two length bytes), then the payload.
Bytes extendedItem(std::uint8_t type, std::uint16_t count, std::uint16_t block, Bytes payload)
{
    // Bit 6 marks the extended form. The id is fixed and bit 7 stays clear, so an extended item is
    // the last one of its datagram.
    Bytes b = item(static_cast<std::uint8_t>(type | 0x40), 0x010000, count, false);
    b.push_back(static_cast<std::uint8_t>(block >> 8));
    b.push_back(static_cast<std::uint8_t>(block));
    // With block 6 the bytes are 00 06, four of filler, then the payload. A block below 2 gets no
    // filler: block - 2 would be negative and the resize would cut off length bytes just written.
    b.resize(b.size() + (block >= 2 ? block - 2 : 0), 0xEE);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

using Record = RecordingDeviceDelegate::Record;

// Collects what a transport hands to its device.
class RecordingReceiver : public TRLN_Communications::ICommunicationDelegate
{
public:
    // Left empty, so only datagrams handed over by pointer and length are recorded.
    void dataReceived(const char*, std::size_t, const std::string&) override {}
    void dataReceived(const char* data, std::size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copies the bytes by length, so zero bytes inside a datagram are kept and the record does
        // not depend on the caller's buffer.
        m_datagrams.emplace_back(data, length);
        m_changed.notify_all();
    }
    void failedToReceive() override {}

    // Searches the whole list at each wake-up, so a datagram that arrived before the call counts
    // too. Returns false once the time-out passes without a match.
    bool waitFor(const std::string& datagram, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] {
            return std::find(m_datagrams.begin(), m_datagrams.end(), datagram) != m_datagrams.end();
        });
    }
    // Hands out a copy made under the lock, so a test can compare it while the transport may still
    // be adding to the list.
    std::vector<std::string> datagrams()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_datagrams;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_datagrams;
};

// ---- parsing ----------------------------------------------------------------

struct ParseCase
{
    const char* name;
    Bytes datagram;
    // What parse must return: 0 when the last announced item was read whole, 1 otherwise.
    int result;
    std::vector<std::size_t> elementCounts; // per item read
};

// Each failing case still lists the items read before the bad one: in BadSecondItemKeepsFirst the
// first item stays although the result is 1. The type code sets the element size, for example one
// byte for type 8 and two for type 4, so PayloadCutOff needs 2 * 2 = 4 bytes and has 3. Codes from
// 10 up are refused. Bit 7 is a promise: if it is set and nothing follows, the result is 1; if it
// is clear, bytes after the item are ignored.
std::vector<ParseCase> parseCases()
{
    const Bytes h = header();
    // The extended cases mark the limits of the block length: 1024 is accepted, 1025 is not, and
    // neither is 1, which is less than the two length bytes themselves. A plain item with count 0
    // may end the datagram, but an extended one that ends right after its block fails even with
    // count 0.
    return {
        {"Empty", {}, 1, {}},
        {"ShortHeader", Bytes(h.begin(), h.begin() + 19), 1, {}},
        {"HeaderOnly", h, 1, {}},
        {"OneLevelItem", concat({h, item(8, 0x030000, 3, false, {1, 2, 3})}), 0, {3}},
        {"TwoByteElements", concat({h, item(4, 0x030000, 3, false, {1, 2, 3, 4, 5, 6})}), 0, {3}},
        {"LastItemEndsEvenWithBytesLeft", concat({h, item(0, 1, 1, false, {9}), Bytes{0xFF, 0xFF, 0xFF}}), 0, {1}},
        {"TwoItems", concat({h, item(0, 1, 1, true, {9}), item(6, 2, 2, false, {1, 2, 3, 4})}), 0, {1, 2}},
        {"EmptyItem", concat({h, item(1, 1, 0, false)}), 0, {0}},
        {"MoreAnnouncedButNoneFollows", concat({h, item(0, 1, 1, true, {9})}), 1, {1}},
        {"CutItemHeader", concat({h, Bytes{0x08, 0, 0, 0, 0}}), 1, {}},
        {"InvalidTypeCode", concat({h, item(10, 1, 1, false, {9})}), 1, {}},
        {"HighestTypeCode", concat({h, item(31, 1, 1, false, {9})}), 1, {}},
        {"PayloadCutOff", concat({h, item(4, 1, 2, false, {1, 2, 3})}), 1, {}},
        {"HugeCount", concat({h, item(7, 1, 0xFFFF, false, {1, 2})}), 1, {}},
        {"BadSecondItemKeepsFirst", concat({h, item(0, 1, 1, true, {9}), item(12, 2, 1, false, {1})}), 1, {1}},
        {"ExtendedItem", concat({h, extendedItem(0, 2, 6, {7, 8})}), 0, {2}},
        {"ExtendedMaximumBlock", concat({h, extendedItem(0, 1, 1024, {7})}), 0, {1}},
        {"ExtendedMaximumBlockNoPayloadByte", concat({h, extendedItem(0, 0, 1024, {})}), 1, {}},
        {"ExtendedBlockTooLong", concat({h, extendedItem(0, 1, 1025, {7})}), 1, {}},
        {"ExtendedBlockLengthCut", concat({h, item(0x40, 1, 0, false), Bytes{0x00}}), 1, {}},
        {"ExtendedBlockShorterThanItsLength", concat({h, extendedItem(0, 1, 1, {7, 7})}), 1, {}},
        {"ExtendedBlockBeyondDatagram", concat({h, extendedItem(0, 1, 40, {})}), 1, {}},
    };
}

// Adds nothing to the gtest base; it only gives the parameterised cases a suite name of their own.
class KmdpParseTest : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(KmdpParseTest, ReadsWhatFitsAndStopsAtTheFirstBadItem)
{
    const ParseCase& c = GetParam();
    KMDPParser parser;
    // The empty case passes a null pointer with length 0, so parse must check the length before it
    // touches the data.
    EXPECT_EQ(parser.parse(c.datagram.empty() ? nullptr : c.datagram.data(), c.datagram.size()), c.result);
    std::vector<std::size_t> counts;
    for (const auto& it : parser.items()) {
        counts.push_back(it->elements.size());
        for (const auto& element : it->elements)
            EXPECT_EQ(element.size(), it->elementSize);
    }
    // Compared for failing datagrams as well, since the items read before the error must remain
    // available.
    EXPECT_EQ(counts, c.elementCounts);
}

// The name function makes a failure show as the case's name instead of an index. gtest accepts
// only letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(KmdpDatagrams, KmdpParseTest, ::testing::ValuesIn(parseCases()),
                         [](const ::testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// Three elements of type 4 take the six payload bytes in pairs, in the order sent. Distinct bytes
// in id 0x0A0B0C would expose a swapped byte order, and the second item shows that reading resumes
// exactly after the first one's payload.
TEST(KmdpParse, ItemsKeepTheirIdTypeAndElementBytes)
{
    const Bytes datagram =
        concat({header(), item(4, 0x0A0B0C, 3, true, {1, 2, 3, 4, 5, 6}), item(9, 0x000001, 1, false, {0xFE})});
    KMDPParser parser;
    ASSERT_EQ(parser.parse(datagram.data(), datagram.size()), 0);
    ASSERT_EQ(parser.items().size(), 2u);
    const auto& first = *parser.items()[0];
    EXPECT_EQ(first.id, 0x0A0B0Cu);
    EXPECT_EQ(first.typeIndex, 4);
    EXPECT_EQ(first.elementSize, 2u);
    EXPECT_EQ(first.elements, (std::vector<Bytes>{{1, 2}, {3, 4}, {5, 6}}));
    EXPECT_EQ(parser.items()[1]->typeIndex, 9);
    EXPECT_EQ(parser.items()[1]->elements, (std::vector<Bytes>{{0xFE}}));
}

TEST(KmdpPacket, WrittenPacketsReadBack)
{
    namespace K = TRLN_Communications::KMDP;
    // Room for the header, one item header and a single two-byte element of type 4.
    Bytes packet(K::kHeaderSize + K::kItemHeaderSize + 2);
    ASSERT_TRUE(K::writeHeader(packet.data(), "meters", "lv"));
    ASSERT_TRUE(K::writeValue(packet.data(), 0x01020304));
    EXPECT_TRUE(K::checkHeader(packet.data(), "meters", "lv"));
    // The field must match as a whole: lv is not accepted where lvx is asked for.
    EXPECT_FALSE(K::checkHeader(packet.data(), "meters", "lvx"));
    // A text too long for its field is refused. The parse below still has to succeed, so this call
    // must not spoil the header already written.
    EXPECT_FALSE(K::writeHeader(packet.data(), "meters", "toolong"));
    // The value sits at offset 16, big-endian: 0x01020304 is stored as 1, 2, 3, 4.
    EXPECT_EQ(Bytes(packet.begin() + 16, packet.begin() + 20), (Bytes{1, 2, 3, 4}));
    ASSERT_TRUE(K::writeItemHeader(packet.data() + K::kHeaderSize, 4, 0x050000, 0, 1));
    // Type code 10 is refused here just as in parsing. It targets the same place as the valid item
    // header, and the id read back at the end shows that the earlier one survived.
    EXPECT_FALSE(K::writeItemHeader(packet.data() + K::kHeaderSize, 10, 1, 0, 1));
    packet[K::kHeaderSize + 8] = 0x34;
    packet[K::kHeaderSize + 9] = 0x12;
    KMDPParser parser;
    ASSERT_EQ(parser.parse(packet.data(), packet.size()), 0);
    ASSERT_EQ(parser.items().size(), 1u);
    EXPECT_EQ(parser.items()[0]->id, 0x050000u);
}

// ---- meter values -------------------------------------------------------

TEST(KmdpMeters, LevelsAreClampedToTheDisplayRange)
{
    const auto device = std::make_unique<KMDPSCPDevice>(nullptr, 0x7F000001, 1, "ZN5", "ZN5", 0, 0, false);
    const struct
    {
        // The limits 21 and 217 are themselves valid; the values next to them, 20 and 218, are
        // pulled in by one.
        std::int32_t level;
        std::int32_t clamped;
    } cases[] = {{0, 21}, {20, 21}, {21, 21}, {100, 100}, {217, 217}, {218, 217}, {255, 217}};
    for (const auto& c : cases)
        EXPECT_EQ(device->clampMeterLevel(c.level), c.clamped) << c.level;
}

// The top byte of an item's id selects the meter and the element's position is the last number of
// its key: element 1 of id 0x030000 reports as "0 3 1". One-byte levels are clamped, so 5, 100 and
// 250 become 21, 100 and 217. Two-byte elements are read low byte first and not clamped: 34 12
// gives 0x1234, far above 217.
TEST(KmdpMeters, DatagramElementsBecomeMeterRecords)
{
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<KMDPSCPDevice>(&delegate, 0x7F000001, 1, "ZN5", "ZN5", 0, 0, false);
    for (const char* key : {"M:{action} 0 3 0", "M:{action} 0 3 1", "M:{action} 0 3 2", "W:{action} 0 4 0",
                            "W:{action} 0 4 1", "X:{action} 0 5 0"})
        device->addMeter(key);
    // A key without its last number names no single element and yields an empty string.
    EXPECT_EQ(device->makeMeterKey("M:{action} 0 3"), "");
    const Bytes datagram = concat({header(),
                                   item(8, 0x030000, 4, true, {5, 100, 250, 9}), // index 3 never registered
                                   item(4, 0x040000, 2, true, {0x34, 0x12, 0xFF, 0x00}),
                                   item(8, 0x050100, 1, false, {50})}); // middle byte set: ignored
    device->meterDataReceived(reinterpret_cast<const char*>(datagram.data()), datagram.size());
    std::vector<std::pair<std::string, std::int32_t>> got;
    for (const Record& r : delegate.records()) {
        EXPECT_EQ(r.kind, ReceiveData::ValueStream);
        got.emplace_back(r.address, r.value);
    }
    const std::vector<std::pair<std::string, std::int32_t>> expected = {
        {"@SCPMTR:M:{action} 0 3 0", 21},   {"@SCPMTR:M:{action} 0 3 1", 100}, {"@SCPMTR:M:{action} 0 3 2", 217},
        {"@SCPMTR:W:{action} 0 4 0", 0x1234}, {"@SCPMTR:W:{action} 0 4 1", 0xFF}};
    EXPECT_EQ(got, expected);

    // Four elements are announced and one is present. The record count must stay at five: even the
    // element that did arrive is not reported.
    const Bytes cut = concat({header(), item(8, 0x030000, 4, false, {5})});
    device->meterDataReceived(reinterpret_cast<const char*>(cut.data()), cut.size());
    EXPECT_EQ(delegate.records().size(), expected.size()) << "a malformed datagram reports nothing";
}

// ---- split layout -------------------------------------------------------

ZNSplitLayout layout(bool withMixes)
{
    // Each half has a start on the device and a channel count. Inputs: half 0 covers device
    // channels 0 to 23 and half 1 covers 32 to 55, while the program numbers them 0 to 47 without
    // a gap. Mixes follow the same scheme with 12 per half, the second starting at 16.
    ZNSplitLayout l;
    l.set(ZNSplitLayout::InputStart, 0, 0);
    l.set(ZNSplitLayout::InputCount, 0, 24);
    l.set(ZNSplitLayout::InputStart, 1, 32);
    l.set(ZNSplitLayout::InputCount, 1, 24);
    if (withMixes) {
        l.set(ZNSplitLayout::MixStart, 0, 0);
        l.set(ZNSplitLayout::MixCount, 0, 12);
        l.set(ZNSplitLayout::MixStart, 1, 16);
        l.set(ZNSplitLayout::MixCount, 1, 12);
    }
    return l;
}

// Input 30 lies in the second half: 30 - 24 = 6, and 32 + 6 = 38. The input also decides which
// half the mix belongs to: with input 30, mix 13 becomes 16 + 1 = 17, but with input 5, in the
// first half, mix 13 stays 13. Input 24 is the boundary, the first channel of the second half.
TEST(KmdpSplitLayout, RenumbersChannelsBothWays)
{
    const struct
    {
        std::int32_t programX, programY;
        bool toMix;
        std::int32_t deviceX, deviceY;
    } cases[] = {{30, 0, false, 38, 0}, {5, 0, false, 5, 0}, {24, 3, false, 32, 3}, {30, 13, true, 38, 17},
                 {5, 13, true, 5, 13}};
    const ZNSplitLayout l = layout(true);
    EXPECT_TRUE(l.complete());
    for (const auto& c : cases) {
        // Both calls change x and y in place, so fromDevice starts from the device numbers and has
        // to restore the program's.
        std::int32_t x = c.programX, y = c.programY;
        ASSERT_TRUE(l.toDevice(x, y, c.toMix)) << c.programX;
        EXPECT_EQ(x, c.deviceX);
        EXPECT_EQ(y, c.deviceY);
        ASSERT_TRUE(l.fromDevice(x, y, c.toMix)) << c.deviceX;
        EXPECT_EQ(x, c.programX);
        EXPECT_EQ(y, c.programY);
    }
}

TEST(KmdpSplitLayout, RefusesWhatItDoesNotKnow)
{
    ZNSplitLayout l = layout(false);
    std::int32_t x = 30, y = 1;
    // Input values alone are enough for an input address but not for one that also names a mix.
    EXPECT_FALSE(l.toDevice(x, y, true)) << "mix layout unknown";
    EXPECT_TRUE(l.toDevice(x, y, false));
    EXPECT_FALSE(ZNSplitLayout().toDevice(x, y, false)) << "input layout unknown";
    // Only halves 0 and 1 exist; other indexes are refused and store nothing.
    EXPECT_FALSE(l.set(ZNSplitLayout::MixCount, 2, 5));
    EXPECT_FALSE(l.set(ZNSplitLayout::MixCount, -1, 5));
    // 0x33 has four bits set, matching the four input values stored by layout(false).
    EXPECT_EQ(l.status(), 0x33u);
    // Input 30 would map to 0x7FFFFFFF + 6, which does not fit in 32 signed bits. The call must
    // refuse and leave x as it was; x is set again first because the successful conversion above
    // changed it.
    l.set(ZNSplitLayout::InputStart, 1, 0x7FFFFFFF);
    x = 30;
    EXPECT_FALSE(l.toDevice(x, y, false)) << "overflow";
    EXPECT_EQ(x, 30);
}

// Passes one console line through the real parser into the device with no connection involved. The
// ASSERT leaves only this helper, so the calling test carries on after a line that fails to parse.
void feed(ZNDevice& device, const std::string& line)
{
    DAZParser parser;
    ASSERT_TRUE(parser.analyse(line.c_str())) << line;
    device.receiveValue(parser);
}

// Channel numbers are translated at the edge of the device: the program works with 30 in both
// directions while the console's lines say 38. Inputs and mixes get the same replies here, starts
// 0 and 32 with 24 channels each, so the second half is shifted by 32 - 24 = 8.
TEST(KmdpSplitLayout, ConsoleInSplitModeRenumbersRequestsAndReports)
{
    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<ZNDevice>(&delegate, 0x7F000001, 1, "ZN7", "ZN7", 0, false);
    feed(*device, "OK gett MIXER:Setup/Unit/Split/On 0 0 \"ON\"");
    EXPECT_TRUE(device->splitModeOn());
    const char* replies[] = {"StartCh 0 0 \"0\"", "Num 0 0 \"24\"", "StartCh 1 0 \"32\"", "Num 1 0 \"24\""};
    for (const char* r : replies) {
        feed(*device, std::string("OK gett MIXER:Setup/Unit/Split/InCh/") + r);
        feed(*device, std::string("OK gett MIXER:Setup/Unit/Split/Mix/") + r);
    }
    feed(*device, "OK gett MIXER:Setup/Unit/Split/Mix/StartCh 2 0 \"99\""); // no third half
    feed(*device, "OK gett MIXER:Setup/Unit/Split/Mix/Num 1 0 \"x1\""); // not a number
    // Still complete: the two bad replies before this neither overwrite nor remove what is already
    // known.
    EXPECT_TRUE(device->splitLayout().complete());
    EXPECT_TRUE(device->hasModelOption());

    std::string command;
    ASSERT_TRUE(device->makeCommand(DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level 30 0", "10", command));
    EXPECT_EQ(command, "set MIXER:Current/InCh/Fader/Level 38 0 10\n");
    ASSERT_TRUE(device->makeCommand(DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level 5 0", "10", command));
    EXPECT_EQ(command, "set MIXER:Current/InCh/Fader/Level 5 0 10\n");
    // An address whose channel is not a number cannot be renumbered, so no command is made.
    EXPECT_FALSE(device->makeCommand(DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level x 0", "1", command));
    ASSERT_TRUE(device->makeCommand(ZNDevice::SplitLayoutQuery, ZNDevice::kSplitLayoutTag, "", command));
    // rfind with position 0 tests for a prefix; the rest of the command is left unchecked.
    EXPECT_EQ(command.rfind("gett MIXER:Setup/Unit/Split/InCh/StartCh 0 0\n", 0), 0u);
    EXPECT_FALSE(device->makeCommand(ZNDevice::SplitLayoutQuery, "@Other:", "", command));

    feed(*device, "NOTIFY set MIXER:Current/InCh/Fader/Level 38 0 -100 \"-1.00\"");
    feed(*device, "NOTIFY set MIXER:Current/InCh/Fader/Level 5 0 7 \"x\"");
    // A time-out of zero allows no waiting, so the report must already have been recorded when
    // feed returned.
    Record found{};
    EXPECT_TRUE(delegate.waitFor([](const Record& r) { return r.address == "MIXER:Current/InCh/Fader/Level 30 0"; },
                                 0ms, &found));
    EXPECT_EQ(found.value, -100);
    EXPECT_TRUE(delegate.waitFor([](const Record& r) { return r.address == "MIXER:Current/InCh/Fader/Level 5 0"; },
                                 0ms));
}

// ---- transport ----------------------------------------------------------

Platform::Socket boundUdp(const std::string& address, std::uint16_t port)
{
    Platform::Socket socket = Platform::Socket::openUdp();
    // Uses EXPECT because gtest's fatal assertions cannot be used in a function that returns a
    // value. Port 0 lets the system pick a free port.
    EXPECT_TRUE(socket.bind(*Platform::SocketAddress::fromText(address, port))) << address << ":" << port;
    return socket;
}

TEST(KmdpTransport, BindsTheFirstFreePort)
{
    const std::string local = randomLoopbackAddress();
    // Both sockets must stay open until the end of the test, since they are what occupies the
    // first two ports and pushes the transport on to kFirstPort + 2.
    Platform::Socket first = boundUdp(local, KMDPCommunication::kFirstPort);
    Platform::Socket second = boundUdp(local, KMDPCommunication::kFirstPort + 1);
    RecordingReceiver receiver;
    KMDPCommunication transport(&receiver);
    // Mind the byte order: initialize takes the address in host order, buildConnection in network
    // order, hence the htonl.
    transport.initialize(hostOrderAddress(local));
    ASSERT_GE(transport.buildConnection(0, htonl(hostOrderAddress(local))), 0);
    EXPECT_EQ(transport.getPort(), KMDPCommunication::kFirstPort + 2);
}

TEST(KmdpTransport, AcceptsDatagramsOnlyFromTheDevice)
{
    const std::string local = randomLoopbackAddress();
    const std::string deviceAddress = randomLoopbackAddress();
    const std::string stranger = randomLoopbackAddress();
    RecordingReceiver receiver;
    KMDPCommunication transport(&receiver);
    transport.initialize(hostOrderAddress(deviceAddress));
    ASSERT_GE(transport.buildConnection(0, htonl(hostOrderAddress(local))), 0);
    transport.runThread();
    // The port is known only after buildConnection, which takes the first one free.
    const auto to = *Platform::SocketAddress::fromText(local, transport.getPort());
    // The stranger sends first. Once the device's datagram has been seen, the earlier one has had
    // its turn too, so comparing the whole list shows that it was dropped and is not merely late.
    boundUdp(stranger, 0).sendTo(to, "from stranger", 13);
    boundUdp(deviceAddress, 0).sendTo(to, "from device", 11);
    EXPECT_TRUE(receiver.waitFor("from device", 5s));
    EXPECT_EQ(receiver.datagrams(), std::vector<std::string>{"from device"});
}

// ---- end to end with the simulator ---------------------------------------

TEST(KmdpStream, SimulatedMetersReachTheDelegate)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.productName = "ZN5";
    options.meters = true;
    options.meterInterval = 20ms;
    // Four values cover positions 0 to 3, and the key used below asks for position 2.
    options.meterValueCount = 4;
    const std::string local = randomLoopbackAddress();
    options.meterHost = local;
    devsim::DeviceSimulator simulator(options);
    ASSERT_TRUE(simulator.start()) << simulator.lastError();

    RecordingDeviceDelegate delegate;
    const auto device = std::make_unique<ZNDevice>(&delegate, hostOrderAddress(options.address), 9, "ZN5", "ZN5",
                                                   htonl(hostOrderAddress(local)), false);
    ASSERT_TRUE(device->initialize());
    device->start();
    // Meter requests wait until the opening exchange is over.
    ASSERT_TRUE(delegate.waitFor([](const Record& r) { return r.kind == ReceiveData::Connected; }, 5s));

    const std::string key = "MIXER:Meter/{action} 0 3 2";
    device->sendRequest(DAZDevice::GetParameter, "@SCPMTR:" + key, "");
    device->sendRequest(DAZDevice::RefreshMeters, "", "");
    // The key's {action} is replaced by start. Its last number is left out, since it only picks an
    // element on this side, and the line ends with the port on which the device listens for meter
    // data.
    EXPECT_TRUE(
        simulator.waitForLine("event MIXER:Meter/start 0 3 50 100000 " + std::to_string(device->meterPort()), 5s));
    Record meter{};
    ASSERT_TRUE(delegate.waitFor([&](const Record& r) { return r.address == "@SCPMTR:" + key; }, 5s, &meter));
    EXPECT_EQ(meter.kind, ReceiveData::ValueStream);
    EXPECT_GE(meter.value, 21);
    EXPECT_LE(meter.value, 217);
    // The other positions of meter 3 have no key, so they must not show up as records.
    for (const Record& r : delegate.records())
        EXPECT_TRUE(r.kind != ReceiveData::ValueStream || r.address == "@SCPMTR:" + key) << r.address;
}

// ---- datagrams that are not meter data ----------------------------------

// What a host could send to the meter port from the device's own address
// besides meter data: lines that would complete the opening exchange, value
// reports, and scraps of the KMDP mark.
const char* const strayDatagrams[] = {
    "OK scpmode valuetype raw\n",
    "OK devstatus runmode normal\n",
    "OK devinfo productname \"ZN5\"\n",
    "NOTIFY set MIXER:Current/InCh/Fader/Level 0 0 -1000 \"-10.00\"\n",
    "NOTIFY sscurrent_ex MIXER:Lib/Scene 3\n",
    "KMD",
    "KMDQ\n",
    "\n",
};

// Runs a real device against a scripted peer so that a test decides how far the opening exchange
// gets. The two helpers then send datagrams to the meter port from the peer's own address, which
// the transport's check of the sender lets through; what happens to them depends only on their
// content and the state of the connection.
class KmdpStrayDatagrams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_device = std::make_unique<ZNDevice>(&m_delegate, m_peer.hostAddress(), 9, "ZN5", "ZN5",
                                              htonl(hostOrderAddress(m_local)), false);
        // Long enough for a loopback peer that answers, short enough that
        // one that does not is not waited for long.
        TRLN_Communications::ProtocolTimeouts timeouts;
        timeouts.opening = 1500ms;
        m_device->setProtocolTimeouts(timeouts);
        ASSERT_TRUE(m_device->initialize());
        // The peer accepts after initialize and before start, so the connection stands when the
        // device begins its exchange.
        ASSERT_TRUE(m_peer.accept());
        m_device->start();
        // A meter whose element 2 of meter 3 reports under this key.
        m_device->sendRequest(DAZDevice::GetParameter, "@SCPMTR:" + kMeterKey, "");
    }

    void sendFromTheDevice(const std::string& datagram)
    {
        // Each call sends from a new port on the peer's address, so acceptance must rest on the
        // address and not on the sender's port.
        const auto to = *Platform::SocketAddress::fromText(m_local, m_device->meterPort());
        boundUdp(m_peer.address(), 0).sendTo(to, datagram.data(), datagram.size());
    }
    void sendMeters()
    {
        // Element 2 holds 50 and is the one with a registered key. It lies within 21 to 217, so
        // the clamp leaves it unchanged.
        const Bytes meters = concat({header(), item(8, 0x030000, 3, false, {30, 40, 50})});
        sendFromTheDevice(std::string(meters.begin(), meters.end()));
    }
    void sendStrayDatagrams()
    {
        for (const char* datagram : strayDatagrams)
            sendFromTheDevice(datagram);
    }

    // Declaration order matters: m_device comes last and is therefore destroyed first, while the
    // delegate it points to still exists.
    const std::string kMeterKey = "MIXER:Meter/{action} 0 3 2";
    const std::string m_local = randomLoopbackAddress();
    DazPeer m_peer;
    RecordingDeviceDelegate m_delegate;
    std::unique_ptr<ZNDevice> m_device;
};

TEST_F(KmdpStrayDatagrams, NeverTakePartInTheOpeningExchange)
{
    // One of the stray datagrams is the very reply held back here. Were it accepted as part of the
    // exchange, the device would report Connected instead of running into the 1500 ms limit.
    m_peer.answerOpening(4, "ZN5"); // no reply to "scpmode valuetype"
    sendStrayDatagrams();
    ASSERT_TRUE(m_delegate.waitForKind(ReceiveData::Disconnected, 8s)) << "the opening time-out";
    // Checked after the disconnect, when the exchange is over, so a zero covers the whole attempt.
    EXPECT_EQ(m_delegate.count(ReceiveData::Connected), 0);
    EXPECT_EQ(m_delegate.count(ReceiveData::SetGetReply), 0);
    EXPECT_EQ(m_delegate.count(ReceiveData::SceneReport), 0);
}

TEST_F(KmdpStrayDatagrams, AreReadAsLinesOnlyWhileConnectedAndNothingIsReportedAfterTheLoss)
{
    m_peer.answerOpening(-1, "ZN5");
    ASSERT_TRUE(m_delegate.waitForKind(ReceiveData::Connected, 5s));
    sendStrayDatagrams();
    sendMeters();
    // The value report among the strays is taken as a line once connected, with its raw value of
    // -1000.
    EXPECT_TRUE(m_delegate.waitFor([](const Record& r) { return r.kind == ReceiveData::SetGetReply && r.value == -1000; },
                                   5s));
    EXPECT_TRUE(m_delegate.waitFor([&](const Record& r) { return r.address == "@SCPMTR:" + kMeterKey && r.value == 50; },
                                   5s));
    // The strays also repeat replies from the opening exchange; these must not announce the
    // connection a second time.
    EXPECT_EQ(m_delegate.count(ReceiveData::Connected), 1);

    m_peer.closeConnection();
    ASSERT_TRUE(m_delegate.waitForKind(ReceiveData::Disconnected, 5s));
    // Counted only after Disconnected has been recorded, so that record is part of the baseline
    // and one more of whatever kind would fail the test.
    const std::size_t reported = m_delegate.records().size();
    sendMeters();
    sendStrayDatagrams();
    // Absence can only be shown by waiting, so a passing run spends the full 500 ms here.
    EXPECT_FALSE(m_delegate.waitFor([&](const std::vector<Record>& records) { return records.size() > reported; },
                                    500ms))
        << "the meter port of a lost device reports nothing";
}

} // namespace
