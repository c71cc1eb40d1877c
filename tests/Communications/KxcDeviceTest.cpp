// The KXC receiver device without a network: replies are handed to it as
// its transport would, and what it reports is checked.

#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/KxcReceiverAnswers.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;

namespace {

const std::uint32_t kIp = 0x7F0A0B0C;
const std::uint32_t kDeviceId = 9;

// The model name has to equal the last constructor argument of the fixture's device, or the device
// refuses the receiver and never connects, as ARefusedModelNeverConnects checks.
const std::string kDeviceInfo = R"({"response_code":0,"model_name":"RX-A"})";
// The tests lean on details of this description. "mystery" is listed for the main zone but missing
// from the system's inputs, while "usb" is a system input that no zone lists. Zone 2 has a volume
// range that starts below zero. The tuner keeps its presets "separate" with three bands, so its
// favourites arrive as three lists.
const std::string kFeatures = R"({"system":{"input_list":[
    {"id":"cd","play_info_type":"cd"},{"id":"tuner","play_info_type":"tuner"},
    {"id":"net_radio","play_info_type":"netusb"},{"id":"usb","play_info_type":"netusb"},
    {"id":"sj_link","play_info_type":"netusb"},{"id":"hdmi1","play_info_type":"none"}]},
  "zone":[{"id":"main","input_list":["cd","tuner","net_radio","hdmi1","mystery"],
           "range_step":[{"id":"volume","min":0,"max":161,"step":1}]},
          {"id":"zone2","input_list":["tuner"],"range_step":[{"id":"volume","min":-80,"max":16,"step":1}]}],
  "tuner":{"func_list":["am","fm","dab"],"preset":{"type":"separate"}}})";
// Just two inputs get a display name. The CD list takes its title "Disc" from here, and an input
// without an entry, such as "usb", goes by its id.
const std::string kNameText = R"({"input_list":[{"id":"net_radio","text":"Net Radio"},{"id":"cd","text":"Disc"}]})";
const std::string kMainStatus = R"({"power":"on","volume":80,"input":"net_radio","sound_program":"straight"})";
const std::string kZone2Status = R"({"power":"on","volume":-32,"input":"tuner","sound_program":"stereo"})";
// The empty artist leaves a gap in the subtitle, "T -  - A". The play time of 125 seconds becomes
// "2:05", and track 3 of 12 gives the title "Track 3" and the playing row 2, counted from 0.
const std::string kCd = R"({"device_status":"ready","playback":"pause","repeat":"all","shuffle":"off",
    "play_time":125,"track_number":3,"total_tracks":12,"track":"T","artist":"","album":"A"})";
const std::string kTuner = R"({"band":"fm","fm":{"freq":87500,"tuned":true},"rds":{"program_type":"POP"}})";
// The albumart_id of "1" matters to the album art tests, which count on from 2 so that each later
// reply names different art. The attribute is a bit mask; 511 has its nine lowest bits set.
const std::string kNetusb = R"({"input":"net_radio","playback":"play","repeat":"off","shuffle":"on",
    "play_time":42,"artist":"Artist","album":"Album","track":"Song","albumart_url":"/art/1.jpg",
    "albumart_id":"1","attribute":511})";
// Attribute 2 makes the first row a folder. The position within the whole list is index, 0 here,
// plus the row's place in list_info.
const std::string kList = R"({"menu_layer":0,"max_line":3,"index":0,"menu_name":"Net Radio",
    "list_info":[{"text":"a","attribute":2},{"text":"b","attribute":4},{"text":"c","attribute":4}]})";

std::string reply(const std::string& json)
{
    // The length is computed from the body because the device finds the body by Content-Length; a
    // reply without that header, or with a larger number than the bytes that follow, is not read.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(json.size())
           + "\r\n\r\n" + json;
}

// GoogleTest builds a new fixture for each test, so every test starts with a device that holds no
// records and with an empty log.
class OfflineReceiver : public ::testing::Test
{
protected:
    void feed(const std::string& key, const std::string& json) { feedRaw(key, reply(json)); }
    // Takes the whole HTTP answer as bytes, for replies that are damaged, not JSON, or images. The
    // size is passed along with the pointer, so zero bytes inside an image do not cut it short.
    void feedRaw(const std::string& key, const std::string& bytes)
    {
        device.dataReceived(bytes.data(), bytes.size(), key);
    }

    // Everything the receiver's features call for, in handshake order.
    void describe(const std::string& deviceInfo = kDeviceInfo)
    {
        feed("@KXCDeviceInfo::", deviceInfo);
        feed("@KXCFeatures:", kFeatures);
        feed("@KXCNameText:", kNameText);
        feed("@KXCMainStatus:", kMainStatus);
        feed("@KXCZone2Status:", kZone2Status);
        feed("@KXCCdPlayInfo:", kCd);
        feed("@KXCTunerPlayInfo:", kTuner);
        feed("@KXCNetusbPlayInfo:", kNetusb);
        feed("@KXCNetusbListInfo:", kList);
    }

    // Connected, with the reports of the handshake records sent and cleared.
    void connect()
    {
        // The Connected report comes with the last record, but the reports of the held records
        // wait for the next reply. The second device info is that reply; without it, the first
        // reply of a test would bring all of them into its log. A failed ASSERT leaves this helper
        // alone, and the calling test goes on.
        describe();
        ASSERT_EQ(log.count(ReceiveData::Connected), 1);
        feed("@KXCDeviceInfo::", kDeviceInfo);
        log.clear();
    }

    // Uses EXPECT because GoogleTest's ASSERT macros work only in functions that return void. The
    // null pointer is therefore still returned after the failure is noted, which is why some
    // callers assert on the result before they read it. Where a missing record is the expected
    // outcome, tests call log.last directly.
    template <class Record>
    std::shared_ptr<const Record> last(const std::string& address)
    {
        auto record = log.last<Record>(address);
        EXPECT_TRUE(record) << "no record for " << address;
        return record;
    }

    // Declared before the device, which is given its address: members are built in order of
    // declaration and destroyed in reverse, so the log exists for as long as the device does.
    ReceiverRecordLog log;
    KXCDevice device{&log, kIp, kDeviceId, "RX-A", "RX-A"};
};

// ---------------------------------------------------------------- handshake

TEST_F(OfflineReceiver, ConnectsOnceEveryRecordTheFeaturesCallForIsHeld)
{
    // The name text is left out on purpose: connecting does not wait for it. The network list
    // comes last, so it is the one record that decides, and sending it again must not report
    // Connected a second time.
    feed("@KXCDeviceInfo::", kDeviceInfo);
    feed("@KXCFeatures:", kFeatures);
    feed("@KXCMainStatus:", kMainStatus);
    feed("@KXCZone2Status:", kZone2Status);
    feed("@KXCCdPlayInfo:", kCd);
    feed("@KXCTunerPlayInfo:", kTuner);
    feed("@KXCNetusbPlayInfo:", kNetusb);
    EXPECT_FALSE(device.isConnected()) << "the network list is still missing";
    EXPECT_EQ(log.count(ReceiveData::Connected), 0);
    feed("@KXCNetusbListInfo:", kList);
    EXPECT_TRUE(device.isConnected());
    EXPECT_EQ(log.count(ReceiveData::Connected), 1);
    feed("@KXCNetusbListInfo:", kList);
    EXPECT_EQ(log.count(ReceiveData::Connected), 1);
}

TEST_F(OfflineReceiver, AReceiverWithoutPlayersNeedsOnlyItsZones)
{
    feed("@KXCDeviceInfo::", kDeviceInfo);
    // The main zone gives neither an input list nor a volume range, and its status still completes
    // the handshake. "zone7" is not among the zones the device waits for, so no status for it is
    // needed.
    feed("@KXCFeatures:", R"({"system":{"input_list":[{"id":"hdmi1","play_info_type":"none"}]},
                              "zone":[{"id":"main"},{"id":"zone7"}]})");
    feed("@KXCMainStatus:", kMainStatus);
    EXPECT_TRUE(device.isConnected()) << "no zones 2 to 4 and no players to wait for";
}

// A receiver lost because it fell silent counts as connected again only once
// it answers something after its description: the first reply after it.
TEST_F(OfflineReceiver, WhenAnAnswerIsRequiredTheFirstReplyAfterTheDescriptionConnects)
{
    // Two things are told apart here: isConnected() turns true as soon as the description is
    // complete, while the Connected report to the log is held back until a further reply arrives.
    device.setAnswerRequired(true);
    describe();
    ASSERT_TRUE(device.isConnected()) << "the description is complete";
    EXPECT_EQ(log.count(ReceiveData::Connected), 0);
    feed("@KXCMainStatus:", kMainStatus);
    // The reply that releases the Connected report also brings the reports of the held records.
    // Connected has to be the first entry, so that a listener knows of the connection before it
    // receives values.
    const auto entries = log.entries();
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front().record->kind, ReceiveData::Connected) << "before the records of that reply";
    feed("@KXCMainStatus:", kMainStatus);
    EXPECT_EQ(log.count(ReceiveData::Connected), 1);
}

TEST_F(OfflineReceiver, WhenAnAnswerIsRequiredAReplyThatCannotBeReadDoesNotConnect)
{
    device.setAnswerRequired(true);
    describe();
    // The first reply is sound HTTP around JSON that breaks off, the second is no HTTP at all.
    // Neither counts as the required answer, and neither spoils the device for the readable status
    // that follows.
    feedRaw("@KXCMainStatus:", reply(R"({"power":"on","volume":)"));
    feedRaw("@KXCMainStatus:", "not http at all");
    EXPECT_EQ(log.count(ReceiveData::Connected), 0);
    feed("@KXCMainStatus:", kMainStatus);
    EXPECT_EQ(log.count(ReceiveData::Connected), 1);
}

TEST(KxcModelCheck, AcceptsTheExpectedModelTheGenericOneOrNone)
{
    // The comparison is exact, including upper and lower case. An empty or generic expectation
    // accepts another model, but a receiver that reports no model is refused even when nothing in
    // particular is expected.
    struct Case
    {
        const char* reported;
        const char* expected;
        bool accepted;
    };
    const Case cases[] = {
        {"RX-A", "RX-A", true},   {"RX-B", "RX-A", false},
        {"RX-B", KXCDevice::kGenericModelName, true},   {"RX-B", "", true},
        {"", "", false},          {"rx-a", "RX-A", false},
    };
    for (const Case& test : cases) {
        // No delegate is needed because the test calls nothing but checkModelType. The expected
        // model is the last argument; "m" has no part in the comparison.
        const auto device = std::make_unique<KXCDevice>(nullptr, kIp, 1, "m", test.expected);
        EXPECT_EQ(device->checkModelType(test.reported), test.accepted) << test.reported << " / " << test.expected;
    }
}

TEST_F(OfflineReceiver, ARefusedModelNeverConnects)
{
    // All the other records are fed along with the wrong model, so the model alone keeps the
    // device from connecting.
    describe(R"({"model_name":"RX-Z"})");
    EXPECT_FALSE(device.isConnected()) << "RX-A was expected";
    // The features, the players and zone 2 are not sent again. That the device connects after
    // these two replies means it kept those records from the refused round.
    feed("@KXCDeviceInfo::", kDeviceInfo);
    feed("@KXCMainStatus:", kMainStatus);
    EXPECT_TRUE(device.isConnected());
}

// ---------------------------------------------------------------- replies

TEST_F(OfflineReceiver, TheFirstReplyAfterConnectingReportsEveryHeldRecord)
{
    // Calls describe() and not connect(), because connect() already consumes the first reply after
    // connecting, which is the one under test.
    describe();
    log.clear();
    feed("@KXCDeviceInfo::", kDeviceInfo);
    EXPECT_TRUE(log.last<SjInputReceiveData>("@KXCMainInput:"));
    EXPECT_TRUE(log.last<SjInputReceiveData>("@KXCZone2Input:"));
    EXPECT_TRUE(log.last<ListInfoReceiveData>("@KXCMainListInfo:"));
    EXPECT_TRUE(log.last<PlayInfoReceiveData>("@KXCZone2PlayInfo:"));
}

TEST_F(OfflineReceiver, AChangedZoneStatusSendsAllNineZoneRecordsInOrder)
{
    connect();
    // The volume alone changes, from 80 to 81, yet the zone sends its whole set of records. The
    // list address appears twice because a cleared list goes out before the filled one.
    feed("@KXCMainStatus:", R"({"power":"on","volume":81,"input":"net_radio","sound_program":"straight"})");
    EXPECT_EQ(log.addresses(),
              (std::vector<std::string>{"@KXCMainVolume:", "@KXCMainPowerOn:", "@KXCMainInput:",
                                        "@KXCMainRefNetusbAlbumArt:", "@KXCMainPlayInfo:", "@KXCMainTransportation:",
                                        "@KXCMainListInfo:", "@KXCMainListInfo:", "@KXCMainSoundProgram:"}));
    log.clear();
    feed("@KXCMainStatus:", R"({"power":"on","volume":81,"input":"net_radio","sound_program":"straight"})");
    EXPECT_TRUE(log.entries().empty()) << "an equal status changes nothing";
}

TEST_F(OfflineReceiver, AReplyThatDoesNotConvertOrParseLeavesTheRecordsAlone)
{
    // Several of these replies say "standby" while the held status says "on", so a device that
    // applied part of a damaged reply would give itself away in the get below. In turn: a
    // fractional volume, a missing closing brace, no Content-Length, a length of 99 for a much
    // shorter body, a thousand nested arrays, and no HTTP. They arrive without a readable status
    // between them, so the list has to stay shorter than kUnreadableReplyLimit or a Disconnected
    // entry would fill the log.
    connect();
    const std::string broken[] = {
        reply(R"({"power":"standby","volume":45.5})"),
        reply(R"({"power":"standby")"),
        "HTTP/1.1 200 OK\r\nServer: x\r\n\r\n",
        "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\n{\"power\":\"standby\"}",
        reply(std::string(1000, '[') + std::string(1000, ']')),
        "not http at all",
    };
    for (const std::string& bytes : broken)
        feedRaw("@KXCMainStatus:", bytes);
    EXPECT_TRUE(log.entries().empty());
    // An unreadable reply sends nothing, so a get is used to see which status the device still
    // holds.
    device.sendRequest(KXCDevice::Get, "@KXCMainPowerOn:", "");
    EXPECT_EQ(last<NormalReceiveData>("@KXCMainPowerOn:")->text, "on");
}

// Status answers that do not give a zone's state, whatever their shape.
const std::vector<std::string> kStatusesThatDoNotRead = [] {
    // Built by a lambda called at once, so that the list can be const and still be extended in a
    // loop. It uses kMainStatus, which must stay defined above it, since objects in one source
    // file are initialised in order of definition. Some entries are well-formed JSON that fails on
    // the main zone's description: 162 and -1 lie outside its range of 0 to 161, and "usb" is
    // missing from its input list. One gives the volume twice, the second time as text.
    std::vector<std::string> statuses = {
        reply(R"({"power":"on","volume":)"),
        reply("{}"),
        reply("[" + kMainStatus + "]"),
        reply(R"({"power":"on","volume":"loud","input":"net_radio"})"),
        reply(R"({"power":"on","volume":true,"input":"net_radio"})"),
        reply(R"({"power":{"state":"on"},"volume":80,"input":"net_radio"})"),
        reply(R"({"power":"","volume":80,"input":"net_radio"})"),
        reply(R"({"power":"on","volume":80,"input":["net_radio"]})"),
        reply(R"({"power":"on","volume":80,"input":"net_radio","sound_program":{"id":"straight"}})"),
        reply(R"({"response_code":0,"power":"on"})"),
        reply(R"({"response_code":0,"volume":80,"input":"net_radio"})"),
        reply(R"({"response_code":5,"power":"on","volume":80,"input":"net_radio","sound_program":"straight"})"),
        reply(R"({"response_code":"busy","power":"on","volume":80,"input":"net_radio"})"),
        reply(R"({"power":"on","volume":80,"input":"net_radio","volume":"x"})"),
        reply(R"({"power":null,"volume":80,"input":"net_radio"})"),
        reply(R"({"power":true,"volume":80,"input":"net_radio"})"),
        reply(R"({"power":5,"volume":80,"input":"net_radio"})"),
        reply(R"({"power":"banana","volume":80,"input":"net_radio"})"),
        reply(R"({"power":"on","volume":"12","input":"net_radio"})"),
        reply(R"({"power":"on","volume":162,"input":"net_radio"})"),
        reply(R"({"power":"on","volume":-1,"input":"net_radio"})"),
        reply(R"({"power":"on","volume":80,"input":"usb"})"),
        reply(R"({"power":"on","volume":80,"input":3})"),
        reply(R"({"power":"on","volume":80,"input":null})"),
        reply(R"({"response_code":"0","power":"on","volume":80,"input":"net_radio"})"),
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: " + std::to_string(kMainStatus.size()) + "\r\n\r\n"
            + kMainStatus,
        "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n",
        "not http at all",
        "", // an answer that came broken, as the transport hands it up
    };
    // A member that gives the state, or the response code, written as a
    // number JSON does not allow.
    for (const std::string& odd : KxcReceiverAnswers::numbersJsonDoesNotAllow()) {
        // The odd number is pasted into the text as it is, once as the volume and once as the
        // response code, with the rest of the status readable. That way nothing but the number can
        // make the answer fail.
        statuses.push_back(reply(R"({"power":"on","volume":)" + odd + R"(,"input":"net_radio"})"));
        statuses.push_back(
            reply(R"({"response_code":)" + odd + R"(,"power":"on","volume":80,"input":"net_radio"})"));
    }
    return statuses;
}();

// The receiver's state rests on its zones' status answers: one that does not
// give it shows nothing in its place, and a run of them as long as the limit
// loses the receiver, although its other answers, and the other zone's
// status, read all the while.
TEST_F(OfflineReceiver, AStatusAnswerThatDoesNotGiveTheStateIsUnreadableWhateverItsShape)
{
    // Each shape gets its own device and log, because each round ends with the receiver lost, and
    // a run left over from one shape would shift the count for the next.
    for (const std::string& bytes : kStatusesThatDoNotRead) {
        SCOPED_TRACE(bytes);
        ReceiverRecordLog lostLog;
        const auto receiver = std::make_unique<KXCDevice>(&lostLog, kIp, kDeviceId, "RX-A", "RX-A");
        const auto give = [&](const std::string& key, const std::string& answer) {
            receiver->dataReceived(answer.data(), answer.size(), key);
        };
        // The first pair is spelled out so that the element type of the list can be deduced; the
        // bare braces after it are converted to that type.
        for (const auto& [key, json] : {std::pair{"@KXCDeviceInfo::", kDeviceInfo}, {"@KXCFeatures:", kFeatures},
                                        {"@KXCMainStatus:", kMainStatus}, {"@KXCZone2Status:", kZone2Status},
                                        {"@KXCCdPlayInfo:", kCd}, {"@KXCTunerPlayInfo:", kTuner},
                                        {"@KXCNetusbPlayInfo:", kNetusb}, {"@KXCNetusbListInfo:", kList}})
            give(key, reply(json));
        ASSERT_TRUE(receiver->isConnected());
        give("@KXCDeviceInfo::", reply(kDeviceInfo)); // the reports of the records held so far
        lostLog.clear();
        // Stops one short of the limit. The readable answers mixed in, among them zone 2's status,
        // must not interrupt the main zone's run; if any did, the single answer after the loop
        // would not be enough to lose the receiver.
        for (int answer = 1; answer < KXCDevice::kUnreadableReplyLimit; ++answer) {
            give("@KXCMainStatus:", bytes);
            give("@KXCZone2Status:", reply(kZone2Status));
            give("@KXCNetusbPlayInfo:", reply(kNetusb));
            give("@KXCFavoritesNetwork:", reply(R"({"preset_info":[]})"));
        }
        EXPECT_EQ(lostLog.count(ReceiveData::Disconnected), 0) << "one short of the limit";
        // Checks that none of the bad answers was passed on, not even where the power or the
        // volume taken alone was readable. The log was cleared after the first reports, so any
        // record found here would come from a bad answer.
        EXPECT_EQ(lostLog.all<NormalReceiveData>("@KXCMainVolume:").size(), 0u) << "shown in place of the state";
        EXPECT_EQ(lostLog.all<NormalReceiveData>("@KXCMainPowerOn:").size(), 0u) << "shown in place of the state";
        give("@KXCMainStatus:", bytes);
        EXPECT_EQ(lostLog.count(ReceiveData::Disconnected), 1);
    }
}

// A readable status answer ends the zone's run: one bad answer in every
// three, over a run with far more bad answers in all than the limit, never
// loses the receiver.
TEST_F(OfflineReceiver, OneStatusAnswerInEveryFewThatDoesNotReadNeverLosesTheReceiver)
{
    // Every third answer is bad, so two readable ones always separate it from the next and the run
    // never grows beyond one. Over 9 times the limit this makes 3 times the limit in bad answers,
    // enough to lose the receiver if they were added up and not counted as a run.
    connect();
    int bad = 0;
    for (int answer = 1; answer <= 9 * KXCDevice::kUnreadableReplyLimit; ++answer) {
        const bool broken = answer % 3 == 0;
        // Walks through the shapes in turn and starts over at the end of the list, so the number
        // of shapes and the limit can change independently. Both zones get the same bad answer in
        // a round, and bad counts rounds, not answers.
        const std::string& bytes =
            kStatusesThatDoNotRead[static_cast<std::size_t>(bad) % std::size(kStatusesThatDoNotRead)];
        feedRaw("@KXCMainStatus:", broken ? bytes : reply(kMainStatus));
        feedRaw("@KXCZone2Status:", broken ? bytes : reply(kZone2Status));
        bad += broken;
    }
    EXPECT_GT(bad, KXCDevice::kUnreadableReplyLimit);
    EXPECT_EQ(log.count(ReceiveData::Disconnected), 0);
    EXPECT_TRUE(device.isConnected());
}

// Replies that carry no state neither add to a zone's run nor end it.
TEST_F(OfflineReceiver, RepliesThatCarryNoStateTakeNoPartInTheRun)
{
    connect();
    // Three unreadable player replies in each round add up to 3 times one less than the limit, so
    // the receiver would be lost within this loop if they counted like a zone's status.
    for (int answer = 1; answer < KXCDevice::kUnreadableReplyLimit; ++answer) {
        feedRaw("@KXCNetusbPlayInfo:", "not http at all");
        feedRaw("@KXCNetusbPlayInfo:", reply(R"({"play_time":"x"})"));
        feedRaw("@KXCCdPlayInfo:", reply(R"({"track_number":"x"})"));
    }
    EXPECT_EQ(log.count(ReceiveData::Disconnected), 0) << "the play information carries no state";
    // The opposite case: readable play information follows each bad status. The loop stops one
    // short of the limit, and the one status after it must complete the run, which shows that the
    // play information did not start it afresh.
    for (int answer = 1; answer < KXCDevice::kUnreadableReplyLimit; ++answer) {
        feedRaw("@KXCMainStatus:", reply("{}"));
        feed("@KXCNetusbPlayInfo:", kNetusb);
    }
    EXPECT_EQ(log.count(ReceiveData::Disconnected), 0);
    feedRaw("@KXCMainStatus:", reply("{}"));
    EXPECT_EQ(log.count(ReceiveData::Disconnected), 1) << "readable play information ended the run";
}

TEST_F(OfflineReceiver, ABodyIsFoundByItsLengthWhateverTheHeaderOrderOrLineBreaks)
{
    connect();
    // The body contains line breaks of the same kind as the headers, and the length header is in
    // lower case and comes first. A reader that split the answer at line breaks, or looked for one
    // spelling of the header, would miss the body.
    const std::string pretty = "{\r\n  \"power\": \"standby\",\r\n  \"volume\": 10,\r\n  \"input\": \"net_radio\"\r\n}";
    feedRaw("@KXCMainStatus:", "HTTP/1.1 200 OK\r\ncontent-length: " + std::to_string(pretty.size())
                                   + "\r\nConnection: keep-alive\r\n\r\n" + pretty);
    EXPECT_EQ(last<NormalReceiveData>("@KXCMainPowerOn:")->text, "standby");
}

// ---------------------------------------------------------------- values

TEST_F(OfflineReceiver, VolumeIsScaledFromTheRangeMinimumAndRoundedUp)
{
    connect();
    // The key names the status reply that is fed and so also decides which zone's volume is asked
    // for; value is the expected result on the scale from 0 to 1023.
    struct Case
    {
        const char* key;
        const char* status;
        std::int32_t value;
    };
    // The value is (volume - min) * 1023 / (max - min), rounded up. Main: 80 * 1023 / 161 = 508.3,
    // giving 509. Zone 2: -32 lies 48 steps above -80 in a range of 96, so 511.5 gives 512. The
    // row with 170 must follow the one with 161: a volume above the range does not read as a
    // status, so the get is answered from the 161 already held.
    const Case cases[] = {
        {"@KXCMainStatus:", R"({"power":"on","volume":80,"input":"net_radio"})", 509},
        {"@KXCMainStatus:", R"({"power":"on","volume":0,"input":"net_radio"})", 0},
        {"@KXCMainStatus:", R"({"power":"on","volume":161,"input":"net_radio"})", 1023},
        {"@KXCMainStatus:", R"({"power":"on","volume":170,"input":"net_radio"})", 1023},
        {"@KXCZone2Status:", R"({"power":"on","volume":-80,"input":"tuner"})", 0},
        {"@KXCZone2Status:", R"({"power":"on","volume":-32,"input":"tuner"})", 512},
        {"@KXCZone2Status:", R"({"power":"on","volume":16,"input":"tuner"})", 1023},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.status);
        feed(test.key, test.status);
        const std::string address = std::string(test.key) == "@KXCMainStatus:" ? "@KXCMainVolume:" : "@KXCZone2Volume:";
        // Asks for the volume outright because a status equal to the held one sends nothing, so
        // the log alone might not have a new record for every row.
        device.sendRequest(KXCDevice::Get, address, "");
        EXPECT_EQ(last<NormalReceiveData>(address)->value, test.value);
    }
}

TEST_F(OfflineReceiver, NoVolumeIsReportedForAnEmptyRange)
{
    // With min equal to max the range has no width to scale by, so the volume record is left out
    // entirely, while the power from the same status is still given, with 1023 standing for "on".
    // Features and one status are enough for gets to be answered.
    feed("@KXCFeatures:", R"({"zone":[{"id":"main","range_step":[{"id":"volume","min":5,"max":5}]}]})");
    feed("@KXCMainStatus:", R"({"power":"on","volume":5,"input":"net_radio"})"); // the one volume of the range
    device.sendRequest(KXCDevice::Get, "@KXCMainVolume:", "");
    device.sendRequest(KXCDevice::Get, "@KXCMainPowerOn:", "");
    EXPECT_FALSE(log.last<NormalReceiveData>("@KXCMainVolume:"));
    EXPECT_EQ(last<NormalReceiveData>("@KXCMainPowerOn:")->value, 1023);
}

TEST_F(OfflineReceiver, InputsAndSoundProgramsComeWithTheirLists)
{
    connect();
    // The program list arrives in a reply of its own, and its arrival sends the sound program
    // record again, now with the ids. The current program still comes from the zone's status.
    feed("@KXCMainSoundProgramList:", R"({"sound_program_list":["straight","movie"]})");
    const auto program = last<SjInputReceiveData>("@KXCMainSoundProgram:");
    EXPECT_EQ(program->current, "straight");
    EXPECT_EQ(program->ids, (std::vector<std::string>{"straight", "movie"}));
    device.sendRequest(KXCDevice::Get, "@KXCMainInput:", "");
    const auto input = last<SjInputReceiveData>("@KXCMainInput:");
    EXPECT_EQ(input->current, "net_radio");
    // "mystery" is dropped because the system's input list does not know it; the others keep the
    // order in which the zone lists them.
    EXPECT_EQ(input->ids, (std::vector<std::string>{"cd", "tuner", "net_radio", "hdmi1"}));
    EXPECT_EQ(device.getInputName("net_radio"), "Net Radio");
    EXPECT_EQ(device.getInputName("usb"), "usb");
}

// ---------------------------------------------------------------- play info

TEST_F(OfflineReceiver, PlayInformationFollowsThePowerAndTheInputsPlayType)
{
    connect();
    // Each row feeds one reply and then names the zone whose play information is read back, since
    // a player's reply can show up in whichever zone has that player as its input.
    struct Case
    {
        const char* name;
        const char* key;
        const char* reply;
        const char* zone;
        std::int32_t playInfoTemplate;
        const char* title;
        const char* subtitle;
        const char* time;
    };
    // The rows build on each other and cannot be reordered freely. "CD ready" shows the disc held
    // since connect(), "CD open" relies on the main zone having been switched to the CD just
    // before, and the last row relies on zone 2 still playing the tuner. An unplugged USB device
    // replaces the track and artist but keeps the time, whereas an open CD tray also empties the
    // time.
    const Case cases[] = {
        {"network play", "@KXCNetusbPlayInfo:", kNetusb.c_str(), "Main", 6, "Song", "Artist - Album", "0:42"},
        {"unplugged USB", "@KXCNetusbPlayInfo:",
         R"({"input":"usb","usb_devicetype":"unknown","track":"x","artist":"y","play_time":3})", "Main", 5,
         "Unplugged", "", "0:03"},
        {"album only", "@KXCNetusbPlayInfo:", R"({"input":"net_radio","album":"Al"})", "Main", 6, "", "Al", "0:00"},
        {"standby", "@KXCMainStatus:", R"({"power":"standby","volume":80,"input":"net_radio"})", "Main", 1, "", "", ""},
        {"an input without player", "@KXCMainStatus:", R"({"power":"on","volume":80,"input":"hdmi1"})", "Main", 2, "", "", ""},
        {"CD ready", "@KXCMainStatus:", R"({"power":"on","volume":80,"input":"cd"})", "Main", 6, "Track 3", "T -  - A", "2:05"},
        {"CD open", "@KXCCdPlayInfo:", R"({"device_status":"open","track_number":3,"play_time":9})", "Main", 5,
         "No Disc", "", ""},
        {"tuner with RDS", "@KXCZone2Status:", R"({"power":"on","volume":-32,"input":"tuner"})", "Zone2", 4, "FM 87.50 MHz",
         "POP", ""},
        {"tuner without RDS", "@KXCTunerPlayInfo:", R"({"band":"am","am":{"freq":531}})", "Zone2", 3, "AM 531 kHz",
         "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        feed(test.key, test.reply);
        const std::string address = std::string("@KXC") + test.zone + "PlayInfo:";
        // The first row repeats the reply already held, which sends nothing by itself; the get
        // brings the record in any case.
        device.sendRequest(KXCDevice::Get, address, "");
        const auto info = last<PlayInfoReceiveData>(address);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->playInfoTemplate, test.playInfoTemplate);
        EXPECT_EQ(info->titleText, test.title);
        EXPECT_EQ(info->subtitleText, test.subtitle);
        EXPECT_EQ(info->timeText, test.time);
    }
}

TEST_F(OfflineReceiver, PlayerStateRepeatAndShuffleOfTheCd)
{
    connect();
    // Switching the input is enough to send the play information, built from the CD reply held
    // since connect(): "pause" becomes 1, repeat "all" becomes a flag with its text, and shuffle
    // "off" leaves its text empty. The source is the input's id, not its display name "Disc".
    feed("@KXCMainStatus:", R"({"power":"on","volume":80,"input":"cd"})");
    const auto info = last<PlayInfoReceiveData>("@KXCMainPlayInfo:");
    EXPECT_EQ(info->playbackStatus, 1);
    EXPECT_TRUE(info->repeat);
    EXPECT_EQ(info->repeatText, "all");
    EXPECT_FALSE(info->shuffle);
    EXPECT_EQ(info->shuffleText, "");
    EXPECT_EQ(info->sourceText, "cd");
}

// ---------------------------------------------------------------- transport

TEST_F(OfflineReceiver, TransportPanelsByPlayType)
{
    connect();
    using Flags = std::array<bool, 7>;
    // The buttons are in the order play, pause, stop, previous, next, repeat, shuffle, as they are
    // gathered from the record below. The extras are compared with extraFlags as a whole.
    struct Case
    {
        const char* name;
        const char* key;
        const char* reply;
        const char* zone;
        std::int32_t transportTemplate;
        Flags buttons;
        Flags extras;
    };
    const Flags none{};
    const Flags all{true, true, true, true, true, true, true};
    // Attribute 5 has bits 0 and 2 set, and just play and pause appear. A linked input gets no
    // buttons although its attribute has all nine bits set. The tuner's extras follow the bands in
    // its reply, not those in the features: FM alone sets flags 3 and 4, while AM and DAB together
    // add flags 0 and 2.
    const Case cases[] = {
        {"network", "@KXCNetusbPlayInfo:", R"({"input":"net_radio","attribute":5})", "Main", 3,
         {true, true, false, false, false, false, false}, none},
        {"linked", "@KXCNetusbPlayInfo:", R"({"input":"sj_link","attribute":511})", "Main", 4, none, none},
        {"CD", "@KXCMainStatus:", R"({"power":"on","volume":80,"input":"cd"})", "Main", 3, all, none},
        {"no player", "@KXCMainStatus:", R"({"power":"on","volume":80,"input":"hdmi1"})", "Main", 1, none, none},
        {"tuner with FM only", "@KXCTunerPlayInfo:", R"({"band":"fm","fm":{}})", "Zone2", 2, none,
         {false, false, false, true, true, false, false}},
        {"tuner with AM and DAB", "@KXCTunerPlayInfo:", R"({"band":"am","am":{},"dab":{}})", "Zone2", 2, none,
         {true, false, true, true, true, false, false}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        feed(test.key, test.reply);
        const std::string address = std::string("@KXC") + test.zone + "Transportation:";
        device.sendRequest(KXCDevice::Get, address, "");
        const auto panel = last<TransportReceiveData>(address);
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->transportTemplate, test.transportTemplate);
        const Flags buttons{panel->hasPlay,     panel->hasPause,  panel->hasStop,   panel->hasPrevious,
                            panel->hasNext,     panel->hasRepeat, panel->hasShuffle};
        EXPECT_EQ(buttons, test.buttons);
        EXPECT_EQ(panel->extraFlags, test.extras);
    }
}

// ---------------------------------------------------------------- lists

TEST_F(OfflineReceiver, CdListHasOneRowPerTrackAndIsClamped)
{
    connect();
    // The disc fills the main zone's list only while the CD is its input, so the input is switched
    // before any disc is fed.
    feed("@KXCMainStatus:", R"({"power":"on","volume":80,"input":"cd"})");
    // The reported total is limited to 0 to 999 rows. Without that, the largest 32-bit number
    // would ask for over two billion rows, and -5 could not be a size at all.
    const std::pair<const char*, std::size_t> cases[] = {
        {R"({"device_status":"ready","total_tracks":12,"track_number":3})", 12},
        {R"({"device_status":"ready","total_tracks":2147483647,"track_number":1})", 999},
        {R"({"device_status":"ready","total_tracks":-5,"track_number":1})", 0},
    };
    for (const auto& [cd, rows] : cases) {
        SCOPED_TRACE(cd);
        feed("@KXCCdPlayInfo:", cd);
        const auto list = last<ListInfoReceiveData>("@KXCMainListInfo:");
        ASSERT_EQ(list->items.size(), rows);
        EXPECT_EQ(list->totalRows, static_cast<std::int32_t>(rows));
        EXPECT_EQ(list->title, "Disc");
        if (rows == 12) {
            // Two ways of counting meet here: the playing row counts from 0, so track 3 is row 2,
            // while an item's index is the track number itself and the last of 12 rows has index
            // 12.
            EXPECT_EQ(list->playingRow, 2);
            EXPECT_EQ(list->items.back().text, "Track 12");
            EXPECT_EQ(list->items.back().index, 12);
            EXPECT_TRUE(list->items.front().playable);
        }
    }
}

TEST_F(OfflineReceiver, AListGetSendsTheClearedListThenTheNetworkList)
{
    connect();
    // One get brings two records for the same address. The empty list with status 0 has to come
    // first, since in the other order it would wipe out the rows just sent.
    device.sendRequest(KXCDevice::Get, "@KXCMainListInfo:", "");
    const auto lists = log.all<ListInfoReceiveData>("@KXCMainListInfo:");
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[0]->listStatus, 0);
    EXPECT_TRUE(lists[0]->items.empty());
    EXPECT_EQ(lists[1]->listStatus, 1);
    EXPECT_EQ(lists[1]->title, "Net Radio");
    ASSERT_EQ(lists[1]->items.size(), 3u);
    EXPECT_TRUE(lists[1]->items[0].folder);
    // Rows of a network list count from 0, unlike the tracks of a CD, so the third row has index
    // 2.
    EXPECT_EQ(lists[1]->items[2].index, 2);
}

TEST_F(OfflineReceiver, AListPageOfTheSameListIsShownAndOneOfAnotherClearsTheList)
{
    connect();
    // Layer, length and name match the held list, so this counts as a later page of it. The page
    // holds a single row, whose index of 2 is its place in the whole list and not in the page.
    feed("@KXCNetusbListInfoSeek:", R"({"menu_layer":0,"max_line":3,"index":2,"menu_name":"Net Radio",
                                        "list_info":[{"text":"c","attribute":4}]})");
    const auto page = last<ListInfoReceiveData>("@KXCMainListInfo:");
    ASSERT_EQ(page->items.size(), 1u);
    EXPECT_EQ(page->items[0].index, 2);
    EXPECT_EQ(page->startRow, 2);
    // Calls log.last directly, because the fixture's last() would note a failure for the missing
    // record that is wanted here.
    EXPECT_FALSE(log.last<ListInfoReceiveData>("@KXCZone2ListInfo:")) << "zone 2 plays the tuner";
    log.clear();
    // The menu layer is now 1 where the held list has 0, so the rows belong to another list. The
    // cleared list goes to both zones, even to zone 2, which plays the tuner and got nothing from
    // the matching page.
    feed("@KXCNetusbListInfoSeek:", R"({"menu_layer":1,"max_line":3,"index":0,"menu_name":"Net Radio"})");
    EXPECT_EQ(last<ListInfoReceiveData>("@KXCMainListInfo:")->listStatus, 0);
    EXPECT_EQ(last<ListInfoReceiveData>("@KXCZone2ListInfo:")->listStatus, 0);
}

TEST_F(OfflineReceiver, NetworkFavouritesShowTheInputName)
{
    connect();
    // A row joins the input's display name and the preset's text, as in "Net Radio - Jazz FM".
    // With an empty text the name stands alone, and the preset for "unknown" drops its text and
    // does not offer type 3. The index counts from 1.
    feed("@KXCFavoritesNetwork:", R"({"preset_info":[{"input":"net_radio","text":"Jazz FM"},
                                                     {"input":"unknown","text":"x"},{"input":"usb","text":""}]})");
    const auto list = last<ListInfoReceiveData>("@KXCMainNetusbPreset:");
    EXPECT_EQ(list->title, "Favorites Network");
    ASSERT_EQ(list->items.size(), 3u);
    EXPECT_EQ(list->items[0].text, "Net Radio - Jazz FM");
    EXPECT_TRUE(list->items[0].offersType3);
    EXPECT_EQ(list->items[0].index, 1);
    EXPECT_EQ(list->items[1].text, "unknown");
    EXPECT_FALSE(list->items[1].offersType3);
    EXPECT_EQ(list->items[2].text, "usb");
}

TEST_F(OfflineReceiver, TunerFavouritesWaitForEveryBandAndFlagTheirBand)
{
    connect();
    // The features list three bands with separate presets, so the list is complete only when AM,
    // FM and DAB have each arrived. Until then the zone gets nothing but cleared lists, never a
    // part of the favourites.
    feed("@KXCFavoritesTunerAm:", R"({"preset_info":[{"band":"am","number":999}]})");
    feed("@KXCFavoritesTunerFm:", R"({"preset_info":[{"band":"fm","number":87500},{"band":"unknown","number":0}]})");
    for (const auto& list : log.all<ListInfoReceiveData>("@KXCMainTunerPreset:"))
        EXPECT_EQ(list->listStatus, 0) << "only cleared while the DAB list is missing";
    feed("@KXCFavoritesTunerDab:", R"({"preset_info":[{"band":"dab","number":12}]})");
    const auto list = last<ListInfoReceiveData>("@KXCMainTunerPreset:");
    EXPECT_EQ(list->title, "Favorites Tuner");
    // The bands are joined in the order AM, FM, DAB, but the index starts at 1 again in each band:
    // the second FM preset has index 2 and the DAB one after it has index 1. The preset with an
    // unknown band keeps its row, so later numbers do not move, but it is marked and offers
    // nothing.
    ASSERT_EQ(list->items.size(), 4u);
    EXPECT_EQ(list->items[0].text, "AM 999 kHz");
    EXPECT_TRUE(list->items[0].offersType5);
    EXPECT_EQ(list->items[1].text, "FM 87.50 MHz");
    EXPECT_TRUE(list->items[1].offersType6);
    EXPECT_TRUE(list->items[2].marked);
    EXPECT_FALSE(list->items[2].offersType6);
    EXPECT_EQ(list->items[2].index, 2);
    EXPECT_EQ(list->items[3].text, "DAB 12");
    EXPECT_TRUE(list->items[3].offersType7);
    EXPECT_EQ(list->items[3].index, 1);
}

// ---------------------------------------------------------------- album art

TEST_F(OfflineReceiver, AlbumArtKeepsExactlyTheBodyBytesAndShowsOnlyForTheNetworkPlayer)
{
    connect();
    // The length is given because the data contains zero bytes; built from the literal alone, the
    // string would end after two bytes. It must match the Content-Length of 10 in the reply.
    const std::string image("\xff\xd8\0\0JFIF\0\x01", 10);
    feedRaw("@KXCUpdateNetusbAlbumArt:", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nContent-Type: image/jpeg\r\n\r\n"
                                             + image);
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 2u) << "main and zone 2";
    EXPECT_EQ(entries[0].record->address, "@KXCMainRefNetusbAlbumArt:");
    EXPECT_EQ(std::string(entries[0].image.begin(), entries[0].image.end()), image);
    EXPECT_EQ(last<AlbumArtReceiveData>("@KXCMainRefNetusbAlbumArt:")->hasImage, 1);
    // Zone 2 is told as well, but without an image, because its input is the tuner and the art
    // belongs to the network player.
    const auto tunerZone = last<AlbumArtReceiveData>("@KXCZone2RefNetusbAlbumArt:");
    EXPECT_EQ(tunerZone->hasImage, 0);
    EXPECT_EQ(tunerZone->imageSize, 0);

    log.clear();
    // Announces 50 bytes and delivers five. The image held from before must not stay either: the
    // zone is told that there is none.
    feedRaw("@KXCUpdateNetusbAlbumArt:", "HTTP/1.1 200 OK\r\nContent-Length: 50\r\n\r\nshort");
    EXPECT_EQ(last<AlbumArtReceiveData>("@KXCMainRefNetusbAlbumArt:")->hasImage, 0)
        << "a body shorter than announced is no image";
}

TEST_F(OfflineReceiver, ATrackWithoutUsableArtDropsTheHeldImage)
{
    connect();
    feedRaw("@KXCUpdateNetusbAlbumArt:", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nimg");
    // The last three are an address on another host and paths with a blank or a line break, which
    // cannot stand in an HTTP request line as they are. The doubled backslashes put JSON escapes
    // into the reply, so the line break first appears when the JSON is parsed.
    const char* urls[] = {"/art/2.kmf", "", "http://elsewhere/x.jpg", "/a b.jpg", "/a\\r\\nHost: x"};
    int id = 2;
    for (const char* url : urls) {
        SCOPED_TRACE(url);
        // Each round starts by giving the device an image again and then clearing the log, so the
        // record without an image can only come from the play information that follows. The id
        // rises with each round to make it a different picture from the one held.
        feedRaw("@KXCUpdateNetusbAlbumArt:", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nimg");
        log.clear();
        feed("@KXCNetusbPlayInfo:", std::string(R"({"input":"net_radio","albumart_id":")") + std::to_string(id++)
                                        + R"(","albumart_url":")" + url + R"("})");
        EXPECT_EQ(last<AlbumArtReceiveData>("@KXCMainRefNetusbAlbumArt:")->hasImage, 0);
    }
}

// ---------------------------------------------------------------- gets

TEST_F(OfflineReceiver, GetsAreAnsweredFromTheHeldRecordsOnly)
{
    // A get is answered from what the device holds, so before any reply there is silence, not a
    // record with an empty or zero value.
    device.sendRequest(KXCDevice::Get, "@KXCMainVolume:", "");
    device.sendRequest(KXCDevice::Get, "@KXCMainListInfo:", "");
    EXPECT_TRUE(log.entries().empty()) << "nothing is held yet";
    connect();
    // The toggles are commands and have no value to report. The unit does have the zone and the CD
    // player, so these gets are not answered as unavailable either, but not at all.
    device.sendRequest(KXCDevice::Get, "@KXCMainPowerToggle:", "");
    device.sendRequest(KXCDevice::Get, "@KXCCdTrayToggle:", "");
    EXPECT_TRUE(log.entries().empty());
    device.sendRequest(KXCDevice::Get, "@KXCMainVolume:", "");
    // The text carries the receiver's own number, 80, while the value of the same record is the
    // scaled 509.
    EXPECT_EQ(last<NormalReceiveData>("@KXCMainVolume:")->text, "80");
}

// ---------------------------------------------------------------- parts a unit lacks

// A unit with the main zone alone, no CD player, and a tuner of FM alone,
// its favourites kept per band.
const std::string kSmallerFeatures = R"({"system":{"input_list":[
    {"id":"tuner","play_info_type":"tuner"},{"id":"net_radio","play_info_type":"netusb"},
    {"id":"hdmi1","play_info_type":"none"}]},
  "zone":[{"id":"main","input_list":["tuner","net_radio","hdmi1"],
           "range_step":[{"id":"volume","min":0,"max":161,"step":1}]}],
  "tuner":{"func_list":["fm"],"preset":{"type":"separate"}}})";

// One row serves two tests: the answer to a get of the key, and the reports made on connecting.
struct PartKey
{
    const char* key;
    bool has; // whether the smaller unit has the key's zone and source
};

// Every kind of key of a zone, of a source its zones share, and of the
// tuner's favourites lists, for the smaller unit.
const PartKey kSmallerUnitKeys[] = {
    {"@KXCZone2PowerOn:", false},         {"@KXCZone2Volume:", false},
    {"@KXCZone2Input:", false},           {"@KXCZone2SoundProgram:", false},
    {"@KXCZone2PlayInfo:", false},        {"@KXCZone2Transportation:", false},
    {"@KXCZone2ListInfo:", false},        {"@KXCZone2RefNetusbAlbumArt:", false},
    {"@KXCZone2TunerPreset:", false},     {"@KXCZone2NetusbPreset:", false},
    {"@KXCZone3Status:", false},          {"@KXCZone3SoundProgramList:", false},
    {"@KXCZone4PowerToggle:", false},     {"@KXCCdPlayInfo:", false},
    {"@KXCCdTrayToggle:", false},         {"@KXCCdTransportationPlayback:", false},
    {"@KXCFavoritesTunerAm:", false},     {"@KXCFavoritesTunerDab:", false},
    {"@KXCFavoritesTunerCommon:", false}, {"@KXCMainVolume:", true},
    {"@KXCMainPowerOn:", true},           {"@KXCMainTransportation:", true},
    {"@KXCMainTunerPreset:", true},       {"@KXCMainNetusbPreset:", true},
    {"@KXCTunerPlayInfo:", true},         {"@KXCFavoritesTunerFm:", true},
    {"@KXCNetusbPlayInfo:", true},        {"@KXCNetusbTransportationPlayback:", true},
    {"@KXCDeviceInfo::", true},
};

// Tests here call describeSmallerUnit() in place of connect(), since connect() would feed the
// features of the larger unit. No CD reply and no zone 2 status are fed, and the device must
// connect without waiting for them.
class SmallerReceiver : public OfflineReceiver
{
protected:
    // Everything the smaller unit's features call for.
    void describeSmallerUnit()
    {
        feed("@KXCDeviceInfo::", kDeviceInfo);
        feed("@KXCFeatures:", kSmallerFeatures);
        feed("@KXCNameText:", kNameText);
        feed("@KXCMainStatus:", kMainStatus);
        feed("@KXCTunerPlayInfo:", kTuner);
        feed("@KXCNetusbPlayInfo:", kNetusb);
        feed("@KXCNetusbListInfo:", kList);
    }
    // Counts by kind and address together, so that an ordinary value for the same key is not taken
    // for an unavailable one.
    int unavailable(const std::string& address) const
    {
        int count = 0;
        for (const auto& entry : log.entries())
            count += entry.record->kind == ReceiveData::ValueUnavailable && entry.record->address == address;
        return count;
    }
};

// A get of a key of a part the unit lacks asks nothing and is answered
// with the record that the unit has no value for it, and with nothing else.
TEST_F(SmallerReceiver, AGetOfAKeyOfAPartTheUnitLacksIsAnsweredUnavailable)
{
    describeSmallerUnit();
    ASSERT_TRUE(device.isConnected());
    for (const PartKey& row : kSmallerUnitKeys) {
        SCOPED_TRACE(row.key);
        log.clear();
        device.sendRequest(KXCDevice::Get, row.key, "");
        // Checked in both directions: a key the unit lacks is answered exactly once, and a key it
        // has is never called unavailable, even where there is no value to give yet. Only for a
        // lacking key must the log hold nothing else.
        EXPECT_EQ(unavailable(row.key), row.has ? 0 : 1);
        if (!row.has) {
            EXPECT_EQ(log.entries().size(), 1u) << "a value besides";
        }
    }
}

// On connecting, the device reports every key of a part the unit lacks,
// after the connected report, whether that comes with the description or
// waits for the first answer after it: a page shows them, read or not.
TEST_F(SmallerReceiver, OnConnectingEveryKeyOfAPartTheUnitLacksIsReportedUnavailable)
{
    // Both ways of connecting are run, each with a fresh device and log, because the Connected
    // report is sent at a different moment: with the last record of the description, or with the
    // reply after it.
    for (const bool answerRequired : {false, true}) {
        SCOPED_TRACE(answerRequired ? "an answer required" : "connected by the description");
        ReceiverRecordLog connecting;
        const auto receiver = std::make_unique<KXCDevice>(&connecting, kIp, kDeviceId, "RX-A", "RX-A");
        receiver->setAnswerRequired(answerRequired);
        const auto give = [&](const std::string& key, const std::string& json) {
            const std::string bytes = reply(json);
            receiver->dataReceived(bytes.data(), bytes.size(), key);
        };
        for (const auto& [key, json] : {std::pair{"@KXCDeviceInfo::", kDeviceInfo}, {"@KXCFeatures:", kSmallerFeatures},
                                        {"@KXCMainStatus:", kMainStatus}, {"@KXCTunerPlayInfo:", kTuner},
                                        {"@KXCNetusbPlayInfo:", kNetusb}, {"@KXCNetusbListInfo:", kList}})
            give(key, json);
        // The description alone does not bring the Connected report in this mode; this status is
        // the answer that releases it.
        if (answerRequired)
            give("@KXCMainStatus:", kMainStatus);
        const auto entries = connecting.entries();
        const auto connected = std::find_if(entries.begin(), entries.end(), [](const ReceiverRecordLog::Entry& entry) {
            return entry.record->kind == ReceiveData::Connected;
        });
        // Has to stop the test on failure: with no Connected entry the iterator would be the end,
        // and every comparison of positions below would fail for the wrong reason.
        ASSERT_NE(connected, entries.end());
        std::set<std::string> reported;
        for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
            if (entry->record->kind != ReceiveData::ValueUnavailable)
                continue;
            // The iterators point into the same vector, so comparing them compares the order in
            // which the records were delivered. The set catches a key that is reported twice, as
            // insert then gives false.
            EXPECT_GT(entry, connected) << entry->record->address << " before the connected report";
            EXPECT_TRUE(reported.insert(entry->record->address).second) << entry->record->address << " twice";
        }
        // Looks both ways again: every lacking key must have been reported, and no key that the
        // unit has may be among them.
        for (const PartKey& row : kSmallerUnitKeys)
            EXPECT_EQ(reported.count(row.key), row.has ? 0u : 1u) << row.key;
    }
}

// The delegate is never called with the device's lock held: a delegate
// that waits for another thread to use the device must not deadlock.
class ReentrantLog : public ReceiverRecordLog
{
public:
    // Stays null until the handshake is over, so the messages sent while connecting start no
    // second thread.
    KXCDevice* device = nullptr;
    // Set once a request from another thread did not finish in time, and never taken back by a
    // later message that goes through.
    bool blocked = false;

    void messageReceived(ReceiveData* data) override
    {
        ReceiverRecordLog::messageReceived(data);
        // Reacts to the volume alone. The request made below asks for the power, whose record
        // comes back through this same method on the other thread and must end here, or each
        // message would start another request.
        if (!device || data->address != "@KXCMainVolume:")
            return;
        // The launch policy forces a real second thread; a deferred task would run on this one and
        // prove nothing about the lock. If the device held its lock during this call, the request
        // would wait for it while this call waits for the request. Destroying the future waits for
        // the task, so the request has ended before this method returns.
        auto other = std::async(std::launch::async, [this] { device->sendRequest(1, "@KXCMainPowerOn:", ""); });
        blocked = blocked || other.wait_for(5s) != std::future_status::ready;
    }
};

TEST(KxcDeviceLocks, TheDelegateIsCalledWithoutTheCommunicationLock)
{
    ReentrantLog log;
    const auto device = std::make_unique<KXCDevice>(&log, kIp, kDeviceId, "RX-A", "RX-A");
    // One zone and no players keep the handshake down to three replies. The volume range is
    // needed, because without a volume record the delegate would never start its second thread.
    for (const auto& [key, json] : std::vector<std::pair<std::string, std::string>>{
             {"@KXCDeviceInfo::", kDeviceInfo}, {"@KXCFeatures:", R"({"zone":[{"id":"main",
               "range_step":[{"id":"volume","min":0,"max":100}]}]})"}, {"@KXCMainStatus:", kMainStatus}}) {
        const std::string bytes = reply(json);
        device->dataReceived(bytes.data(), bytes.size(), key);
    }
    ASSERT_TRUE(device->isConnected());
    // Set only now, so that the two calls below are the ones tested: a reply that reports records
    // and a get that is answered from them. Each leads to the delegate by its own way through the
    // device.
    log.device = device.get();
    const std::string bytes = reply(R"({"power":"on","volume":81,"input":"net_radio"})");
    device->dataReceived(bytes.data(), bytes.size(), "@KXCMainStatus:");
    device->sendRequest(KXCDevice::Get, "@KXCMainVolume:", "");
    EXPECT_FALSE(log.blocked);
    // One volume record from the status reply and one from the get. This makes sure that the
    // delegate was reached on both ways, since blocked would also stay false if no volume had been
    // sent.
    EXPECT_EQ(log.all<NormalReceiveData>("@KXCMainVolume:").size(), 2u);
}

} // namespace
