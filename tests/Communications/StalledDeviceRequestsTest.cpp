// Requests that wait behind a device busy with an earlier one. A DAZ
// device's sending side (Device::submitRequest) while its peer, a real
// socket, has stopped reading: once the peer reads again, the last value of
// each parameter arrives, in the order the values were made, and every
// action arrives; a flood of actions beyond what may wait ends in the
// device reported lost, never in requests dropped without a word. A
// switcher's queue while its request in progress awaits the reply: the
// same; a KNC receiver's presses of a key: each is posted. And, family by
// family, which requests are values, as their keys' effects say.
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/QRV/QRVDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/VOV/IDKSDevice.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "Controller/Communications/ZK/ZKDevice.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/LoopbackTcpPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tests/Support/RecordingDeviceDelegate.h"
#include "tools/devsim/HttpSimulator.h"
#include "tools/devsim/KncReceiverResponder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace TRLN_Communications {

void PrintTo(RequestRole role, std::ostream* out)
{
    *out << (role == RequestRole::Action ? "Action" : role == RequestRole::Value ? "Value" : "Read");
}

} // namespace TRLN_Communications

namespace {

using namespace std::chrono_literals;
using namespace TRLN_Communications;

constexpr std::uint32_t kDeviceId = 0x10003u;
// Sets of this many parameters, each with a value of this size, take 8 MiB
// in all, more than the socket buffers between device and peer take in:
// once they are full, a send waits until the peer reads. Each set is a line
// the link takes (DAZCommunication::kMaxRequestLength).
constexpr int kStallSets = 256;
constexpr std::size_t kStallValueBytes = 32 * 1024;

// A device whose sending side is held up by sets to a peer that does not
// read. Its send and silence limits are long, so that the stall lasts until
// the peer reads again.
class StalledDazDevice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = std::make_unique<DAZDevice>(&delegate, peer.hostAddress(), kDeviceId, "DZM-16", "DZM-16", false);
        ProtocolTimeouts timeouts;
        timeouts.send = 60s;
        timeouts.silence = 60s;
        device->setProtocolTimeouts(timeouts);
        ASSERT_TRUE(device->initialize());
        ASSERT_TRUE(peer.accept());
        device->start();
        peer.answerOpening();
        ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));
        for (int stall = 0; stall < kStallSets; ++stall)
            device->submitRequest(DAZDevice::SetParameter, "STALL " + std::to_string(stall),
                                  std::string(kStallValueBytes, 's'));
    }

    // The commands of what the peer received after the stalling sets, each
    // a set shortened to its address and the value's leading number.
    static std::vector<std::string> commandsAfterTheStall(const std::string& received)
    {
        std::vector<std::string> commands;
        const std::size_t stall = received.rfind("set STALL ");
        if (stall == std::string::npos)
            return commands;
        std::size_t at = received.find('\n', stall) + 1;
        for (std::size_t end = received.find('\n', at); end != std::string::npos; end = received.find('\n', at)) {
            std::string line = received.substr(at, end - at);
            at = end + 1;
            if (line.empty())
                continue; // a keep-alive
            if (line.compare(0, 4, "set ") == 0)
                line = line.substr(0, line.find(':'));
            commands.push_back(line);
        }
        return commands;
    }

    DazPeer peer{4096};
    RecordingDeviceDelegate delegate;
    std::unique_ptr<DAZDevice> device;
};

TEST_F(StalledDazDevice, TheLastValueOfEachParameterAndEveryActionArriveInOrder)
{
    // 2,000 large values for four parameters, round and round, and a preset
    // recall after every hundredth value.
    const std::string padding(16 * 1024, 'v');
    std::vector<std::string> expected;
    for (int i = 0; i < 2000; ++i) {
        device->submitRequest(DAZDevice::SetParameter, "P" + std::to_string(i % 4), std::to_string(i) + ":" + padding);
        if (i >= 1996)
            expected.push_back("set P" + std::to_string(i % 4) + " " + std::to_string(i));
        if (i % 100 == 99) {
            device->submitRequest(DAZDevice::PresetRecall, std::to_string(i), "");
            expected.push_back("ssrecall " + std::to_string(i));
        }
    }
    device->submitRequest(DAZDevice::PresetRecall, "END", "");
    expected.push_back("ssrecall END");

    EXPECT_EQ(commandsAfterTheStall(peer.receiveUntil("ssrecall END\n")), expected);
    EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 0);
}

TEST_F(StalledDazDevice, AFloodOfActionsBeyondWhatMayWaitReportsTheDeviceLost)
{
    // Recalls of distinct, long addresses (each a line the link takes): far
    // more than may wait.
    const std::string padding(32 * 1024, 'r');
    for (int i = 0; i < 800; ++i)
        device->submitRequest(DAZDevice::PresetRecall, std::to_string(i) + padding, "");

    // The peer reads on (for as long as the device keeps sending), so the
    // stalled send ends; the device is then reported lost, well before its
    // send limit. (Had the sending side not begun the stalling sets yet, it
    // is reported lost at once and the connection closes.)
    std::atomic<bool> lost{false};
    std::thread reader([&] {
        while (!lost)
            peer.receiveAll(100ms, 1s);
    });
    EXPECT_TRUE(delegate.waitForKind(ReceiveData::Disconnected, 10s));
    lost = true;
    reader.join();
    EXPECT_TRUE(device->isReportedLost());
    device->terminate();
    EXPECT_EQ(delegate.count(ReceiveData::Disconnected), 1);
}

// ---------------------------------------------------------------------------
// A switcher whose request in progress awaits its reply

// One line from the peer's side of the connection, without its line end.
std::string readLine(LoopbackTcpPeer& peer)
{
    std::string line = peer.receiveUntil("\n", 64 * 1024);
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

TEST(StalledSwitcher, TheLastValueAndEveryKeyGoOutOnceTheRequestInProgressIsAnswered)
{
    LoopbackTcpPeer peer;
    RecordingDeviceDelegate delegate;
    VOVClientCommunication::Timing timing;
    timing.replyTimeout = 60s; // the identity's reply comes when the test sends it
    timing.idleLimit = 60s;
    const auto device =
        std::make_unique<VOVDevice>(&delegate, peer.hostAddress(), 8, "VS-1", "VS-1", peer.port(), timing);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    ASSERT_EQ(readLine(peer), "@GIV");

    // While the identity awaits its reply: a display mode set three times,
    // the last time to the value it had first, and a key pressed twice.
    device->sendRequest(0, "@SDS,1", "3");
    device->sendRequest(0, "@EXC,5", "");
    device->sendRequest(0, "@SDS,1", "4");
    device->sendRequest(0, "@EXC,5", "");
    device->sendRequest(0, "@SDS,1", "3");
    peer.send("@GIV,VS-1\r\n");
    ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));

    // The status poll that connecting queued comes after them.
    // (At most a few lines beyond those expected: a device that keeps
    // sending other lines ends the read.)
    std::vector<std::string> lines;
    for (std::string line = readLine(peer); !line.empty() && line != "@GSW" && lines.size() < 8;
         line = readLine(peer)) {
        lines.push_back(line);
        if (line.compare(0, 4, "@EXC") != 0)
            peer.send(line + "\r\n"); // the switcher's answer repeats the set
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"@EXC,5", "@EXC,5", "@SDS,1,3"}));
    device->terminate();
}

// ---------------------------------------------------------------------------
// A KNC receiver whose request in progress awaits its reply

// A KNC receiver that holds its answer to a power query, once asked to,
// until the test lets it go, and counts the key presses posted to it.
class HoldingKncResponder : public devsim::HttpResponder
{
public:
    Answer answer(const std::string& method, const std::string& target, const std::string& body) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (body.find("<Power>GetParam</Power>") != std::string::npos && m_holdNext) {
            m_holdNext = false;
            m_holding = true;
            m_changed.notify_all();
            // Bounded, so that a failing test cannot hang the simulator.
            m_changed.wait_for(lock, ReceiverRecordLog::kPatience, [this] { return !m_holding; });
        }
        m_presses += !m_pressedKey.empty() && body.find(m_pressedKey) != std::string::npos;
        m_changed.notify_all();
        return m_healthy.answer(method, target, body);
    }

    // The next power query is held until release().
    void holdNextPowerQuery()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holdNext = true;
    }
    bool waitUntilHolding()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, ReceiverRecordLog::kPatience, [this] { return m_holding; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_holding = false;
        m_changed.notify_all();
    }
    // Counts the posts of the key whose code the body holds.
    void countPressesOf(const std::string& code)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pressedKey = "<RC_Code>" + code + "</RC_Code>";
    }
    bool waitForPresses(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, ReceiverRecordLog::kPatience, [&] { return m_presses >= count; });
    }
    int presses() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_presses;
    }

private:
    devsim::KncReceiverResponder m_healthy;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holdNext = false;
    bool m_holding = false;
    std::string m_pressedKey;
    int m_presses = 0;
};

// Three quick presses of a key while the receiver is busy with a power
// query: each press is posted, none merged with the one before it.
TEST(StalledKncReceiver, EveryPressOfAKeyIsPostedOnceTheRequestInProgressIsAnswered)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    options.port = 0;
    options.protocol = devsim::SimulatorProtocol::Knc;
    auto owned = std::make_unique<HoldingKncResponder>();
    HoldingKncResponder& receiver = *owned;
    devsim::HttpSimulator simulator(options, std::move(owned));
    ASSERT_TRUE(simulator.start()) << simulator.lastError();
    ReceiverRecordLog log;
    const auto device =
        std::make_unique<KNCDevice>(&log, hostOrderAddress(options.address), 7, "RX-1", "RX-1", simulator.port());
    ASSERT_TRUE(device->initialize());
    device->start();
    ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));

    receiver.countPressesOf("7c82");
    receiver.holdNextPowerQuery();
    device->requestStatus();
    ASSERT_TRUE(receiver.waitUntilHolding());
    for (int press = 0; press < 3; ++press)
        device->sendRequest(13, "", ""); // the play key
    receiver.release();

    EXPECT_TRUE(receiver.waitForPresses(3)) << receiver.presses() << " of 3 presses posted";
    EXPECT_EQ(log.count(ReceiveData::Disconnected), 0);
    device->terminate();
    EXPECT_EQ(receiver.presses(), 3);
}

// ---------------------------------------------------------------------------
// Which requests are values

struct RoleCase
{
    const char* name;
    std::function<std::unique_ptr<Device>()> make;
    int kind;
    std::string address;
    RequestRole role;
    // The key the request goes out under, and the role that key's effect
    // gives it in the queue of the family's own transport; none for a
    // family whose transport keeps none.
    std::string sentKey;
    std::optional<RequestRole> queueRole;
};

void PrintTo(const RoleCase& c, std::ostream* out)
{
    *out << c.name;
}

template <class Family, class... Extra>
std::function<std::unique_ptr<Device>()> maker(Extra... extra)
{
    return [=] { return std::make_unique<Family>(nullptr, 0x7F000001u, 1u, "M", "M", extra...); };
}

class RequestRoles : public ::testing::TestWithParam<RoleCase>
{
};

// In the device's sending side and again in its transport's own queue: a
// request there that is taken for a read or a value when it acts each time
// is merged with the next one like it, and an operator's press is lost.
// Both roles come from what the family's table says the key does.
TEST_P(RequestRoles, AreValuesOnlyWhereANewerValueMakesTheRequestNeedless)
{
    const RoleCase& c = GetParam();
    const std::unique_ptr<Device> device = c.make();
    EXPECT_EQ(device->requestRole(c.kind, c.address), c.role);
    if (c.queueRole) {
        const std::optional<KeyEffect> effect = device->keyEffect(c.sentKey);
        ASSERT_TRUE(effect) << c.sentKey;
        EXPECT_EQ(queueRole(*effect), c.queueRole);
    }
}

constexpr RequestRole kValue = RequestRole::Value;
constexpr RequestRole kAction = RequestRole::Action;
constexpr RequestRole kRead = RequestRole::Read;
constexpr std::nullopt_t kNoQueue = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    Families, RequestRoles,
    ::testing::Values(
        RoleCase{"DazSet", maker<DAZDevice>(false), DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level 0 0", kValue, "", kNoQueue},
        RoleCase{"DazSetOfAMeter", maker<DAZDevice>(false), DAZDevice::SetParameter, "@SCPMTR:MIXER:Current/Meter/InCh 0 0", kAction, "", kNoQueue},
        RoleCase{"DazGet", maker<DAZDevice>(false), DAZDevice::GetParameter, "MIXER:Current/InCh/Fader/Level 0 0", kAction, "", kNoQueue},
        RoleCase{"DazRecall", maker<DAZDevice>(false), DAZDevice::PresetRecall, "@PRESET:1", kAction, "", kNoQueue},
        RoleCase{"QrvTransportBySet", maker<QRVDevice>(false), DAZDevice::SetParameter, "@SCPQRVSDTransport:", kAction, "", kNoQueue},
        RoleCase{"QrvParameter", maker<QRVDevice>(false), DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/On 0 0", kValue, "", kNoQueue},
        RoleCase{"ZkParameter", maker<ZKDevice>(false), DAZDevice::SetParameter, "ZK:Input/Level 0", kValue, "", kNoQueue},
        RoleCase{"ZkParameterNamedMute", maker<ZKDevice>(false), DAZDevice::SetParameter, "ZK:Mic/mute 0 0", kValue, "", kNoQueue},
        RoleCase{"ZkVolume", maker<ZKDevice>(false), DAZDevice::SetParameter, "zk:callvol", kValue, "", kNoQueue},
        RoleCase{"ZkVolumeEvent", maker<ZKDevice>(false), DAZDevice::SetParameter, "event zk:setcallconfig \"vol=5\"", kAction, "", kNoQueue},
        RoleCase{"ZkMuteToggles", maker<ZKDevice>(false), DAZDevice::SetParameter, "zk:callmute", kAction, "", kNoQueue},
        RoleCase{"ZkDoNotDisturbToggles", maker<ZKDevice>(false), DAZDevice::SetParameter, "zk:calldnd", kAction, "", kNoQueue},
        RoleCase{"ZkEvent", maker<ZKDevice>(false), DAZDevice::SetParameter, "zk:callanswer", kAction, "", kNoQueue},
        RoleCase{"ZkDial", maker<ZKDevice>(false), ZKDevice::Dial, "sip1", kAction, "", kNoQueue},
        RoleCase{"KxcVolume", maker<KXCDevice>(), KXCDevice::Set, "@KXCMainVolume:", kValue, "@KXCMainVolume:", kValue},
        RoleCase{"KxcInput", maker<KXCDevice>(), KXCDevice::Set, "@KXCMainInput:", kValue, "@KXCMainInput:", kValue},
        RoleCase{"KxcPowerToggle", maker<KXCDevice>(), KXCDevice::Set, "@KXCMainPowerToggle:", kAction, "@KXCMainPowerToggle:", kAction},
        RoleCase{"KxcTrayToggle", maker<KXCDevice>(), KXCDevice::Set, "@KXCCdTrayToggle:", kAction, "@KXCCdTrayToggle:", kAction},
        RoleCase{"KxcListPlayBySet", maker<KXCDevice>(), KXCDevice::Set, "@KXCNetusbListControlPlay:", kAction, "@KXCNetusbListControlPlay:", kAction},
        RoleCase{"KxcRecallBySet", maker<KXCDevice>(), KXCDevice::Set, "@KXCTunerPresetControlRecall:", kAction, "@KXCTunerPresetControlRecall:", kAction},
        RoleCase{"KxcNext", maker<KXCDevice>(), KXCDevice::Next, "@KXCMainTransportation:", kAction, "@KXCNetusbTransportationPlayback:", kAction},
        RoleCase{"KxcPlay", maker<KXCDevice>(), KXCDevice::Play, "@KXCMainTransportation:", kAction, "@KXCCdTransportationPlayback:", kAction},
        RoleCase{"KxcListSelect", maker<KXCDevice>(), KXCDevice::ListSelect, "@KXCMainListInfo:", kAction, "@KXCNetusbListControlSelect:", kAction},
        RoleCase{"KxcFavouriteRecall", maker<KXCDevice>(), KXCDevice::NetworkFavouriteRecall, "@KXCMainNetusbPreset:", kAction, "@KXCNetusbPresetControlRecall:", kAction},
        RoleCase{"KxcTuneUp", maker<KXCDevice>(), KXCDevice::TuneUp, "@KXCZone2Transportation:", kAction, "@KXCTunerTransportationFreq:", kAction},
        RoleCase{"KxcGet", maker<KXCDevice>(), KXCDevice::Get, "@KXCNetusbListInfo:", kAction, "@KXCNetusbListInfo:", kRead},
        RoleCase{"KxcListPage", maker<KXCDevice>(), KXCDevice::ListPage, "@KXCMainListInfo:", kAction, "@KXCNetusbListInfoSeek:", kRead},
        RoleCase{"KxcAlbumArt", maker<KXCDevice>(), KXCDevice::Set, "@KXCUpdateNetusbAlbumArt:", kAction, "@KXCUpdateNetusbAlbumArt:", kRead},
        RoleCase{"KncKeyBySet", maker<KNCDevice>(), 0, "@KNCBdPlay:", kAction, "@KNCBdPlay:", kAction},
        RoleCase{"KncTrayBySet", maker<KNCDevice>(), 0, "@KNCBdTrayToggle:", kAction, "@KNCBdTrayToggle:", kAction},
        RoleCase{"KncPlayKey", maker<KNCDevice>(), 13, "", kAction, "@KNCBdPlay:", kAction},
        RoleCase{"KncEnterKey", maker<KNCDevice>(), 60, "", kAction, "@KNCBdEnter:", kAction},
        RoleCase{"KncGet", maker<KNCDevice>(), 1, "@KNCBdPowerStatus:", kAction, "@KNCBdPowerStatus:", kRead},
        RoleCase{"VovDisplayMode", maker<VOVDevice>(), 0, "@SDS,1", kValue, "@SDS,1", kValue},
        RoleCase{"VovKey", maker<VOVDevice>(), 0, "@EXC,5", kAction, "@EXC,5", kAction},
        RoleCase{"VovRecall", maker<VOVDevice>(), 5, "@RCM,1", kAction, "@RCM,1", kAction},
        RoleCase{"VovRecallBySet", maker<VOVDevice>(), 0, "@RCM,1", kAction, "@RCM,1", kAction},
        RoleCase{"VovQuestionBySet", maker<VOVDevice>(), 0, "@GSW", kAction, "@GSW", kRead},
        RoleCase{"VovGet", maker<VOVDevice>(), 1, "@SDS,1", kAction, "@GDS", kRead},
        RoleCase{"IdksPictureMode", maker<IDKSDevice>(), 0, "@SPI,1", kValue, "@SPI,1", kValue},
        RoleCase{"IdksKey", maker<IDKSDevice>(), 0, "@EXC,5", kAction, "@EXC,5", kAction},
        RoleCase{"IdksGet", maker<IDKSDevice>(), 1, "@GZM", kAction, "@GZM", kRead}),
    [](const ::testing::TestParamInfo<RoleCase>& info) { return std::string(info.param.name); });

} // namespace
