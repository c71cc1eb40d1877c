// What every key of every device class the factory builds does, on the
// wire. Each class is connected to a simulated device of its protocol on its
// own loopback address; every key its family's request table lists (for
// open-ended keys, one of each form) is
//   - read with every read kind, with no value and with values that would
//     act if they were sent: nothing but questions go out;
//   - set: a query or internal key sends nothing that acts, whatever the
//     value; a value key sends its value; an action key its action. Behind
//     a stalled request, three quick sets of a value key send its last
//     value once, and three of an action key act three times.
// What reaches the device is judged by the protocol's own words, not by the
// tables under test.

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/DAZ/DAZCommunication.h"
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/DAZ/DAZKeyTable.h"
#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/Device/DeviceRequestQueue.h"
#include "Controller/Communications/Device/KeyEffect.h"
#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KNC/KNCTable.h"
#include "Controller/Communications/KXC/KXCTable.h"
#include "Controller/Communications/KXC/KxcZone.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/QRV/QRVTable.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/VOV/VOVClientCommunication.h"
#include "Controller/Communications/VOV/VOVCommandTable.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "Controller/Communications/ZK/ZKKeyTable.h"
#include "tests/Support/GatedTcpRelay.h"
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
    // A receiver of every zone the protocol names, so that each key of its
    // table names a part the receiver has: a key of a part it lacks sends
    // nothing.
    options.receiverZones = TRLN_Communications::KxcZone::kCount;
    auto simulator = std::make_shared<devsim::HttpSimulator>(options);
    EXPECT_TRUE(simulator->start()) << simulator->lastError();
    return {options.address, [simulator] { return simulator->receivedLines(); }, simulator};
}

// The request that closes the requests of one key: a set that goes out as
// a line no read or set of a key makes, and how to know that line. Markers
// of different indices never merge, however long they wait: each sets a
// parameter of its own or acts.
struct Marker
{
    int kind;
    std::string address;
    std::string value;
    std::function<bool(const std::string&)> isIt;
};

// How one device class is connected, read, set and judged.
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
    // The port the device connects to.
    std::uint16_t port;
    // Where the requests of a set wait while the device is busy: in the
    // device's own sending side (Device::submitRequest), or in the queue of
    // its transport, which sendRequest fills at once.
    bool waitsInSendingSide;
    // The keys that are set, when not every key (a command without the
    // fields its set needs sends nothing by design).
    std::function<std::vector<TableKey>()> setKeys = nullptr;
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
    const std::string address = "ZK:Marker 0 " + std::to_string(index);
    const std::string value = std::to_string(1000 + index);
    return {0, address, value,
            [line = "set " + address + " " + value](const std::string& got) { return got == line; }};
}

Marker vovMarker(int index, const std::string&)
{
    const std::string address = "@SFZ," + std::to_string(1000 + index);
    return {0, address, "0", [line = address + ",0"](const std::string& got) { return got == line; }};
}

// A toggle acts each time, so that markers never merge; the marker toggles
// a key other than the one just read or set, so that no request of that key
// is taken for it.
Marker kxcMarker(int, const std::string& key)
{
    const bool tray = key != "@KXCCdTrayToggle:";
    const std::string target = tray ? "cd/toggleTray" : "zone4/setPower?power=toggle";
    return {0, tray ? "@KXCCdTrayToggle:" : "@KXCZone4PowerToggle:", "",
            [line = "GET /KorvanExtendedControl/v1/" + target](const std::string& got) { return got == line; }};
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

// The switcher's commands with the fields a set of them needs.
std::vector<TableKey> switcherSetKeys()
{
    std::vector<TableKey> keys;
    for (const TableKey& command : TRLN_Communications::VOVCommandTable::keys())
        keys.push_back({command.key + ",1,1", command.effect});
    return keys;
}

const std::map<int, ClassRow>& classRows()
{
    using TRLN_Communications::DAZKeyTable;
    using P = devsim::SimulatorProtocol;
    constexpr std::uint16_t dazPort = TRLN_Communications::DAZCommunication::kPort;
    constexpr std::uint16_t vovPort = TRLN_Communications::VOVDevice::kPort;
    constexpr std::uint16_t kncPort = TRLN_Communications::KNCDevice::kPort;
    auto daz = [](const char* name, const char* model) {
        return ClassRow{name, model, [model] { return plainDaz(model); }, DAZKeyTable::keys, dazLineAsks, dazMarker,
                        dazPort, true};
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
          [] { return cardPlayerKeys(TRLN_Communications::QRVTable::keys()); }, dazLineAsks, dazMarker, dazPort,
          true}},
        {DeviceFactory::QJW,
         {"QJW", "QMX-64", [] { return dazPeer("QMX-64", P::Daz, true, false); },
          [] { return cardPlayerKeys(TRLN_Communications::QRVTable::keys()); }, dazLineAsks, dazMarker, dazPort,
          true}},
        {DeviceFactory::ZGN,
         {"ZGN", "ZGM-1", [] { return dazPeer("ZGM-1", P::Daz, true, true); }, [] { return cardPlayerKeys({}); },
          dazLineAsks, dazMarker, dazPort, true}},
        {DeviceFactory::ZK,
         {"ZK", "ZKC-1", [] { return dazPeer("ZKC-1", P::Zk, false, false); }, TRLN_Communications::ZKKeyTable::keys,
          dazLineAsks, dazMarker, dazPort, true}},
        {DeviceFactory::VOV,
         {"VOV", "VVS-84", [] { return vovPeer("VVS-84"); }, switcherKeys, vovLineAsks, vovMarker, vovPort, false,
          switcherSetKeys}},
        {DeviceFactory::IDKS,
         {"IDKS", "IDS-82", [] { return vovPeer("IDS-82"); }, switcherKeys, vovLineAsks, vovMarker, vovPort, false,
          switcherSetKeys}},
        {DeviceFactory::KXC,
         {"KXC", "KXR-5", [] { return httpPeer("KXR-5", P::Kxc, DeviceFactory::kxcPort()); },
          [] { return TRLN_Communications::KXCTable::instance().keys(); }, kxcRequestAsks, kxcMarker,
          DeviceFactory::kxcPort(), false}},
        {DeviceFactory::KNC,
         {"KNC", "KNR-3", [] { return httpPeer("KNR-3", P::Knc, kncPort); },
          [] { return TRLN_Communications::KNCTable::instance().keys(); }, kncRequestAsks, kncMarker, kncPort,
          false}},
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

// A device of the family for the peer at `address` (host order).
std::unique_ptr<Device> makeDevice(DeviceFactory::Family family, const ClassRow& c, std::uint32_t address,
                                   RecordingDeviceDelegate& delegate)
{
    DeviceFactory::Parameters parameters;
    parameters.delegate = &delegate;
    parameters.ipAddress = address;
    parameters.deviceId = 0x10002u;
    parameters.modelName = parameters.checkModelName = c.model;
    parameters.localAddress = htonl(hostOrderAddress(randomLoopbackAddress()));
    return DeviceFactory::createDevice(family, parameters);
}

// A device of a family connected to a simulated device of its protocol.
// Destroyed in reverse: the device stops before its peer.
struct ConnectedDevice
{
    Peer peer;
    RecordingDeviceDelegate delegate;
    std::unique_ptr<Device> device;
};

::testing::AssertionResult connect(DeviceFactory::Family family, const ClassRow& c, ConnectedDevice& connected)
{
    connected.peer = c.peer();
    connected.device = makeDevice(family, c, hostOrderAddress(connected.peer.address), connected.delegate);
    if (!connected.device)
        return ::testing::AssertionFailure() << c.name << ": the factory built nothing";
    if (!connected.device->initialize())
        return ::testing::AssertionFailure() << c.name << " did not reach its peer";
    connected.device->start();
    if (!connected.delegate.waitForKind(ReceiveData::Connected, 10s))
        return ::testing::AssertionFailure() << c.name << " never connected";
    return ::testing::AssertionSuccess();
}

std::string familyName(const ::testing::TestParamInfo<DeviceFactory::Family>& info)
{
    const auto row = classRows().find(info.param);
    return row != classRows().end() ? std::string(row->second.name) : "Family" + std::to_string(int(info.param));
}

class ReadsOfEveryKey : public ::testing::TestWithParam<DeviceFactory::Family>
{
};

TEST_P(ReadsOfEveryKey, SendNothingButQuestions)
{
    const auto row = classRows().find(GetParam());
    ASSERT_NE(row, classRows().end()) << "family " << int(GetParam()) << " of the factory has no row here";
    const ClassRow& c = row->second;
    ConnectedDevice connected;
    ASSERT_TRUE(connect(GetParam(), c, connected));
    const Peer& peer = connected.peer;
    const std::unique_ptr<Device>& device = connected.device;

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
    EXPECT_FALSE(connected.delegate.waitForKind(ReceiveData::Disconnected, 0ms)) << c.name << " was lost while read";
}

INSTANTIATE_TEST_SUITE_P(FactoryFamilies, ReadsOfEveryKey, ::testing::ValuesIn(DeviceFactory::families()),
                         familyName);

// The lines from `from` up to `to` that act, by the protocol's own words.
std::vector<std::string> actingLines(const ClassRow& c, const std::vector<std::string>& lines, std::size_t from,
                                     std::size_t to)
{
    std::vector<std::string> acting;
    for (std::size_t i = from; i < to; ++i) {
        if (!c.asks(lines[i]))
            acting.push_back(lines[i]);
    }
    return acting;
}

std::string joinedLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line.substr(0, 200);
    return text;
}

// The values of the sets of a value or an action key; a lone set sends the
// last.
const std::vector<std::string> kSetValues = {"1", "2", "3"};

class SetsOfEveryKey : public ::testing::TestWithParam<DeviceFactory::Family>
{
};

TEST_P(SetsOfEveryKey, SendWhatTheKeyDoes)
{
    const auto row = classRows().find(GetParam());
    ASSERT_NE(row, classRows().end()) << "family " << int(GetParam()) << " of the factory has no row here";
    const ClassRow& c = row->second;
    const Peer peer = c.peer();
    // The device reaches its peer through a relay that can hold what it
    // sends, so that its requests wait behind one in progress.
    GatedTcpRelay relay(peer.address, c.port);
    RecordingDeviceDelegate delegate;
    const std::unique_ptr<Device> device = makeDevice(GetParam(), c, relay.hostAddress(), delegate);
    ASSERT_NE(device, nullptr);
    // Limits that a held request does not reach while the test holds it.
    TRLN_Communications::ProtocolTimeouts timeouts;
    timeouts.opening = 10s;
    timeouts.silence = 60s;
    timeouts.send = 60s;
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    device->start();
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 10s)) << c.name << " never connected";
    // A request as the controller hands it over: to the device's sending
    // side where requests wait there, else to the transport's queue at once.
    const auto send = [&](int kind, const std::string& address, const std::string& value) {
        if (c.waitsInSendingSide)
            device->submitRequest(kind, address, value);
        else
            device->sendRequest(kind, address, value);
    };

    std::vector<std::string> lines;
    int index = 0;
    const Marker opened = c.marker(index++, std::string());
    send(opened.kind, opened.address, opened.value);
    std::optional<std::size_t> last = waitForMarker(peer, opened, 0, lines);
    ASSERT_TRUE(last) << c.name << ": the first marker never came";

    // Each key set alone: what its effect says goes out, and the effect the
    // table lists is the one the family's rule gives the key.
    struct Changing
    {
        TableKey key;
        std::vector<std::string> lone; // what one set sends
    };
    std::vector<Changing> changing;
    const std::vector<TableKey> keys = c.setKeys ? c.setKeys() : c.keys();
    ASSERT_FALSE(keys.empty());
    for (const TableKey& key : keys) {
        EXPECT_EQ(device->keyEffect(key.key), key.effect) << c.name << ": " << key.key;
        const bool changes = key.effect == KeyEffect::Value || key.effect == KeyEffect::Action;
        for (const std::string& value : changes ? std::vector<std::string>{kSetValues.back()} : kReadValues)
            send(0, key.key, value);
        const Marker marker = c.marker(index++, key.key);
        send(marker.kind, marker.address, marker.value);
        const std::optional<std::size_t> next = waitForMarker(peer, marker, *last + 1, lines);
        ASSERT_TRUE(next) << c.name << ": the marker after setting " << key.key << " never came";
        const std::vector<std::string> acting = actingLines(c, lines, *last + 1, *next);
        if (changes) {
            EXPECT_FALSE(acting.empty()) << c.name << ": setting " << key.key << " sent nothing that sets or acts";
            changing.push_back({key, acting});
        } else {
            EXPECT_TRUE(acting.empty()) << c.name << ": setting " << key.key << ", which only asks, sent:"
                                        << joinedLines(acting);
        }
        last = next;
    }

    // Three quick sets of each key that sets or acts, behind a request in
    // progress that the relay holds: a line device's sends of sets larger
    // together than the sockets take in (each a line its link takes), a
    // receiver's or switcher's exchange that awaits its answer.
    relay.hold();
    if (c.waitsInSendingSide) {
        for (int stall = 0; stall < 256; ++stall)
            send(0, "ZK:Stall 0 " + std::to_string(stall), std::string(32 * 1024, 's'));
    }
    const Marker held = c.marker(index++, std::string());
    send(held.kind, held.address, held.value);
    ASSERT_TRUE(relay.waitUntilHolding(10s)) << c.name << ": nothing was held";
    std::vector<Marker> markers;
    for (const Changing& key : changing) {
        for (const std::string& value : kSetValues)
            send(0, key.key.key, value);
        markers.push_back(c.marker(index++, key.key.key));
        send(markers.back().kind, markers.back().address, markers.back().value);
    }
    relay.open();

    last = waitForMarker(peer, held, *last + 1, lines);
    ASSERT_TRUE(last) << c.name << ": the held marker never came";
    for (std::size_t i = 0; i < changing.size(); ++i) {
        const Changing& key = changing[i];
        const std::optional<std::size_t> next = waitForMarker(peer, markers[i], *last + 1, lines);
        ASSERT_TRUE(next) << c.name << ": the marker after the sets of " << key.key.key << " never came";
        const std::vector<std::string> acting = actingLines(c, lines, *last + 1, *next);
        if (key.key.effect == KeyEffect::Value)
            EXPECT_EQ(acting, key.lone) << c.name << ": three waiting sets of the value " << key.key.key
                                        << " sent:" << joinedLines(acting);
        else
            EXPECT_EQ(acting.size(), kSetValues.size() * key.lone.size())
                << c.name << ": three waiting sets of the action " << key.key.key << " sent:" << joinedLines(acting);
        last = next;
    }
    EXPECT_FALSE(delegate.waitForKind(ReceiveData::Disconnected, 0ms)) << c.name << " was lost while set";
}

INSTANTIATE_TEST_SUITE_P(FactoryFamilies, SetsOfEveryKey, ::testing::ValuesIn(DeviceFactory::families()),
                         familyName);

// The link of each family of line devices: the longest request line it
// takes, and a set whose line is `length` bytes long (its address distinct
// for each index), which the peer answers with a record of that address.
struct LineRow
{
    std::size_t longest;
    Marker (*setOfLength)(std::size_t length, int index);
};

// "set <address> <value>" and its line end, the value of 'v's.
Marker dazSetOfLength(std::size_t length, int index)
{
    const std::string address = "ZK:Long " + std::to_string(index) + " 0";
    const std::string head = "set " + address + " ";
    const std::string value(length - head.size() - 1, 'v');
    return {0, address, value, [line = head + value](const std::string& got) { return got == line; }};
}

// A crosspoint "@SSW,<input>,1" and its CR LF, the input written with
// leading zeros, as the switcher repeats it in its answer.
Marker vovSetOfLength(std::size_t length, int index)
{
    const std::string input = std::to_string(index);
    const std::size_t zeros = length - std::string("@SSW,,1\r\n").size() - input.size();
    const std::string address = "@SSW," + std::string(zeros, '0') + input + ",1";
    return {0, address, "1", [address](const std::string& got) { return got == address; }};
}

const std::map<int, LineRow>& lineRows()
{
    static const LineRow daz{TRLN_Communications::DAZCommunication::kMaxRequestLength, dazSetOfLength};
    static const LineRow vov{TRLN_Communications::VOVClientCommunication::kMaxLineLength, vovSetOfLength};
    static const std::map<int, LineRow> rows = {
        {DeviceFactory::DAZ, daz},  {DeviceFactory::XUQ, daz},    {DeviceFactory::JWJV, daz},
        {DeviceFactory::ZUB, daz},  {DeviceFactory::ZH, daz},     {DeviceFactory::JVT, daz},
        {DeviceFactory::JHX, daz},  {DeviceFactory::JANTEA, daz}, {DeviceFactory::ZN, daz},
        {DeviceFactory::ZKWAP, daz}, {DeviceFactory::QRV, daz},   {DeviceFactory::QJW, daz},
        {DeviceFactory::ZGN, daz},  {DeviceFactory::ZK, daz},     {DeviceFactory::VOV, vov},
        {DeviceFactory::IDKS, vov},
    };
    return rows;
}

std::vector<DeviceFactory::Family> lineFamilies()
{
    std::vector<DeviceFactory::Family> families;
    for (const DeviceFactory::Family family : DeviceFactory::families()) {
        if (lineRows().count(family) != 0)
            families.push_back(family);
    }
    return families;
}

class OverlongLinesOfEveryLineFamily : public ::testing::TestWithParam<DeviceFactory::Family>
{
};

// A set whose line is as long as the family's link takes goes out, and the
// device reads the peer's answer, which repeats it. A set whose line is a
// byte longer, one of twice that, and one whose value is more than may wait
// in the device's sending side are refused before they are sent: the peer
// gets nothing of them, nothing shows them set, the device stays connected,
// and what is asked after them goes out.
TEST_P(OverlongLinesOfEveryLineFamily, AreRefusedWholeAndCostNothing)
{
    const ClassRow& c = classRows().at(GetParam());
    const LineRow& link = lineRows().at(GetParam());
    ConnectedDevice connected;
    ASSERT_TRUE(connect(GetParam(), c, connected));
    const Peer& peer = connected.peer;
    const std::unique_ptr<Device>& device = connected.device;
    RecordingDeviceDelegate& delegate = connected.delegate;
    const auto shown = [&](const std::string& address, std::chrono::milliseconds patience) {
        return delegate.waitFor([&](const RecordingDeviceDelegate::Record& r) { return r.address == address; },
                                patience);
    };

    std::vector<std::string> lines;
    const Marker longest = link.setOfLength(link.longest, 1);
    device->submitRequest(longest.kind, longest.address, longest.value);
    const std::optional<std::size_t> sent = waitForMarker(peer, longest, 0, lines);
    ASSERT_TRUE(sent) << c.name << ": the longest line never came";
    EXPECT_TRUE(shown(longest.address, 10s)) << c.name << ": its answer was not read";

    const std::vector<Marker> overlong = {
        link.setOfLength(link.longest + 1, 2),
        link.setOfLength(2 * link.longest, 3),
        {0, link.setOfLength(link.longest, 4).address,
         std::string(TRLN_Communications::DeviceRequestQueue::kMaxWaitingBytes + 1, 'v'), nullptr},
    };
    std::optional<std::size_t> last = sent;
    int index = 5;
    for (const Marker& refused : overlong) {
        const std::size_t bytes = refused.address.size() + refused.value.size();
        SCOPED_TRACE(std::string(c.name) + ": a set of " + std::to_string(bytes) + " bytes");
        device->submitRequest(refused.kind, refused.address, refused.value);
        const Marker after = c.marker(index++, std::string());
        device->submitRequest(after.kind, after.address, after.value);
        const std::optional<std::size_t> next = waitForMarker(peer, after, *last + 1, lines);
        ASSERT_TRUE(next) << "what was asked after it never came; lost: "
                          << delegate.count(ReceiveData::Disconnected);
        for (std::size_t i = *last + 1; i < *next; ++i)
            EXPECT_EQ(lines[i].find(refused.address), std::string::npos) << "sent a line of " << lines[i].size()
                                                                         << " bytes";
        last = next;
    }
    for (const Marker& refused : overlong)
        EXPECT_FALSE(shown(refused.address, 0ms)) << c.name << ": " << refused.address << " shown set";
    EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 0) << c.name << " was lost";
}

INSTANTIATE_TEST_SUITE_P(LineFamilies, OverlongLinesOfEveryLineFamily, ::testing::ValuesIn(lineFamilies()),
                         familyName);

// Every family whose devices speak a line protocol has its link's row.
TEST(OverlongLinesRegistry, NamesEveryLineFamily)
{
    DeviceFactory::Parameters parameters;
    parameters.modelName = parameters.checkModelName = "M";
    for (const DeviceFactory::Family family : DeviceFactory::families()) {
        const std::unique_ptr<Device> device = DeviceFactory::createDevice(family, parameters);
        const bool speaksLines = dynamic_cast<TRLN_Communications::DAZDevice*>(device.get()) != nullptr
                                 || dynamic_cast<TRLN_Communications::VOVDevice*>(device.get()) != nullptr;
        EXPECT_EQ(lineRows().count(family) != 0, speaksLines) << "family " << int(family);
    }
}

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
