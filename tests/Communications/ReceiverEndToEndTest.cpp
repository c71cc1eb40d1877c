// The receiver families against the loopback simulator: KXC (JSON over one
// persistent HTTP connection) and KNC (XML posted on fresh connections),
// their requests on the wire, and how they fail when the receiver
// misbehaves. Whether a KXC receiver is lost or live is also tried against
// an HTTP peer that answers from the protocol rather than the simulator.

#include "Controller/Communications/Http/HTTPClientCommunication.h"
#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KNC/KNCTable.h"
#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/KxcReceiverAnswers.h"
#include "tests/Support/KxcUnitResponder.h"
#include "tests/Support/LoopbackHttpPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tests/Support/StatusBreakingResponder.h"
#include "tools/devsim/HttpSimulator.h"
#include "tools/devsim/KncReceiverResponder.h"
#include "tools/devsim/KxcReceiverResponder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;
using devsim::FaultMode;
using devsim::SimulatorProtocol;

namespace {

const char* const kModel = "RX-1";
const std::string kBase = "GET /KorvanExtendedControl/v1/";

// One simulated receiver and the device connected to it.
class ReceiverRig
{
public:
    explicit ReceiverRig(SimulatorProtocol protocol, FaultMode fault = FaultMode::None,
                         std::chrono::milliseconds slowDelay = 500ms)
        : simulator_(optionsFor(protocol, fault, slowDelay))
    {
    }
    // A KXC receiver that answers as the responder does.
    explicit ReceiverRig(std::unique_ptr<devsim::HttpResponder> responder)
        : simulator_(optionsFor(SimulatorProtocol::Kxc, FaultMode::None, 500ms), std::move(responder))
    {
    }

    ~ReceiverRig() { device_.reset(); } // the device stops before the simulator

    // Starts the simulator and a device of the protocol's family; the
    // result of the device's initialize. A device that initialised starts.
    bool open()
    {
        EXPECT_TRUE(simulator_.start()) << simulator_.lastError();
        const std::uint32_t ip = hostOrderAddress(simulator_.options().address);
        if (simulator_.options().protocol == SimulatorProtocol::Knc)
            device_ = std::make_unique<KNCDevice>(&log, ip, 7, kModel, kModel, simulator_.port());
        else
            device_ = std::make_unique<KXCDevice>(&log, ip, 7, kModel, kModel, simulator_.port());
        if (!device_->initialize())
            return false;
        device_->start();
        return true;
    }

    void request(int kind, const std::string& address, const std::string& value = std::string())
    {
        device_->sendRequest(kind, address, value);
    }

    bool sawRequest(const std::string& line) { return simulator_.waitForLine(line, ReceiverRecordLog::kPatience); }

    std::string host() const
    {
        return simulator_.options().address + ":" + std::to_string(simulator_.port());
    }

    devsim::HttpSimulator& simulator() { return simulator_; }

    ReceiverRecordLog log;

private:
    static devsim::SimulatorOptions optionsFor(SimulatorProtocol protocol, FaultMode fault,
                                               std::chrono::milliseconds slowDelay)
    {
        devsim::SimulatorOptions options;
        options.address = randomLoopbackAddress();
        options.port = 0;
        options.protocol = protocol;
        options.productName = kModel;
        options.fault = fault;
        options.slowDelay = slowDelay;
        return options;
    }

    devsim::HttpSimulator simulator_;
    std::unique_ptr<Device> device_;
};

// ---------------------------------------------------------------- KXC

TEST(KxcEndToEnd, TheHandshakeDescribesTheReceiverAndReportsEveryZone)
{
    ReceiverRig rig(SimulatorProtocol::Kxc);
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));

    const auto volume = rig.log.waitForRecord<NormalReceiveData>("@KXCMainVolume:");
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->value, 509);
    EXPECT_EQ(volume->text, "80");
    const auto inputs = rig.log.waitForRecord<SjInputReceiveData>("@KXCMainInput:");
    ASSERT_TRUE(inputs);
    EXPECT_EQ(inputs->current, "net_radio");
    EXPECT_EQ(inputs->ids, (std::vector<std::string>{"cd", "tuner", "net_radio", "usb", "hdmi1"}));
    const auto play = rig.log.waitForRecord<PlayInfoReceiveData>("@KXCMainPlayInfo:");
    ASSERT_TRUE(play);
    EXPECT_EQ(play->titleText, "Song");
    EXPECT_EQ(play->subtitleText, "Artist - Album");
    const auto tuner = rig.log.waitForRecord<PlayInfoReceiveData>("@KXCZone2PlayInfo:");
    ASSERT_TRUE(tuner);
    EXPECT_EQ(tuner->playInfoTemplate, 4);
    EXPECT_EQ(tuner->titleText, "FM 87.50 MHz");

    // The image is fetched once the network player names it, and arrives
    // whole although it holds NUL bytes.
    const std::vector<char> image = devsim::KxcReceiverResponder::albumArtImage(4096);
    EXPECT_TRUE(rig.log.waitFor([&](const std::vector<ReceiverRecordLog::Entry>& entries) {
        for (const auto& entry : entries) {
            if (entry.record->address == "@KXCMainRefNetusbAlbumArt:" && entry.image.size() == image.size()
                && std::equal(image.begin(), image.end(), entry.image.begin(),
                              [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
                return true;
        }
        return false;
    }));

    // The description first; then, once the features have listed the
    // zones, each one's sound programs and status.
    const std::vector<std::string> opening = {
        kBase + "system/getDeviceInfo",      kBase + "system/getFeatures", kBase + "system/getNameText",
        kBase + "main/getSoundProgramList",  kBase + "zone2/getSoundProgramList",
        kBase + "main/getStatus",            kBase + "zone2/getStatus",
    };
    const std::vector<std::string> lines = rig.simulator().receivedLines();
    ASSERT_GE(lines.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + opening.size()), opening);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("/zone3/"), std::string::npos) << "the receiver has two zones";
        EXPECT_EQ(line.find("/zone4/"), std::string::npos) << "the receiver has two zones";
    }
    EXPECT_EQ(rig.simulator().acceptedCount(), 1u) << "one persistent connection";
}

TEST(KxcEndToEnd, ControllerRequestsBecomeEncodedReceiverCommands)
{
    ReceiverRig rig(SimulatorProtocol::Kxc);
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));
    ASSERT_TRUE(rig.log.waitForRecord<PlayInfoReceiveData>("@KXCZone2PlayInfo:"));

    rig.request(KXCDevice::Set, "@KXCMainVolume:", "1023");
    EXPECT_TRUE(rig.sawRequest(kBase + "main/setVolume?volume=161"));
    EXPECT_TRUE(rig.log.waitForRecord<NormalReceiveData>(
        "@KXCMainVolume:", [](const NormalReceiveData& r) { return r.value == 1023 && r.text == "161"; }))
        << "the set is followed by the zone's status";

    rig.request(KXCDevice::Pause, "@KXCMainTransportation:");
    EXPECT_TRUE(rig.sawRequest(kBase + "netusb/setPlayback?playback=pause"));
    EXPECT_TRUE(rig.log.waitForRecord<PlayInfoReceiveData>(
        "@KXCMainPlayInfo:", [](const PlayInfoReceiveData& r) { return r.playbackStatus == 1; }));

    rig.request(KXCDevice::ListPage, "@KXCMainListInfo:", "13");
    EXPECT_TRUE(rig.sawRequest(kBase + "netusb/getListInfo?index=8&input=net_radio&size=8"));
    const auto page = rig.log.waitForRecord<ListInfoReceiveData>(
        "@KXCMainListInfo:", [](const ListInfoReceiveData& r) { return r.startRow == 8; });
    ASSERT_TRUE(page);
    ASSERT_EQ(page->items.size(), 8u);
    EXPECT_EQ(page->items.front().text, "Station 8");
    EXPECT_EQ(page->items.front().index, 8);

    rig.request(KXCDevice::TuneUp, "@KXCZone2Transportation:");
    EXPECT_TRUE(rig.sawRequest(kBase + "tuner/setFreq?band=fm&tuning=up"));
    rig.request(KXCDevice::BandDab, "@KXCZone2Transportation:");
    EXPECT_TRUE(rig.sawRequest(kBase + "tuner/setBand?band=dab"));
    ASSERT_TRUE(rig.log.waitForRecord<PlayInfoReceiveData>(
        "@KXCZone2PlayInfo:", [](const PlayInfoReceiveData& r) { return r.titleText == "DAB DAB One"; }));
    rig.request(KXCDevice::TuneUp, "@KXCZone2Transportation:");
    EXPECT_TRUE(rig.sawRequest(kBase + "tuner/setDabService?dir=next"));

    rig.request(KXCDevice::TunerFavouriteRecallCommon + 2, "@KXCZone2TunerPreset:", "2");
    EXPECT_TRUE(rig.sawRequest(kBase + "tuner/recallPreset?num=2&zone=zone2&band=fm"));
    rig.request(KXCDevice::NetworkFavouriteRecall, "@KXCMainNetusbPreset:", "1");
    EXPECT_TRUE(rig.sawRequest(kBase + "netusb/recallPreset?num=1&zone=main"));

    rig.request(KXCDevice::Get, "@KXCCdTrayToggle:");
    rig.request(KXCDevice::Set, "@KXCZone2PowerOn:", "0");
    EXPECT_TRUE(rig.sawRequest(kBase + "zone2/setPower?power=standby"));
    EXPECT_TRUE(rig.log.waitForRecord<NormalReceiveData>(
        "@KXCZone2PowerOn:", [](const NormalReceiveData& r) { return r.value == 0 && r.text == "standby"; }));
    for (const std::string& line : rig.simulator().receivedLines())
        EXPECT_EQ(line.find("toggleTray"), std::string::npos) << "a get never toggles the tray";
    rig.request(KXCDevice::Set, "@KXCCdTrayToggle:");
    EXPECT_TRUE(rig.sawRequest(kBase + "cd/toggleTray"));

    rig.request(KXCDevice::Set, "@KXCMainInput:", "a b&c=d");
    EXPECT_TRUE(rig.sawRequest(kBase + "main/setInput?input=a%20b%26c%3dd"));
}

// A unit with the main zone alone and without a CD player, as such a unit
// answers (an error for a part it lacks).
KxcUnitResponder::Unit oneZoneWithoutCd()
{
    return KxcUnitResponder::Unit{1, {"tuner", "netusb"}};
}

// Whether a request line goes to a zone or a source the one-zone unit
// without a CD player lacks.
bool asksALackingPart(const std::string& line)
{
    for (const char* part : {"/zone2/", "/zone3/", "/zone4/", "/cd/", "zone=zone"}) {
        if (line.find(part) != std::string::npos)
            return true;
    }
    return false;
}

// The opening asks what the unit's features list and nothing more: the
// sound programs and the status of its one zone, no part it lacks.
TEST(KxcEndToEnd, TheOpeningAsksOnlyWhatTheFeaturesList)
{
    ReceiverRig rig(std::make_unique<KxcUnitResponder>(kModel, oneZoneWithoutCd()));
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));
    EXPECT_TRUE(rig.sawRequest(kBase + "main/getSoundProgramList"));
    EXPECT_TRUE(rig.sawRequest(kBase + "main/getStatus"));
    for (const std::string& line : rig.simulator().receivedLines())
        EXPECT_FALSE(asksALackingPart(line)) << line;
}

// One request of the controller for a part the unit lacks.
struct LackingPartRequest
{
    int kind;
    const char* address;
    const char* value;
};

std::ostream& operator<<(std::ostream& out, const LackingPartRequest& request)
{
    return out << request.kind << " " << request.address << " " << request.value;
}

// Sets of every kind of key (a value, an action, a query), gets, and the
// operations of a zone's players, lists and favourites, each of a zone or a
// source the unit lacks.
const LackingPartRequest lackingPartRequests[] = {
    {KXCDevice::Set, "@KXCZone2Volume:", "1023"},
    {KXCDevice::Set, "@KXCZone2PowerOn:", "1"},
    {KXCDevice::Set, "@KXCZone3Input:", "tuner"},
    {KXCDevice::Set, "@KXCZone4SoundProgram:", "stereo"},
    {KXCDevice::Set, "@KXCZone2PowerToggle:", ""},
    {KXCDevice::Set, "@KXCCdTrayToggle:", ""},
    {KXCDevice::Set, "@KXCCdTransportationPlayback:", "play"},
    {KXCDevice::Set, "@KXCCdTransportationTrackSelect:", "2"},
    {KXCDevice::Set, "@KXCZone2Status:", ""},
    {KXCDevice::Set, "@KXCZone3SoundProgramList:", ""},
    {KXCDevice::Set, "@KXCCdPlayInfo:", ""},
    {KXCDevice::Get, "@KXCZone2Volume:", ""},
    {KXCDevice::Get, "@KXCCdPlayInfo:", ""},
    {KXCDevice::Play, "@KXCZone2Transportation:", ""},
    {KXCDevice::Next, "@KXCZone2Transportation:", ""},
    {KXCDevice::Repeat, "@KXCZone2Transportation:", ""},
    {KXCDevice::BandDab, "@KXCZone2Transportation:", ""},
    {KXCDevice::TuneUp, "@KXCZone2Transportation:", ""},
    {KXCDevice::ListPage, "@KXCZone2ListInfo:", "8"},
    {KXCDevice::ListSelect, "@KXCZone2ListInfo:", "1"},
    {KXCDevice::ListPlay, "@KXCZone2ListInfo:", "1"},
    {KXCDevice::NetworkFavouriteRecall, "@KXCZone2NetusbPreset:", "1"},
    {KXCDevice::TunerFavouriteRecallCommon + 2, "@KXCZone3TunerPreset:", "2"},
};

// Every road of the controller's requests to a zone or a source the unit
// lacks sends nothing and answers that the unit has no value there; what
// the unit has is still set, and the status cycles that follow ask nothing
// of what it lacks.
TEST(KxcEndToEnd, ARequestOfAPartTheUnitLacksSendsNothingAndAnswersUnavailable)
{
    ReceiverRig rig(std::make_unique<KxcUnitResponder>(kModel, oneZoneWithoutCd()));
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));
    ASSERT_TRUE(rig.log.waitForRecord<PlayInfoReceiveData>("@KXCMainPlayInfo:"));
    const auto unavailable = [&](const std::string& key) {
        const auto entries = rig.log.entries();
        return std::count_if(entries.begin(), entries.end(), [&](const ReceiverRecordLog::Entry& entry) {
            return entry.record->kind == ReceiveData::ValueUnavailable && entry.record->address == key;
        });
    };
    const std::size_t before = rig.simulator().receivedLines().size();
    for (const LackingPartRequest& request : lackingPartRequests) {
        SCOPED_TRACE(::testing::PrintToString(request));
        const auto answered = unavailable(request.address);
        rig.request(request.kind, request.address, request.value);
        EXPECT_EQ(unavailable(request.address), answered + 1) << "answered on the asking thread";
    }
    // A set of what the unit has goes out, and a status cycle follows it.
    rig.request(KXCDevice::Set, "@KXCMainVolume:", "1023");
    const std::string set = kBase + "main/setVolume?volume=161";
    std::vector<std::string> lines;
    const bool polled = rig.simulator().waitForLines(
        [&](const std::vector<std::string>& seen) {
            lines = seen;
            const auto at = std::find(lines.begin(), lines.end(), set);
            return at != lines.end() && std::find(at, lines.end(), kBase + "netusb/getPlayInfo") != lines.end();
        },
        ReceiverRecordLog::kPatience);
    EXPECT_TRUE(polled) << "the set of the main zone, and a status cycle after it";
    for (std::size_t line = before; line < lines.size(); ++line)
        EXPECT_FALSE(asksALackingPart(lines[line])) << lines[line];
    EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 0);
}

// ---------------------------------------------------------------- KNC

TEST(KncEndToEnd, ThePowerQueryConnectsAndEveryKeyPostsOnAFreshConnection)
{
    ReceiverRig rig(SimulatorProtocol::Knc);
    ASSERT_TRUE(rig.open());
    ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));
    const auto panel = rig.log.waitForRecord<TransportReceiveData>(KNCDevice::kTransportKey);
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->transportTemplate, 5);
    EXPECT_TRUE(panel->hasPlay && panel->hasPause && panel->hasStop && panel->hasPrevious && panel->hasNext);
    EXPECT_FALSE(panel->hasRepeat || panel->hasShuffle);
    EXPECT_EQ(panel->extraFlags, (std::array<bool, 7>{false, false, false, false, false, true, true}));

    const std::string post = "POST /KorvanRemoteControl/ctrl Host=" + rig.host() + " ";
    EXPECT_TRUE(rig.sawRequest(post + KNCTable::instance().requestBody(KNCTable::kPowerStatusKey)));

    rig.request(1, KNCTable::kTrayToggleKey);
    rig.request(13, "");
    EXPECT_TRUE(rig.sawRequest(post + KNCTable::instance().requestBody("@KNCBdPlay:")));
    for (const std::string& line : rig.simulator().receivedLines())
        EXPECT_EQ(line.find("7c81"), std::string::npos) << "a get never toggles the tray";
    rig.request(0, KNCTable::kTrayToggleKey);
    EXPECT_TRUE(rig.sawRequest(post + KNCTable::instance().requestBody(KNCTable::kTrayToggleKey)));
    EXPECT_GE(rig.simulator().acceptedCount(), 4u) << "the probe, the power query and one per key";

    rig.request(1, KNCDevice::kTransportKey);
    EXPECT_EQ(rig.log.all<TransportReceiveData>(KNCDevice::kTransportKey).size(), 2u);
}

// ---------------------------------------------------------------- faults

struct FaultCase
{
    const char* name;
    SimulatorProtocol protocol;
    FaultMode fault;
    std::chrono::milliseconds slowDelay;
    bool initializes; // the connect succeeds
    bool lost;        // reported lost (otherwise connected)
};

std::ostream& operator<<(std::ostream& out, const FaultCase& test)
{
    return out << test.name;
}

long peakResidentKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

class ReceiverFault : public ::testing::TestWithParam<FaultCase>
{
};

// No crash, memory bounded whatever the receiver announces, and a receiver
// that fails is reported lost exactly once; one that is merely slow is not.
TEST_P(ReceiverFault, IsSurvivedAndReportedAsItShouldBe)
{
    const FaultCase& test = GetParam();
    const long peakBefore = peakResidentKilobytes();
    {
        ReceiverRig rig(test.protocol, test.fault, test.slowDelay);
        ASSERT_EQ(rig.open(), test.initializes);
        if (!test.initializes)
            return;
        if (test.lost) {
            ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Disconnected));
            std::this_thread::sleep_for(300ms); // room for a wrong second report
            EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 1);
            EXPECT_EQ(rig.log.count(ReceiveData::Connected), 0);
        } else {
            ASSERT_TRUE(rig.log.waitForKind(ReceiveData::Connected));
            EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 0);
        }
    }
    EXPECT_LT(peakResidentKilobytes() - peakBefore, 64 * 1024) << "peak memory grew by more than 64 MiB";
}

const FaultCase faultCases[] = {
    {"KxcSilent", SimulatorProtocol::Kxc, FaultMode::Silence, 0ms, true, true},
    {"KxcTooSlow", SimulatorProtocol::Kxc, FaultMode::Slow, 2500ms, true, true},
    {"KxcSlowButInTime", SimulatorProtocol::Kxc, FaultMode::Slow, 20ms, true, false},
    {"KxcOversizedBody", SimulatorProtocol::Kxc, FaultMode::Oversized, 0ms, true, true},
    {"KxcWrongContentLength", SimulatorProtocol::Kxc, FaultMode::WrongLength, 0ms, true, true},
    {"KxcClosedMidBody", SimulatorProtocol::Kxc, FaultMode::CloseMidBody, 0ms, true, true},
    {"KxcClosedOnAccept", SimulatorProtocol::Kxc, FaultMode::CloseOnAccept, 0ms, true, true},
    {"KxcRefused", SimulatorProtocol::Kxc, FaultMode::Refuse, 0ms, false, true},
    {"KncSilent", SimulatorProtocol::Knc, FaultMode::Silence, 0ms, true, true},
    {"KncSlowButInTime", SimulatorProtocol::Knc, FaultMode::Slow, 20ms, true, false},
    {"KncOversizedBody", SimulatorProtocol::Knc, FaultMode::Oversized, 0ms, true, true},
    {"KncWrongContentLength", SimulatorProtocol::Knc, FaultMode::WrongLength, 0ms, true, true},
    {"KncClosedMidBody", SimulatorProtocol::Knc, FaultMode::CloseMidBody, 0ms, true, true},
    {"KncRefused", SimulatorProtocol::Knc, FaultMode::Refuse, 0ms, false, true},
};

INSTANTIATE_TEST_SUITE_P(Receivers, ReceiverFault, ::testing::ValuesIn(faultCases),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// ---------------------------------------------------------------- unreadable answers

using Answer = devsim::HttpResponder::Answer;

const char* const kJsonType = "application/json";
const char* const kXmlType = "text/xml; charset=utf-8";
const std::string kXmlDeclaration = R"(<?xml version="1.0" encoding="utf-8"?>)";

// A zone status that reads, but for what the row changes. The simulated
// receiver's zones take the volumes 0 to 161 and list "net_radio" among
// their inputs.
std::string zoneStatus(const std::string& responseCode, const std::string& power, const std::string& volume,
                       const std::string& input = R"("net_radio")")
{
    return R"({"response_code":)" + responseCode + R"(,"power":)" + power + R"(,"volume":)" + volume
         + R"(,"mute":false,"input":)" + input + R"(,"sound_program":"straight"})";
}
const std::string kReadableZoneStatus = zoneStatus("0", R"("on")", "80");

// A power answer that reads, but for what the row changes.
std::string powerAnswer(const std::string& code, const std::string& power)
{
    return kXmlDeclaration + R"(<KORVAN_AV rsp="GET" RC=")" + code + R"("><Main_Zone><Power_Control><Power>)" + power
           + "</Power></Power_Control></Main_Zone></KORVAN_AV>";
}

// Responses whose framing breaks HTTP around a body that would read.
Answer garbageStatusLine()
{
    return Answer::rawBytes("garbage\r\n\r\n");
}
Answer lengthNotANumber(const std::string& type, const std::string& body)
{
    return Answer::rawBytes("HTTP/1.1 200 OK\r\nContent-Type: " + type
                            + "\r\nContent-Length: " + std::to_string(body.size()) + "x\r\n\r\n" + body);
}
Answer brokenChunk(const std::string& type, const std::string& body)
{
    return Answer::rawBytes("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"
                            + body + "\r\n0\r\n\r\n");
}
// A well-framed answer whose body is one byte over the limit.
Answer bodyOverLimit(const std::string& type, std::size_t limit)
{
    return {200, type, std::string(limit + 1, ' ')};
}

// Who plays the receiver whose status answers go bad: the device simulator,
// or a peer that answers from the protocol (KxcReceiverAnswers) and whose
// network player names a title cut in the middle of a surrogate pair, as a
// receiver that cuts its texts to a number of UTF-16 units does.
enum class Peer { Simulator, Protocol };

struct UnreadableCase
{
    const char* name;
    SimulatorProtocol protocol;
    Answer unreadable;
    Peer peer = Peer::Simulator;
};

std::ostream& operator<<(std::ostream& out, const UnreadableCase& test)
{
    return out << test.name;
}

// Status answers that do not give the receiver's state, one shape a row.
const UnreadableCase unreadableCases[] = {
    {"KxcNotJson", SimulatorProtocol::Kxc, {200, kJsonType, R"({"power":"on","volume":)"}},
    {"KxcEmptyObject", SimulatorProtocol::Kxc, {200, kJsonType, "{}"}},
    {"KxcArray", SimulatorProtocol::Kxc, {200, kJsonType, "[" + zoneStatus("0", R"("on")", "80") + "]"}},
    {"KxcVolumeNotANumber", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"("on")", R"("loud")")}},
    {"KxcPowerAnObject", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"({"state":"on"})", "80")}},
    {"KxcFieldsMissing", SimulatorProtocol::Kxc, {200, kJsonType, R"({"response_code":0,"power":"on"})"}},
    {"KxcErrorCode", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("5", R"("on")", "80")}},
    {"KxcHttpError", SimulatorProtocol::Kxc, {500, kJsonType, zoneStatus("0", R"("on")", "80")}},
    {"KxcNoBody", SimulatorProtocol::Kxc, {200, kJsonType, ""}},
    {"KxcPowerNull", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", "null", "80")}},
    {"KxcPowerTrue", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", "true", "80")}},
    {"KxcPowerANumber", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", "5", "80")}},
    {"KxcPowerNoPowerWord", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"("banana")", "80")}},
    {"KxcVolumeAText", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"("on")", R"("12")")}},
    {"KxcVolumeAboveTheRange", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"("on")", "162")}},
    {"KxcVolumeBelowTheRange", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"("on")", "-1")}},
    {"KxcInputUnknown", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"("on")", "80", R"("banana")")}},
    {"KxcInputANumber", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus("0", R"("on")", "80", "3")}},
    {"KxcErrorCodeAText", SimulatorProtocol::Kxc, {200, kJsonType, zoneStatus(R"("0")", R"("on")", "80")}},
    {"KxcBodyOverTheLimit", SimulatorProtocol::Kxc, bodyOverLimit(kJsonType, KXCDevice::kJsonBodyLimit)},
    {"KxcGarbageStatusLine", SimulatorProtocol::Kxc, garbageStatusLine()},
    {"KxcLengthNotANumber", SimulatorProtocol::Kxc, lengthNotANumber(kJsonType, kReadableZoneStatus)},
    {"KxcBrokenChunk", SimulatorProtocol::Kxc, brokenChunk(kJsonType, kReadableZoneStatus)},
    {"KncHttpError", SimulatorProtocol::Knc, {500, "text/plain", "failed"}},
    {"KncNotXml", SimulatorProtocol::Knc, {200, "text/plain", "failed"}},
    {"KncNoBody", SimulatorProtocol::Knc, {200, kXmlType, ""}},
    {"KncCutShort", SimulatorProtocol::Knc, {200, kXmlType, powerAnswer("0", "On").substr(0, 90)}},
    {"KncOtherRoot", SimulatorProtocol::Knc, {200, kXmlType, kXmlDeclaration + "<Power>On</Power>"}},
    {"KncPowerMissing",
     SimulatorProtocol::Knc,
     {200, kXmlType, kXmlDeclaration + R"(<KORVAN_AV rsp="GET" RC="0"><Main_Zone></Main_Zone></KORVAN_AV>)"}},
    {"KncPowerNotAText", SimulatorProtocol::Knc, {200, kXmlType, powerAnswer("0", "<Value>On</Value>")}},
    {"KncErrorCode", SimulatorProtocol::Knc, {200, kXmlType, powerAnswer("4", "On")}},
    {"KncPowerNoPowerWord", SimulatorProtocol::Knc, {200, kXmlType, powerAnswer("0", "Banana")}},
    {"KncBodyOverTheLimit", SimulatorProtocol::Knc,
     bodyOverLimit(kXmlType, HTTPClientCommunication::kDefaultBodyLimit)},
    {"KncGarbageStatusLine", SimulatorProtocol::Knc, garbageStatusLine()},
    {"KncLengthNotANumber", SimulatorProtocol::Knc, lengthNotANumber(kXmlType, powerAnswer("0", "On"))},
    {"KncBrokenChunk", SimulatorProtocol::Knc, brokenChunk(kXmlType, powerAnswer("0", "On"))},
};

// The KXC rows against the peer that answers from the protocol.
std::vector<UnreadableCase> protocolPeerCases()
{
    std::vector<UnreadableCase> cases;
    for (UnreadableCase test : unreadableCases) {
        test.peer = Peer::Protocol;
        if (test.protocol == SimulatorProtocol::Kxc)
            cases.push_back(test);
    }
    return cases;
}

std::vector<Answer> shapesOf(SimulatorProtocol protocol)
{
    std::vector<Answer> shapes;
    for (const UnreadableCase& test : unreadableCases) {
        if (test.protocol == protocol)
            shapes.push_back(test.unreadable);
    }
    return shapes;
}

// A receiver with StatusBreakingResponder, and connections to it.
class StatusBreakingReceiver
{
public:
    StatusBreakingReceiver(SimulatorProtocol protocol, std::vector<Answer> badShapes, Peer peer)
        : m_protocol(protocol)
    {
        devsim::SimulatorOptions options;
        options.address = randomLoopbackAddress();
        options.port = 0;
        options.protocol = protocol;
        options.productName = kModel;
        std::unique_ptr<devsim::HttpResponder> healthy;
        if (peer == Peer::Protocol) {
            auto answers = std::make_unique<KxcReceiverAnswers>();
            answers->change("netusb/getPlayInfo", {{"track", R"("Song \ud83c")"}});
            healthy = std::move(answers);
            m_zones = 3;
        } else if (protocol == SimulatorProtocol::Knc) {
            healthy = std::make_unique<devsim::KncReceiverResponder>();
        } else {
            healthy = std::make_unique<devsim::KxcReceiverResponder>(kModel, options.receiverZones,
                                                                     options.albumArtBytes);
            m_zones = static_cast<int>(options.receiverZones);
        }
        auto responder = std::make_unique<StatusBreakingResponder>(std::move(healthy), std::move(badShapes));
        responder_ = responder.get();
        if (peer == Peer::Protocol) {
            m_peer = std::make_unique<LoopbackHttpPeer>(std::move(responder));
            m_address = m_peer->hostAddress();
            m_port = m_peer->port();
            return;
        }
        m_simulator = std::make_unique<devsim::HttpSimulator>(options, std::move(responder));
        EXPECT_TRUE(m_simulator->start()) << m_simulator->lastError();
        m_address = hostOrderAddress(options.address);
        m_port = m_simulator->port();
    }
    ~StatusBreakingReceiver()
    {
        m_device.reset(); // the device stops before the receiver
    }

    // A new connection to the receiver, as the device manager makes one
    // after a loss, reporting into a fresh log.
    void connect()
    {
        m_device.reset();
        log = std::make_unique<ReceiverRecordLog>();
        if (m_protocol == SimulatorProtocol::Knc)
            m_device = std::make_unique<KNCDevice>(log.get(), m_address, 7, kModel, kModel, m_port);
        else
            m_device = std::make_unique<KXCDevice>(log.get(), m_address, 7, kModel, kModel, m_port);
        ASSERT_TRUE(m_device->initialize());
        m_device->start();
    }

    // A status poll now, rather than on the receiver's own schedule.
    void poll()
    {
        if (m_protocol == SimulatorProtocol::Knc)
            static_cast<KNCDevice&>(*m_device).requestStatus();
        else
            static_cast<KXCDevice&>(*m_device).requestStatus();
    }
    // A press of a key whose answer reads; the KXC receiver's other answers
    // come with every status cycle.
    void pressAKey()
    {
        if (m_protocol == SimulatorProtocol::Knc)
            m_device->sendRequest(13, "", "");
    }
    int limit() const
    {
        return m_protocol == SimulatorProtocol::Knc ? KNCDevice::kUnreadablePollLimit
                                                     : KXCDevice::kUnreadableReplyLimit;
    }
    // The requests that carry the state: a status per zone, or the one
    // power query.
    int stateRequests() const { return m_protocol == SimulatorProtocol::Knc ? 1 : m_zones; }

    StatusBreakingResponder* responder_ = nullptr;
    std::unique_ptr<ReceiverRecordLog> log;

private:
    const SimulatorProtocol m_protocol;
    int m_zones = 0;
    std::unique_ptr<devsim::HttpSimulator> m_simulator;
    std::unique_ptr<LoopbackHttpPeer> m_peer;
    std::uint32_t m_address = 0;
    std::uint16_t m_port = 0;
    std::unique_ptr<Device> m_device;
};

class ReceiverAnsweringUnreadably : public ::testing::TestWithParam<UnreadableCase>
{
protected:
    StatusBreakingReceiver receiver{GetParam().protocol, {GetParam().unreadable}, GetParam().peer};
};

// Connected on readable answers, the receiver's status answers stop giving
// its state while its other answers still read: within a bounded run of
// them it is reported lost, what it showed stays as it was meanwhile, and a
// new connection does not make it live while they last; once its status
// answers read again, a new connection is live.
TEST_P(ReceiverAnsweringUnreadably, IsLostWithinABoundedRunAndLiveAgainOnceItsAnswersRead)
{
    const int limit = receiver.limit();
    receiver.connect();
    ASSERT_TRUE(receiver.log->waitForKind(ReceiveData::Connected));
    std::shared_ptr<const NormalReceiveData> volume;
    if (GetParam().protocol == SimulatorProtocol::Kxc) {
        volume = receiver.log->waitForRecord<NormalReceiveData>("@KXCMainVolume:");
        ASSERT_TRUE(volume);
    }

    receiver.responder_->breakEvery(1);
    for (int bad = 1; bad <= limit; ++bad) {
        receiver.pressAKey();
        receiver.poll();
        ASSERT_TRUE(receiver.responder_->waitForBadAnswersOfOneRequest(bad));
    }
    ASSERT_TRUE(receiver.log->waitForKind(ReceiveData::Disconnected));
    EXPECT_EQ(receiver.responder_->mostBadAnswersOfOneRequest(), limit);
    if (volume) {
        for (const auto& shown : receiver.log->all<NormalReceiveData>("@KXCMainVolume:"))
            EXPECT_EQ(shown->value, volume->value) << "a status answer that did not read was shown";
    }

    const int before = receiver.responder_->badAnswersInAll();
    receiver.connect();
    ASSERT_TRUE(receiver.log->waitForKind(ReceiveData::Disconnected)) << "the opening time-out of 4 s";
    EXPECT_GT(receiver.responder_->badAnswersInAll(), before) << "the new connection was answered";
    EXPECT_EQ(receiver.log->count(ReceiveData::Connected), 0);

    receiver.responder_->breakEvery(0);
    receiver.connect();
    EXPECT_TRUE(receiver.log->waitForKind(ReceiveData::Connected));
}

INSTANTIATE_TEST_SUITE_P(Receivers, ReceiverAnsweringUnreadably, ::testing::ValuesIn(unreadableCases),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(ProtocolPeer, ReceiverAnsweringUnreadably, ::testing::ValuesIn(protocolPeerCases()),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) { return info.param.name; });

struct OccasionalCase
{
    const char* name;
    SimulatorProtocol protocol;
    int period; // one status answer in every `period` is bad
    Peer peer = Peer::Simulator;
};

std::ostream& operator<<(std::ostream& out, const OccasionalCase& test)
{
    return out << test.name;
}

class ReceiverAnsweringUnreadablyAtTimes : public ::testing::TestWithParam<OccasionalCase>
{
protected:
    StatusBreakingReceiver receiver{GetParam().protocol, shapesOf(GetParam().protocol), GetParam().peer};
};

// One status answer in every few does not give the state, in every shape in
// turn (each at least once), over a run in which each request has more bad
// answers in all than a run in a row may: the receiver is never lost.
TEST_P(ReceiverAnsweringUnreadablyAtTimes, IsNeverLost)
{
    const int limit = receiver.limit();
    receiver.connect();
    ASSERT_TRUE(receiver.log->waitForKind(ReceiveData::Connected));

    const int first = receiver.responder_->statusAnswers();
    receiver.responder_->breakEvery(GetParam().period);
    // Long enough for every shape to come at least once.
    const int shapes = static_cast<int>(shapesOf(GetParam().protocol).size());
    const int answers = GetParam().period * std::max(2 * limit * receiver.stateRequests(), shapes);
    for (int answer = 1; answer <= answers; ++answer) {
        if (receiver.responder_->statusAnswers() < first + answer)
            receiver.poll();
        ASSERT_TRUE(receiver.responder_->waitForStatusAnswers(first + answer))
            << "after " << answer - 1 << " status answers; lost: " << receiver.log->count(ReceiveData::Disconnected);
    }
    // One answer more: every earlier one has been handled by then.
    receiver.poll();
    ASSERT_TRUE(receiver.responder_->waitForStatusAnswers(first + answers + 1));
    EXPECT_EQ(receiver.log->count(ReceiveData::Disconnected), 0);
    EXPECT_GT(receiver.responder_->fewestBadAnswersOfOneRequest(), limit) << "a run long enough to tell";
    EXPECT_GE(receiver.responder_->badAnswersInAll(), shapes) << "every shape came";
}

INSTANTIATE_TEST_SUITE_P(Receivers, ReceiverAnsweringUnreadablyAtTimes,
                         ::testing::Values(OccasionalCase{"KxcEveryThird", SimulatorProtocol::Kxc, 3},
                                           OccasionalCase{"KncEverySecond", SimulatorProtocol::Knc, 2}),
                         [](const ::testing::TestParamInfo<OccasionalCase>& info) { return info.param.name; });
// The peer's three zones are asked in turn: a bad answer every third would
// always be the same zone's, a run that is to lose the receiver.
INSTANTIATE_TEST_SUITE_P(ProtocolPeer, ReceiverAnsweringUnreadablyAtTimes,
                         ::testing::Values(OccasionalCase{"KxcEverySecond", SimulatorProtocol::Kxc, 2, Peer::Protocol}),
                         [](const ::testing::TestParamInfo<OccasionalCase>& info) { return info.param.name; });

} // namespace
