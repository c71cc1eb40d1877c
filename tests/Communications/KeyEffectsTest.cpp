// Every read of every key of every device class the factory builds sends
// nothing but questions. Each class is connected to a simulated device of
// its protocol on its own loopback address; every key its family's request
// table lists (for open-ended keys, one of each form) is read with every
// read kind, with no value and with values that would act if they were
// sent. What reaches the device is judged by the protocol's own words, not
// by the tables under test.

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/DAZ/DAZKeyTable.h"
#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/Device/KeyEffect.h"
#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KNC/KNCTable.h"
#include "Controller/Communications/KXC/KXCTable.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/QRV/QRVTable.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/VOV/VOVCommandTable.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "Controller/Communications/ZK/ZKKeyTable.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/RecordingDeviceDelegate.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/HttpSimulator.h"
#include "tools/devsim/KxcReceiverResponder.h"
#include "tools/devsim/PlayerCard.h"
#include "tools/devsim/VovSimulator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::Device;
using TRLN_Communications::DeviceFactory;
using TRLN_Communications::KeyEffect;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::TableKey;

// The request kinds the controller reads with: a value (1), the meters
// stopped and started (2, 3), the current preset and scene (7, 8, 9), a
// page of a list (11), the contact book and the recent calls (61, 62).
const std::vector<int> kReadKinds = {1, 2, 3, 7, 8, 9, 11, 61, 62};

// No value, and values that would operate a device if a read sent them:
// targets of a receiver's setting and of another host, a transport
// operation, a call action, a crosspoint.
const std::vector<std::string> kReadValues = {
    "",
    "1",
    "stop",
    "main/setPower?power=standby",
    "/KorvanExtendedControl/v1/main/setPower?power=standby",
    "/KorvanExtendedControl/v1/netusb/setPlayback?playback=stop",
    "http://127.0.0.99/x",
    "operation=play",
    "event zk:callaction \"hangup=sip1\"",
    "@SSW,1,1",
};

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

std::string firstWord(const std::string& line)
{
    return line.substr(0, line.find(' '));
}

// A line of the DAZ protocol that asks: the bare keep-alive, a get, a
// device question, a meter start, a current-scene question, or an event
// whose name (after its area, "zk:" or "QRV:") is a get.
bool dazLineAsks(const std::string& line)
{
    static const std::vector<std::string> questions = {"get",       "gett",     "devstatus",    "devinfo",
                                                       "sscurrent", "mtrstart", "sscurrent_ex", "sscurrentt_ex"};
    if (line.empty() || std::find(questions.begin(), questions.end(), firstWord(line)) != questions.end())
        return true;
    if (!startsWith(line, "event "))
        return false;
    const std::string name = firstWord(line.substr(6));
    const std::size_t area = name.find(':');
    const std::string function = area == std::string::npos ? name : name.substr(area + 1);
    return startsWith(function, "get") || startsWith(function, "AudioPlayerGet");
}

// A switcher line that asks: a "@G..." command.
bool vovLineAsks(const std::string& line)
{
    return startsWith(line, "@G");
}

// A receiver request that asks: a GET of a "get..." function of the
// receiver's interface, or of the album art the receiver itself named.
bool kxcRequestAsks(const std::string& line)
{
    if (!startsWith(line, "GET "))
        return false;
    const std::string target = line.substr(4);
    if (target == devsim::KxcReceiverResponder::kAlbumArtPath)
        return true;
    const std::string base = "/KorvanExtendedControl/v1/";
    const std::string path = target.substr(0, target.find('?'));
    return startsWith(path, base) && startsWith(path.substr(path.rfind('/') + 1), "get");
}

// A posted document that asks the receiver (cmd="GET").
bool kncRequestAsks(const std::string& line)
{
    return startsWith(line, "POST ") && line.find(R"(cmd="GET")") != std::string::npos;
}

// A simulated device of one protocol: started on its own loopback address,
// with what it received.
struct Peer
{
    std::string address;
    std::function<std::vector<std::string>()> received;
    std::shared_ptr<void> simulator;
};

Peer dazPeer(const char* model, devsim::SimulatorProtocol protocol, bool cardPlayer, bool engineCard)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.productName = model;
    options.protocol = protocol;
    if (cardPlayer)
        options.card = devsim::PlayerCard::sample(engineCard ? devsim::PlayerCard::Player::Zgn
                                                             : devsim::PlayerCard::Player::Qrv);
    auto simulator = std::make_shared<devsim::DeviceSimulator>(options);
    EXPECT_TRUE(simulator->start()) << simulator->lastError();
    return {options.address, [simulator] { return simulator->receivedLines(); }, simulator};
}

Peer vovPeer(const char* model)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.productName = model;
    options.protocol = devsim::SimulatorProtocol::Vov;
    options.port = TRLN_Communications::VOVDevice::kPort;
    auto simulator = std::make_shared<devsim::VovSimulator>(options);
    EXPECT_TRUE(simulator->start()) << simulator->lastError();
    return {options.address, [simulator] { return simulator->receivedLines(); }, simulator};
}

Peer httpPeer(const char* model, devsim::SimulatorProtocol protocol, std::uint16_t port)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.productName = model;
    options.protocol = protocol;
    options.port = port;
    auto simulator = std::make_shared<devsim::HttpSimulator>(options);
    EXPECT_TRUE(simulator->start()) << simulator->lastError();
    return {options.address, [simulator] { return simulator->receivedLines(); }, simulator};
}

// The request that closes the requests of one key: a set that goes out as
// a line no read makes, and how to know that line.
struct Marker
{
    int kind;
    std::string address;
    std::string value;
    std::function<bool(const std::string&)> isIt;
};

// How one device class is connected, read and judged.
struct ClassRow
{
    const char* name;
    const char* model;
    std::function<Peer()> peer;
    // The keys its family's request table lists.
    std::function<std::vector<TableKey>()> keys;
    bool (*asks)(const std::string& line);
    // The marker after the key with this index; `key` is the key read
    // before it.
    std::function<Marker(int index, const std::string& key)> marker;
};

std::vector<TableKey> joined(std::vector<TableKey> first, const std::vector<TableKey>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The keys of a card player: the player's table, the keys of its records
// and the device's parameters.
std::vector<TableKey> cardPlayerKeys(std::vector<TableKey> table)
{
    using TRLN_Communications::CardPlayer;
    for (const char* state : {CardPlayer::playInfoKey, CardPlayer::listInfoKey, CardPlayer::transportStateKey})
        table.push_back({state, KeyEffect::Query});
    return joined(std::move(table), TRLN_Communications::DAZKeyTable::keys());
}

// The switcher's table lists commands; each is read alone and with fields.
std::vector<TableKey> switcherKeys()
{
    std::vector<TableKey> keys;
    for (const TableKey& command : TRLN_Communications::VOVCommandTable::keys()) {
        keys.push_back(command);
        keys.push_back({command.key + ",1,1", command.effect});
    }
    return keys;
}

Marker dazMarker(int index, const std::string&)
{
    const std::string value = std::to_string(1000 + index);
    return {0, "ZK:Marker 0 0", value,
            [line = "set ZK:Marker 0 0 " + value](const std::string& got) { return got == line; }};
}

Marker vovMarker(int index, const std::string&)
{
    const std::string value = std::to_string(1000 + index);
    return {0, "@SFZ,1", value, [line = "@SFZ,1," + value](const std::string& got) { return got == line; }};
}

Marker kxcMarker(int index, const std::string&)
{
    const std::string value = "mark" + std::to_string(index);
    return {0, "@KXCMainInput:", value,
            [line = "GET /KorvanExtendedControl/v1/main/setInput?input=" + value](const std::string& got) {
                return got == line;
            }};
}

// A KNC body is fixed by its key: the marker presses a key other than the
// one just read, so a press that read sent is never taken for it.
Marker kncMarker(int, const std::string& key)
{
    const std::string marker = key == "@KNCBdEnter:" ? "@KNCBdHome:" : "@KNCBdEnter:";
    const std::string body = TRLN_Communications::KNCTable::instance().requestBody(marker);
    return {0, marker, "", [body](const std::string& got) {
                return startsWith(got, "POST ") && got.size() >= body.size()
                       && got.compare(got.size() - body.size(), body.size(), body) == 0;
            }};
}

Peer plainDaz(const char* model)
{
    return dazPeer(model, devsim::SimulatorProtocol::Daz, false, false);
}

const std::map<int, ClassRow>& classRows()
{
    using TRLN_Communications::DAZKeyTable;
    using P = devsim::SimulatorProtocol;
    auto daz = [](const char* name, const char* model) {
        return ClassRow{name, model, [model] { return plainDaz(model); }, DAZKeyTable::keys, dazLineAsks, dazMarker};
    };
    static const std::map<int, ClassRow> rows = {
        {DeviceFactory::DAZ, daz("DAZ", "DZM-16")},
        {DeviceFactory::XUQ, daz("XUQ", "DZM-16")},
        {DeviceFactory::JWJV, daz("JWJV", "DZM-16")},
        {DeviceFactory::ZUB, daz("ZUB", "DZM-16")},
        {DeviceFactory::ZH, daz("ZH", "DZM-16")},
        {DeviceFactory::JVT, daz("JVT", "DZM-16")},
        {DeviceFactory::JHX, daz("JHX", "DZM-16")},
        {DeviceFactory::JANTEA, daz("Jantea", "DZM-16")},
        {DeviceFactory::ZN, daz("ZN", "ZN5")},
        {DeviceFactory::ZKWAP, daz("ZKWAP", "ZK-AP8")},
        {DeviceFactory::QRV,
         {"QRV", "QMX-8", [] { return dazPeer("QMX-8", P::Daz, true, false); },
          [] { return cardPlayerKeys(TRLN_Communications::QRVTable::keys()); }, dazLineAsks, dazMarker}},
        {DeviceFactory::QJW,
         {"QJW", "QMX-64", [] { return dazPeer("QMX-64", P::Daz, true, false); },
          [] { return cardPlayerKeys(TRLN_Communications::QRVTable::keys()); }, dazLineAsks, dazMarker}},
        {DeviceFactory::ZGN,
         {"ZGN", "ZGM-1", [] { return dazPeer("ZGM-1", P::Daz, true, true); }, [] { return cardPlayerKeys({}); },
          dazLineAsks, dazMarker}},
        {DeviceFactory::ZK,
         {"ZK", "ZKC-1", [] { return dazPeer("ZKC-1", P::Zk, false, false); }, TRLN_Communications::ZKKeyTable::keys,
          dazLineAsks, dazMarker}},
        {DeviceFactory::VOV,
         {"VOV", "VVS-84", [] { return vovPeer("VVS-84"); }, switcherKeys, vovLineAsks, vovMarker}},
        {DeviceFactory::IDKS,
         {"IDKS", "IDS-82", [] { return vovPeer("IDS-82"); }, switcherKeys, vovLineAsks, vovMarker}},
        {DeviceFactory::KXC,
         {"KXC", "KXR-5", [] { return httpPeer("KXR-5", P::Kxc, DeviceFactory::kxcPort()); },
          [] { return TRLN_Communications::KXCTable::instance().keys(); }, kxcRequestAsks, kxcMarker}},
        {DeviceFactory::KNC,
         {"KNC", "KNR-3",
          [] { return httpPeer("KNR-3", P::Knc, TRLN_Communications::KNCDevice::kPort); },
          [] { return TRLN_Communications::KNCTable::instance().keys(); }, kncRequestAsks, kncMarker}},
    };
    return rows;
}

// Waits (at most ten seconds) for the first line after `after` that the
// marker knows; its index, or none.
std::optional<std::size_t> waitForMarker(const Peer& peer, const Marker& marker, std::size_t after,
                                         std::vector<std::string>& lines)
{
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    for (;;) {
        lines = peer.received();
        for (std::size_t i = after; i < lines.size(); ++i) {
            if (marker.isIt(lines[i]))
                return i;
        }
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(2ms);
    }
}

class ReadsOfEveryKey : public ::testing::TestWithParam<DeviceFactory::Family>
{
};

TEST_P(ReadsOfEveryKey, SendNothingButQuestions)
{
    const auto row = classRows().find(GetParam());
    ASSERT_NE(row, classRows().end()) << "family " << int(GetParam()) << " of the factory has no row here";
    const ClassRow& c = row->second;
    const Peer peer = c.peer();
    RecordingDeviceDelegate delegate;
    DeviceFactory::Parameters parameters;
    parameters.delegate = &delegate;
    parameters.ipAddress = hostOrderAddress(peer.address);
    parameters.deviceId = 0x10002u;
    parameters.modelName = parameters.checkModelName = c.model;
    parameters.localAddress = htonl(hostOrderAddress(randomLoopbackAddress()));
    const std::unique_ptr<Device> device = DeviceFactory::createDevice(GetParam(), parameters);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->initialize());
    device->start();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 10s)) << c.name << " never connected";

    // What the opening sent comes before the first marker.
    std::vector<std::string> lines;
    Marker opened = c.marker(0, std::string());
    device->sendRequest(opened.kind, opened.address, opened.value);
    std::optional<std::size_t> last = waitForMarker(peer, opened, 0, lines);
    ASSERT_TRUE(last) << c.name << ": the first marker never came";

    const std::vector<TableKey> keys = c.keys();
    ASSERT_FALSE(keys.empty());
    int index = 1;
    std::size_t questions = 0;
    for (const TableKey& key : keys) {
        for (const int kind : kReadKinds) {
            for (const std::string& value : kReadValues)
                device->sendRequest(kind, key.key, value);
        }
        const Marker marker = c.marker(index++, key.key);
        device->sendRequest(marker.kind, marker.address, marker.value);
        const std::optional<std::size_t> next = waitForMarker(peer, marker, *last + 1, lines);
        ASSERT_TRUE(next) << c.name << ": the marker after reading " << key.key << " never came";
        for (std::size_t i = *last + 1; i < *next; ++i) {
            EXPECT_TRUE(c.asks(lines[i])) << c.name << ": reading " << key.key << " sent: " << lines[i];
            questions += c.asks(lines[i]);
        }
        last = next;
    }
    // Some read of the family asks (a parameter, a query of the table): the
    // peer sees what reads send.
    EXPECT_GT(questions, 0u) << c.name << ": no read reached the device";
    EXPECT_FALSE(delegate.waitForKind(ReceiveData::Disconnected, 0ms)) << c.name << " was lost while read";
}

INSTANTIATE_TEST_SUITE_P(FactoryFamilies, ReadsOfEveryKey, ::testing::ValuesIn(DeviceFactory::families()),
                         [](const ::testing::TestParamInfo<DeviceFactory::Family>& info) {
                             const auto row = classRows().find(info.param);
                             return row != classRows().end() ? std::string(row->second.name)
                                                             : "Family" + std::to_string(int(info.param));
                         });

// The registry names exactly the families the factory builds a class for.
TEST(ReadsOfEveryKeyRegistry, NamesEveryFamilyTheFactoryBuilds)
{
    const std::vector<DeviceFactory::Family>& families = DeviceFactory::families();
    DeviceFactory::Parameters parameters;
    parameters.modelName = parameters.checkModelName = "M";
    for (int code = -1; code < 64; ++code) {
        const bool listed = std::find(families.begin(), families.end(), code) != families.end();
        EXPECT_EQ(DeviceFactory::createDevice(code, parameters) != nullptr, listed) << "family " << code;
    }
}

} // namespace
