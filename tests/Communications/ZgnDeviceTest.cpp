// The card player of the mixing engines (ZGN): against the simulator end to
// end, and fed lines directly where the exact request texts and the play
// list's edge cases are checked.

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/QRV/QJWDevice.h"
#include "Controller/Communications/QRV/QRVDevice.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "Controller/Communications/ZGN/ZGNDevice.h"
#include "tests/Support/CardPlayerHarness.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/GatedRecordLog.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::CardPlayer;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::DeviceFactory;
using TRLN_Communications::ListInfoReceiveData;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::PlayInfoReceiveData;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::TransportReceiveData;
using CardPlayerHarness::command;
using CardPlayerHarness::describe;
using CardPlayerHarness::feed;

// Held as strings so that comparing them with a record's address compares the characters and not
// two pointers.
const std::string playInfoKey = CardPlayer::playInfoKey;
const std::string listKey = CardPlayer::listInfoKey;
const std::string transportStateKey = CardPlayer::transportStateKey;
const std::string transportKey = CardPlayer::transportKey;
// The %x stays in the text as it is: a ListPage request for this very address asks for the types
// of all 100 slots, while one for a single slot, ".../Type 3 0", asks for nothing.
const std::string typeParameter = "PROC:Setup/0/SDPlay/Type %x 0";
const std::string pathParameter = "PROC:Setup/0/SDPlay/Path %x 0";
// The opening exchange reads all types first and then all paths, slots 0 to 99, so the reply for
// this address is the last one of the play list.
const std::string lastPathKey = "PROC:Setup/0/SDPlay/Path 99 0";

// The record's fields after its address and ids.
std::string fieldsOf(const ReceiveData& record)
{
    const std::string text = describe(record);
    // Cutting after this piece keeps the expected texts free of the random address. "kind 7
    // @SCENE:3 12 @0/65538 value 0 \"12\" flag 1" becomes "value 0 \"12\" flag 1"; the address and
    // id are part of the search text because a record's own address may start with @ too.
    const std::string ids = " @" + std::to_string(record.ipAddress) + "/" + std::to_string(record.deviceId) + " ";
    return text.substr(text.find(ids) + ids.size());
}

// The rows of the sample card's play list: slots 0, 2, 3, 4 and 5 hold
// something, slot 4 the root folder.
const char* const sampleRows = "\"SD Play List\" {001 Intro.wav 1 playable} {003 Main=Theme.wav 3 playable} "
                               "{004 Break.wav 4 playable} {005 \"Root Folder\" 5 playable} "
                               "{006 Live=2023 6 playable}";

// Runs a real device against the simulator over a loopback connection. Every test starts with a
// fresh pair and with the opening exchange fully reported, so the list is filled, slot 0 is
// current and no late record of the opening can slip in after a test clears the log.
class ZgnAgainstSimulator : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created ahead of the first ASSERT: GoogleTest calls TearDown even when SetUp has failed,
        // and TearDown uses m_simulator without checking it. The simulator must also be running
        // before the device starts to connect.
        m_simulator = std::make_unique<devsim::DeviceSimulator>(
            CardPlayerHarness::simulatorOptions(DeviceFactory::ZGN, m_address));
        ASSERT_TRUE(m_simulator->start()) << m_simulator->lastError();
        m_device = CardPlayerHarness::make(DeviceFactory::ZGN, &m_log, hostOrderAddress(m_address));
        ASSERT_NE(m_device, nullptr);
        ASSERT_TRUE(m_device->initialize());
        m_device->start();
        ASSERT_TRUE(m_log.waitForKind(ReceiveData::Connected));
        // Connected comes well before the play list is read. Without this second wait a test's
        // m_log.clear() could run in the middle of the read, and exact record counts would vary
        // from run to run.
        ASSERT_TRUE(m_log.waitFor(openingExchangeReported));
    }

    // The opening exchange has reported its last record. Its last list is
    // the one due after the last path reply: reported with that reply, just
    // ahead of the reply's own record and its play information, when the
    // reply ends a run of lines, else at the end of a later run. The
    // exchange's last reply, the current song, names the title: its record,
    // or the list and play information of its run, come last.
    static bool openingExchangeReported(const std::vector<ReceiverRecordLog::Entry>& entries)
    {
        // Optional because index 0 is a valid position. Later matches overwrite earlier ones, so
        // after the loop both name the last occurrence.
        std::optional<std::size_t> lastPath;
        std::optional<std::size_t> lastList;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const ReceiveData& record = *entries[i].record;
            if (record.kind == ReceiveData::GetTReply && record.address == lastPathKey)
                lastPath = i;
            else if (record.kind == ReceiveData::ListInfo && record.address == listKey)
                lastList = i;
        }
        // When the last path reply ends a run, the order is list, play information, reply record:
        // with the reply at 12 the list is at 10, and 10 + 2 is not below 12, so it counts. A list
        // at 9 belongs to an earlier reply and the wait goes on. Adding 2 to the list's index
        // avoids an unsigned subtraction that would wrap near zero.
        if (!lastPath || !lastList || *lastList + 2 < *lastPath)
            return false;
        // Starts behind the later of the two. With the list at 10 and the reply at 12 the search
        // begins at 13, which skips the play information at 11; that one went out with the path
        // reply, not with the answer about the current song.
        for (std::size_t i = std::max(*lastPath, *lastList) + 1; i < entries.size(); ++i) {
            const auto* play = dynamic_cast<const PlayInfoReceiveData*>(entries[i].record.get());
            if (play && play->address == playInfoKey && play->titleText == "001 Intro.wav")
                return true;
        }
        return false;
    }

    void TearDown() override
    {
        // The device goes first, while its peer is still there; stopping the simulator first would
        // look like a lost connection to a device that is still running.
        m_device.reset();
        m_simulator->stop();
    }

    // A status of -1 accepts any playback status; otherwise 0 is stopped, 1 paused and 2 playing.
    // The result is null when no such record arrives in time, so callers that read its fields must
    // check it.
    std::shared_ptr<const PlayInfoReceiveData> waitForTitle(const std::string& title, int status = -1)
    {
        return m_log.waitForRecord<PlayInfoReceiveData>(playInfoKey, [&](const PlayInfoReceiveData& p) {
            return p.titleText == title && (status < 0 || p.playbackStatus == status);
        });
    }

    // Counts over everything the simulator has received, the opening exchange included. A request
    // already sent once during the opening therefore has its first repetition at count 2.
    bool waitForLineCount(const std::string& line, std::size_t count) const
    {
        return CardPlayerHarness::waitForLineCount(*m_simulator, line, count);
    }

    std::string m_address = randomLoopbackAddress();
    std::unique_ptr<devsim::DeviceSimulator> m_simulator;
    ReceiverRecordLog m_log;
    // Declared last and so destroyed first: the device holds a pointer to m_log, which has to
    // outlive it.
    std::unique_ptr<DAZDevice> m_device;
};

TEST_F(ZgnAgainstSimulator, TheOpeningExchangeReadsThePlayListWhole)
{
    // The whole opening is 7 lines of set-up, 2 x 100 slot reads and 2 player queries, 209 lines
    // in this exact order.
    std::vector<std::string> expected = {"devstatus runmode",       "devinfo productname",   "scpmode encoding utf8",
                                         "scpmode keepalive 10000", "scpmode valuetype raw", "scpmode sstype text",
                                         "event PROC:DirectNotify 1"};
    // All types come before any path, not type and path slot by slot. The list can be reported
    // once the types are known, so this order lets it appear halfway through the read.
    for (const char* parameter : {"Type", "Path"}) {
        for (int slot = 0; slot < 100; ++slot)
            expected.push_back(std::string("gett PROC:Setup/0/SDPlay/") + parameter + " " + std::to_string(slot) + " 0");
    }
    expected.push_back("event PROC:AudioPlayerGetStatus");
    expected.push_back("event PROC:AudioPlayerGetCurrentSong");
    // The keep-alive (an empty line) may come at any moment.
    auto lines = m_simulator->receivedLines();
    // Keep-alives depend on timing, so they are taken out of the copy before positions are
    // compared.
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    // Must be an ASSERT: the next check forms lines.begin() + expected.size(), which is only valid
    // when that many lines exist. Lines beyond the opening are ignored.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);

    // The list is first reported once every slot has arrived, and again after
    // later replies of the read, at most once per reply; the records of the
    // read say status 0, and the last holds every path.
    const auto lists = m_log.all<ListInfoReceiveData>(listKey);
    ASSERT_GE(lists.size(), 1u);
    // The upper limit is one list when the last type arrives plus one for each of the 100 path
    // replies. Replies that arrive together share a list, so the real number depends on how the
    // data is split up on the way.
    EXPECT_LE(lists.size(), 101u);
    // Even the first list must have its five items, since a slot's type alone decides whether it
    // holds something; the path only adds the text.
    for (const auto& list : lists) {
        EXPECT_EQ(list->listStatus, 0);
        EXPECT_EQ(list->items.size(), 5u) << "every slot's type is in";
    }
    EXPECT_EQ(fieldsOf(*lists.back()), std::string("status 0 layer 0 total 5 start 0 playing -1 ") + sampleRows);

    // From here on the answers come out of the device's own state. Both requests are answered
    // before sendRequest returns, which is why the entries are read without a wait and must be
    // exactly two.
    m_log.clear();
    m_device->sendRequest(CardPlayer::Get, listKey, "");
    m_device->sendRequest(CardPlayer::Get, playInfoKey, "");
    const auto entries = m_log.entries();
    ASSERT_EQ(entries.size(), 2u);
    // The same list as above but with status 1: a list asked for with Get is marked differently
    // from one reported during the read, which says 0.
    EXPECT_EQ(fieldsOf(*entries[0].record), std::string("status 1 layer 0 total 5 start 0 playing -1 ") + sampleRows);
    EXPECT_EQ(fieldsOf(*entries[1].record),
              "template 7 repeat 0 shuffle 0 status 0 [||SD Card||001 Intro.wav||]");
    // The list is whole: a list page asks for nothing.
    EXPECT_EQ(command(*m_device, CardPlayer::ListPage, listKey, "8"), "<none>");
}

// The steps build on each other, as each starts from the slot and play status its predecessor
// left. Numbers sent to the engine count from 1, so "index=3" selects slot 2. Next from slot 0
// therefore skips the empty slot 1, and after the stop, Previous and ListPlay select a song
// without a play command.
TEST_F(ZgnAgainstSimulator, TransportCommandsFollowTheCurrentSlot)
{
    const struct
    {
        int kind;
        const char* address;
        const char* value;
        // Empty strings stand for the empty line that follows a play command. They document the
        // full text but are removed before the comparison, because a keep-alive looks the same.
        std::vector<const char*> lines; // sent, in this order
        const char* title;
        int status;
    } steps[] = {
        {CardPlayer::Play, CardPlayer::transportKey, "", {"event PROC:AudioPlayerTransport operation=play"},
         "001 Intro.wav", 2},
        // The next slot that holds something, and playing again after it.
        {CardPlayer::Next, CardPlayer::transportKey, "",
         {"event PROC:AudioPlayerSetCurrentSong index=3", "event PROC:AudioPlayerTransport operation=play", ""},
         "003 Main=Theme.wav", 2},
        // The engine has no pause: pausing stops.
        {CardPlayer::Pause, CardPlayer::transportStateKey, "", {"event PROC:AudioPlayerTransport operation=stop"},
         "003 Main=Theme.wav", 0},
        {CardPlayer::Previous, CardPlayer::transportKey, "", {"event PROC:AudioPlayerSetCurrentSong index=1"},
         "001 Intro.wav", 0},
        {CardPlayer::ListPlay, CardPlayer::listInfoKey, "5", {"event PROC:AudioPlayerSetCurrentSong index=5"},
         "005 \"Root Folder\"", 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.lines.front());
        // The simulator's lines keep accumulating, so the position before the request marks where
        // this step's own lines begin.
        const auto before = m_simulator->receivedLines().size();
        // Needed because titles repeat: Pause expects the same "003 Main=Theme.wav" as the step
        // before it, and an old record must not end the wait early.
        m_log.clear();
        m_device->sendRequest(step.kind, step.address, step.value);
        EXPECT_TRUE(waitForTitle(step.title, step.status));
        // The keep-alive (an empty line) may come at any moment; the empty
        // line after a play command is checked where the text is built.
        const auto lines = m_simulator->receivedLines();
        std::vector<std::string> sent(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
        sent.erase(std::remove(sent.begin(), sent.end(), std::string()), sent.end());
        std::vector<std::string> expected(step.lines.begin(), step.lines.end());
        expected.erase(std::remove(expected.begin(), expected.end(), std::string()), expected.end());
        // Compares only as many lines as the step names, so anything sent afterwards does not
        // matter. The min keeps resize from padding a short list with empty strings, which would
        // blur the failure message.
        sent.resize(std::min(sent.size(), expected.size()));
        EXPECT_EQ(sent, expected);
    }
    m_device->sendRequest(CardPlayer::Get, transportStateKey, "");
    const auto transport = m_log.last<TransportReceiveData>(transportStateKey);
    ASSERT_NE(transport, nullptr);
    // Of the 14 flags the first, third, fourth and fifth are set, for the four commands named in
    // the message. The second stays 0 although a Pause request is accepted and carried out as a
    // stop.
    EXPECT_EQ(fieldsOf(*transport), "template 3 flags 10111000000000") << "play, stop, previous, next";
}

TEST_F(ZgnAgainstSimulator, ScenesAreAskedForInTwoSteps)
{
    // A scene query starts with the parameter set, then asks within it.
    m_device->sendRequest(DAZDevice::SceneQuery, "", "");
    // The request names no parameter set, so the device asks for it first. The second line can
    // only be built from the first reply: the simulator answers 1, and the 1 appears in
    // "sscurrent_ex 1".
    ASSERT_TRUE(m_simulator->waitForLine("sscurrent_ex parameter_set", 5s));
    ASSERT_TRUE(m_simulator->waitForLine("sscurrent_ex 1", 5s));
    ASSERT_TRUE(m_log.waitForRecord<NormalReceiveData>("@SCENE:1 1"));

    // Recalling scene 12 of parameter set 3 reports its key twice: for the
    // reply and for the engine's notification of the new current scene.
    m_device->sendRequest(DAZDevice::SceneRecall, "@SCENE:3 12", "");
    ASSERT_TRUE(m_simulator->waitForLine("ssrecall_ex 3 12", 5s));
    // Both reports have to be in before the log is cleared below. A late second one has the same
    // key, "@SCENE:3 12", and would satisfy the next wait without the device having asked
    // anything.
    ASSERT_TRUE(m_log.waitFor([](const std::vector<ReceiverRecordLog::Entry>& entries) {
        return std::count_if(entries.begin(), entries.end(), [](const ReceiverRecordLog::Entry& e) {
                   return e.record->address == "@SCENE:3 12";
               }) == 2;
    }));

    // The engine names the parameter set; the device asks for the scene in it.
    m_log.clear();
    // Only the set is given here, so the scene number 12 in the record must come from the
    // simulator's answer to the follow-up question.
    m_simulator->notify("NOTIFY sscurrent_ex parameter_set 3");
    ASSERT_TRUE(m_simulator->waitForLine("sscurrent_ex 3", 5s));
    const auto scene = m_log.waitForRecord<NormalReceiveData>("@SCENE:3 12");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(describe(*scene), "kind 7 @SCENE:3 12 @0/65538 value 0 \"12\" flag 1");

    // The scene kept is answered without asking.
    m_log.clear();
    // This address makes the query a local one. The record is there as soon as sendRequest
    // returns, and it differs from the engine's report in its last field: flag 0 instead of 1.
    m_device->sendRequest(DAZDevice::SceneQuery, "GET_SNAPSHOT_WITHOUT_SEND", "");
    const auto kept = m_log.all<NormalReceiveData>();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(describe(*kept[0]), "kind 7 @SCENE:3 12 @0/65538 value 0 \"12\" flag 0");
}

TEST_F(ZgnAgainstSimulator, TheCardAndTheSynchronisation)
{
    // Removing the card makes the device ask for the current song again. Count 2 is the request of
    // the opening plus this one, and count 3 further down adds the one after the card is back.
    m_simulator->notify("NOTIFY event PROC:Media sdcard=extracted");
    ASSERT_TRUE(waitForLineCount("event PROC:AudioPlayerGetCurrentSong", 2));
    const auto play = waitForTitle("No SD Card");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(fieldsOf(*play), "template 7 repeat 0 shuffle 0 status 0 [||SD Card||No SD Card||]");
    EXPECT_EQ(command(*m_device, CardPlayer::Play, transportKey, ""), "<none>") << "no card, no transport";

    m_log.clear();
    m_simulator->notify("NOTIFY event PROC:Media sdcard=inserted");
    ASSERT_TRUE(waitForLineCount("event PROC:AudioPlayerGetCurrentSong", 3));
    // The title has to be known again before Play is tried: with no song in the current slot the
    // command would be refused for that reason, whether or not the card is recognised.
    ASSERT_TRUE(waitForTitle("001 Intro.wav"));
    EXPECT_NE(command(*m_device, CardPlayer::Play, transportKey, ""), "<none>");

    // Out of step: the engine is read again and the device announced anew.
    m_log.clear();
    // Only the change to inactive starts the new read; an active notification on its own reports
    // nothing, as MalformedLinesReportNothing checks.
    m_simulator->notify("NOTIFY event PROC:SynchronizationSetStatus active");
    m_simulator->notify("NOTIFY event PROC:SynchronizationSetStatus inactive");
    ASSERT_TRUE(m_log.waitForKind(ReceiveData::Connected));
    // The path of slot 99 is the last slot request of a read, so its second occurrence shows that
    // the device has asked for the whole list again.
    EXPECT_TRUE(waitForLineCount("gett PROC:Setup/0/SDPlay/Path 99 0", 2));
    // Four status requests: one in the opening, one for each of the two card changes and one for
    // this new read.
    EXPECT_TRUE(waitForLineCount("event PROC:AudioPlayerGetStatus", 4));
    const auto connected = m_log.entries();
    // Cannot end at connected.end(), because the wait above has already seen a Connected record
    // since the log was cleared.
    const auto record = std::find_if(connected.begin(), connected.end(),
                                     [](const auto& e) { return e.record->kind == ReceiveData::Connected; });
    EXPECT_EQ(describe(*record->record),
              "kind 0  @" + std::to_string(hostOrderAddress(m_address)) + "/65538 \"ZGM-1\"");
}

// A connected engine without transport whose play list is fed to it.
class ZgnPlayList : public ::testing::Test
{
protected:
    // There is no socket and no simulator here: fed lines are handled during the call to feed, so
    // tests look at the log directly afterwards without waiting.
    void SetUp() override
    {
        m_device = CardPlayerHarness::connectedWithoutTransport(DeviceFactory::ZGN, &m_log);
        ASSERT_NE(m_device, nullptr);
        ASSERT_TRUE(m_device->isConnected());
        // Slots 0 and 2 hold a.wav and b.wav, slot 4 the root folder.
        readPlayList({{0, 1}, {2, 1}, {4, 2}}, {{0, "a.wav"}, {2, "b.wav"}});
    }

    // The replies of the whole read: every slot's type, then every path.
    void readPlayList(const std::map<int, int>& types, const std::map<int, std::string>& paths)
    {
        // A type of 1 marks a song, 2 the root folder and 0 an empty slot; slots missing from the
        // map are sent as 0. Every slot must get an answer, since the list counts as complete only
        // when all 100 types are in. Slot 2 of the fixture is fed as: OK gett
        // PROC:Setup/0/SDPlay/Type 2 0 "1".
        for (int slot = 0; slot < 100; ++slot) {
            const auto type = types.find(slot);
            feed(*m_device, {"OK gett PROC:Setup/0/SDPlay/Type " + std::to_string(slot) + " 0 \""
                             + std::to_string(type == types.end() ? 0 : type->second) + "\""});
        }
        // Slots without a path get an empty string. That includes slot 4, whose text "Root Folder"
        // comes from its type.
        for (int slot = 0; slot < 100; ++slot) {
            const auto path = paths.find(slot);
            feed(*m_device, {"OK gett PROC:Setup/0/SDPlay/Path " + std::to_string(slot) + " 0 \""
                             + (path == paths.end() ? std::string() : path->second) + "\""});
        }
    }

    std::string playInfoAfter(const std::string& line)
    {
        m_log.clear();
        feed(*m_device, {line});
        const auto play = m_log.last<PlayInfoReceiveData>(playInfoKey);
        return play ? fieldsOf(*play) : std::string("<none>");
    }

    // A text of the player's state, for comparing before and after a line. It works through m_log,
    // so tests check what a line reported before they call it.
    std::string state() { return CardPlayerHarness::playerState(*m_device, m_log); }

    ReceiverRecordLog m_log;
    std::unique_ptr<DAZDevice> m_device;
};

TEST_F(ZgnPlayList, SongTextsAndTheNeighbouringSlots)
{
    m_log.clear();
    m_device->sendRequest(CardPlayer::Get, listKey, "");
    const auto list = m_log.last<ListInfoReceiveData>(listKey);
    ASSERT_NE(list, nullptr);
    // Both the number in an item's text and its index are the slot plus one: slot 2 appears as
    // "003 b.wav" with index 3.
    EXPECT_EQ(fieldsOf(*list), "status 1 layer 0 total 3 start 0 playing -1 \"SD Play List\" {001 a.wav 1 playable} "
                               "{003 b.wav 3 playable} {005 \"Root Folder\" 5 playable}");

    const std::string setSong = "event PROC:AudioPlayerSetCurrentSong index=";
    const std::string play = "event PROC:AudioPlayerTransport operation=play\n";
    // Replies are fed to one device in sequence, so later rows rely on earlier ones: the play
    // notification in the third row is why the fourth expects a play command after the song is
    // set. At slot 4 nothing follows, so Next builds no text, while Pause still stops the engine.
    const struct
    {
        const char* reply; // fed first
        int kind;
        std::string expected;
    } cases[] = {
        // Stopped at slot 0: next is slot 2; nothing before slot 0.
        {"OK event PROC:AudioPlayerGetCurrentSong index=1", CardPlayer::Next, setSong + "3\n"},
        {"OK event PROC:AudioPlayerGetCurrentSong index=1", CardPlayer::Previous, "<none>"},
        // Playing: the play command follows, then an empty line.
        {"NOTIFY event PROC:AudioPlayerTransport operation=play", CardPlayer::Next, setSong + "3\n" + play + "\n"},
        {"OK event PROC:AudioPlayerSetCurrentSong index=3", CardPlayer::Previous, setSong + "1\n" + play + "\n"},
        {"OK event PROC:AudioPlayerSetCurrentSong index=5", CardPlayer::Next, "<none>"},
        {"OK event PROC:AudioPlayerSetCurrentSong index=5", CardPlayer::Pause,
         "event PROC:AudioPlayerTransport operation=stop\n"},
        // The current slot is empty, or none: no transport at all.
        {"OK event PROC:AudioPlayerSetCurrentSong index=2", CardPlayer::Play, "<none>"},
        {"OK event PROC:AudioPlayerSetCurrentSong index=2", CardPlayer::Next, "<none>"},
        {"OK event PROC:AudioPlayerGetCurrentSong \"song is not set up\"", CardPlayer::Stop, "<none>"},
    };
    for (const auto& c : cases) {
        feed(*m_device, {c.reply});
        EXPECT_EQ(command(*m_device, c.kind, transportKey, ""), c.expected) << c.reply << ", kind " << c.kind;
    }
}

// Checks how each reply changes title and status, with the state running on from line to line. A
// reply to next or prev moves by exactly one slot and only if that slot holds something, unlike a
// Next request, which skips gaps.
TEST_F(ZgnPlayList, RepliesUpdateThePlayInformation)
{
    const std::string prefix = "template 7 repeat 0 shuffle 0 status ";
    // The status shown is not always the one kept. After play the device keeps 2; index=0 means no
    // current song and is shown as status 0, yet the later index=101 shows 2 again. An index too
    // large for a number is treated like 0, and "3x" is read up to its digits as 3, which is slot
    // 2, b.wav.
    const struct
    {
        const char* line;
        std::string expected; // "<none>": nothing reported
    } steps[] = {
        {"OK event PROC:AudioPlayerGetCurrentSong index=1", prefix + "0 [||SD Card||001 a.wav||]"},
        {"OK event PROC:AudioPlayerGetStatus status=pause", prefix + "1 [||SD Card||001 a.wav||]"},
        {"OK event PROC:AudioPlayerGetStatus status=bogus", "<none>"},
        {"OK event PROC:AudioPlayerGetStatus", "<none>"},
        {"NOTIFY event PROC:AudioPlayerTransport operation=play", prefix + "2 [||SD Card||001 a.wav||]"},
        // Slot 1 is empty: no step to it.
        {"OK event PROC:AudioPlayerTransport operation=next", prefix + "2 [||SD Card||001 a.wav||]"},
        {"NOTIFY event PROC:AudioPlayerSetCurrentSong index=5", prefix + "2 [||SD Card||005 \"Root Folder\"||]"},
        {"OK event PROC:AudioPlayerTransport operation=prev", prefix + "2 [||SD Card||005 \"Root Folder\"||]"},
        {"OK event PROC:AudioPlayerTransport operation=rewind", "<none>"},
        {"OK event PROC:AudioPlayerGetCurrentSong index=2", prefix + "2 [||SD Card||No Assign||]"},
        {"OK event PROC:AudioPlayerGetCurrentSong index=0", prefix + "0 [||SD Card||No Assign||]"},
        {"OK event PROC:AudioPlayerGetCurrentSong index=99999999999", prefix + "0 [||SD Card||No Assign||]"},
        {"OK event PROC:AudioPlayerGetCurrentSong index=101", prefix + "2 [||SD Card||No Assign||]"},
        {"OK event PROC:AudioPlayerGetCurrentSong index=3x", prefix + "2 [||SD Card||003 b.wav||]"},
        {"OK event PROC:AudioPlayerGetCurrentSong whatever", "<none>"},
        {"OK event PROC:AudioPlayerTransport \"song is not set up\"", prefix + "0 [||SD Card||No Assign||]"},
        {"OK event PROC:AudioPlayerGetStatus \"sdcard is not inserted\"", prefix + "0 [||SD Card||No SD Card||]"},
    };
    for (const auto& step : steps)
        EXPECT_EQ(playInfoAfter(step.line), step.expected) << step.line;
}

TEST_F(ZgnPlayList, RequestTexts)
{
    // A ListPage for the type parameter yields one text with all 100 type requests in slot order;
    // the paths are not part of it.
    std::string reads;
    for (int slot = 0; slot < 100; ++slot)
        reads += "gett PROC:Setup/0/SDPlay/Type " + std::to_string(slot) + " 0\n";
    const struct
    {
        int kind;
        std::string address;
        // The value ends up inside a command line, so its form matters. ListPlay takes a bare
        // number: "7 operation=stop" would add an argument of its own and is refused. EventLine
        // quotes and escapes a value with blanks or quotes, but refuses one with a line end, which
        // would begin a second command.
        std::string value;
        // ListPlay with 7 still builds a command although slot 6 is empty in this fixture: the
        // number is passed on without a look at the list. Texts that grow too long, like the scene
        // query with 2000 digits, are dropped whole and not cut off.
        std::string expected;
    } cases[] = {
        {CardPlayer::ListPage, typeParameter, "", reads},
        {CardPlayer::ListPage, listKey, "0", "<none>"},
        {CardPlayer::ListPage, "PROC:Setup/0/SDPlay/Type 3 0", "", "<none>"},
        {CardPlayer::ListPlay, listKey, "7", "event PROC:AudioPlayerSetCurrentSong index=7\n"},
        {CardPlayer::ListPlay, listKey, "7 operation=stop", "<none>"},
        {CardPlayer::ListPlay, listKey, "", "<none>"},
        {CardPlayer::ListPlay, transportKey, "7", "<none>"},
        {CardPlayer::ListTop, listKey, "0", "<none>"},
        {CardPlayer::ListOpen, listKey, "1", "<none>"},
        {CardPlayer::Repeat, transportKey, "", "<none>"},
        {CardPlayer::Shuffle, transportKey, "", "<none>"},
        {CardPlayer::Play, "PROC:Other", "", "<none>"},
        {DAZDevice::SceneQuery, "", "", "sscurrent_ex parameter_set\n"},
        {DAZDevice::SceneQuery, "", "12", "sscurrent_ex 12\n"},
        {DAZDevice::SceneQuery, "", "1 2", "sscurrent_ex parameter_set\n"},
        {DAZDevice::SceneQuery, "", std::string(2000, '1'), "<none>"},
        {CardPlayer::EventLine, "PROC:DirectNotify", "1", "event PROC:DirectNotify 1\n"},
        {CardPlayer::EventLine, "PROC:AudioPlayerGetStatus", "", "event PROC:AudioPlayerGetStatus\n"},
        {CardPlayer::EventLine, "PROC:Text", "a \"b\"", "event PROC:Text \"a \\\"b\\\"\"\n"},
        {CardPlayer::EventLine, "PROC:Text", "a\nset X 0 0 1", "<none>"},
        {CardPlayer::EventLine, "PROC:A B", "1", "<none>"},
        {CardPlayer::EventLine, "", "1", "<none>"},
        {CardPlayer::EventLine, "PROC:Long", std::string(1100, 'x'), "<none>"},
        {DAZDevice::GetParameter, "PROC:Setup/0/SDPlay/Path 3 0", "",
         "get PROC:Setup/0/SDPlay/Path 3 0\ngett PROC:Setup/0/SDPlay/Path 3 0\n"},
    };
    // The value is shortened in the message because some rows carry more than a thousand
    // characters.
    for (const auto& c : cases)
        EXPECT_EQ(command(*m_device, c.kind, c.address, c.value), c.expected)
            << "kind " << c.kind << " " << c.address << " " << c.value.substr(0, 40);
}

// Of the list requests a track list sends, the engine is said to act on
// exactly those it builds a command for; a folder player acts on opening a
// folder.
TEST_F(ZgnPlayList, ItIsSaidToActOnTheListRequestsItBuildsACommandFor)
{
    const int kinds[] = {CardPlayer::ListTop, CardPlayer::ListPlay, CardPlayer::ListOpen, 23, 24, 25, 26, 27,
                         CardPlayer::ListPage};
    // Compares two independent answers for each kind: whether the device builds any text and what
    // the factory claims. The value 3 is a filled slot, so ListPlay is not refused for its
    // argument. ListPage builds nothing here because the list is already complete, and the factory
    // has to agree.
    for (const int kind : kinds)
        EXPECT_EQ(command(*m_device, kind, listKey, "3") != "<none>",
                  DeviceFactory::actsOnListRequest(DeviceFactory::ZGN, kind))
            << "kind " << kind;
    // The contrast: the same request kind that this engine ignores is acted on by a player with
    // folders.
    EXPECT_TRUE(DeviceFactory::actsOnListRequest(DeviceFactory::QRV, CardPlayer::ListOpen));
}

// Only lines for exactly the two play-list parameters, slots 0 to 99 and
// second index 0, touch the play list.
TEST_F(ZgnPlayList, OnlyThePlayListParametersFillSlots)
{
    // Slot 3, which most of the lines name, is empty in the fixture. If a type line were accepted
    // by mistake, a new item would show up in the list and in this state.
    const std::string before = state();
    // Each line misses the accepted form in a single respect, for example a cut or extended name,
    // slot 100 or -1, second index 1, trailing letters, leading zeros, lower case, a reply form
    // other than gett, or no value.
    for (const std::string line : {"NOTIFY set PROC: 3 0 1", "NOTIFY set PROC:Setup/0/SDPlay/Typ 3 0 1",
                                   "NOTIFY set PROC:Setup/0/SDPlay/TypeX 3 0 1",
                                   "NOTIFY set PROC:Setup/0/SDPlay 3 0 1", "NOTIFY set PROC:Setup/0/SDPlay/Type 100 0 1",
                                   "NOTIFY set PROC:Setup/0/SDPlay/Type 123456 0 1",
                                   "NOTIFY set PROC:Setup/0/SDPlay/Type -1 0 1", "NOTIFY set PROC:Setup/0/SDPlay/Type 3 1 1",
                                   "NOTIFY set PROC:Setup/0/SDPlay/Type 3x 0 1", "NOTIFY set PROC:Setup/0/SDPlay/Type 3 0x 1",
                                   "NOTIFY set PROC:Setup/0/SDPlay/Path 003 0 x", "OK set PROC:Setup/0/SDPlay/Type 3 0 1",
                                   "OK get PROC:Setup/0/SDPlay/Type 3 0 1", "OK gett PROC:Setup/0/SDPlay/Type 3 0",
                                   "NOTIFY set proc:setup/0/sdplay/type 3 0 1"}) {
        m_log.clear();
        feed(*m_device, {line});
        // Only list and play records are ruled out. Such a line may still be an ordinary parameter
        // and produce its plain record.
        EXPECT_TRUE(m_log.all<ListInfoReceiveData>().empty()) << line;
        EXPECT_TRUE(m_log.all<PlayInfoReceiveData>().empty()) << line;
        EXPECT_EQ(state(), before) << line;
    }
    // A notification for a slot reports the list at once, and the plain
    // parameter record follows.
    m_log.clear();
    // Two lines fed one after the other form two runs, so each brings its own list and play
    // information before its plain record, six records in all.
    feed(*m_device, {"NOTIFY setn PROC:Setup/0/SDPlay/Type 99 0 1", "NOTIFY set PROC:Setup/0/SDPlay/Path 99 0 \"z=1.wav\""});
    std::vector<std::string> kinds;
    for (const auto& entry : m_log.entries())
        kinds.push_back(std::to_string(entry.record->kind) + " " + entry.record->address);
    EXPECT_EQ(kinds, (std::vector<std::string>{"14 @SCPQRVSDGetListInfo:", "11 @SCPQRVSDGetPlayInfo:",
                                               "2 PROC:Setup/0/SDPlay/Type 99 0", "14 @SCPQRVSDGetListInfo:",
                                               "11 @SCPQRVSDGetPlayInfo:", "5 PROC:Setup/0/SDPlay/Path 99 0"}));
    const auto list = m_log.last<ListInfoReceiveData>(listKey);
    ASSERT_NE(list, nullptr);
    // A change announced by the engine gives status 1, while the replies of a read give 0.
    EXPECT_EQ(list->listStatus, 1);
    // The highest slot, 99, becomes number 100 and fills all three digits. The = inside the file
    // name must survive.
    EXPECT_EQ(list->items.back().text, "100 z=1.wav");
    EXPECT_EQ(list->items.back().index, 100);
}

// Lines that are no well-formed player replies: nothing crashes, nothing is
// reported, and the player is left as it was.
TEST_F(ZgnPlayList, MalformedLinesReportNothing)
{
    // Puts slot 2 in place as the current song, so that a wrongly accepted line has a title and
    // position it could visibly disturb.
    feed(*m_device, {"OK event PROC:AudioPlayerGetCurrentSong index=3"});
    const std::string before = state();
    // Among these are known events in the wrong form, such as a GetStatus notification where only
    // the OK reply counts, wrong keys or missing values, error replies, bare keywords, an empty
    // line and a text of 70000 digits.
    for (const std::string& line : std::vector<std::string>{
             "OK event PROC:AudioPlayerGetStatus status=bogus", "OK event PROC:AudioPlayerGetStatus nothing=1",
          "OK event PROC:AudioPlayerGetStatus =stop", "OK event PROC:AudioPlayerGetStatus status",
          "NOTIFY event PROC:AudioPlayerGetStatus status=play", "OK event PROC:AudioPlayerGetCurrentSong",
          "OK event PROC:AudioPlayerGetCurrentSong idx=2", "NOTIFY event PROC:AudioPlayerGetCurrentSong index=2",
          "NOTIFY event PROC:AudioPlayerSetCurrentSong index", "OK event PROC:AudioPlayerTransport operation=",
          "NOTIFY event PROC:AudioPlayerTransport", "NOTIFY event PROC:SynchronizationSetStatus active",
          "NOTIFY event PROC:SynchronizationSetStatus Inactive", "OK event PROC:SynchronizationSetStatus inactive",
          "NOTIFY event PROC:Media card=inserted", "OK event PROC:Media sdcard=extracted",
          "ERROR event PROC:AudioPlayerGetStatus InvalidArgument", "ERROR sscurrent_ex InvalidArgument",
          "ERROR ssrecall_ex UnknownAddress", "OK sscurrent_ex", "NOTIFY sscurrent_ex", "OK ssrecall_ex",
          "OK event PROC:Unknown status=play", "OK event", "NOTIFY", "OK", "", "\x80\xff\x01 x",
          "OK gett PROC:Setup/0/SDPlay/Type 1 0",
          "NOTIFY set PROC:Setup/0/SDPlay/Type 1 0 99999999999",
          "OK event PROC:AudioPlayerGetCurrentSong \"" + std::string(70000, '9') + "\""}) {
        m_log.clear();
        feed(*m_device, {line});
        // Stricter than in the test before: no record of whatever kind may appear, not even a
        // plain one. The message shows 80 characters at most because of the very long last line.
        EXPECT_TRUE(m_log.entries().empty()) << line.substr(0, 80);
        EXPECT_EQ(state(), before) << line.substr(0, 80);
    }
}

// ---------------------------------------------------------------------------
// A run of play-list lines

struct SlotRun
{
    const char* form; // what each line begins with, before the parameter
    // Expected status of the reported list: 1 when the lines are notifications, 0 when they are
    // replies to a read.
    std::int32_t listStatus;

    // Shows the line form in the test output. The suite has no name generator, so its tests are
    // merely numbered and this text tells them apart.
    friend void PrintTo(const SlotRun& run, std::ostream* out) { *out << run.form; }
};

class ZgnSlotRun : public ::testing::TestWithParam<SlotRun>
{
};

// The engine sends a run of play-list lines that the device reads in one
// go: every slot's type, then every slot's path three times over. Each line
// still reaches the controller as its plain record, but the list, which
// holds every slot, goes out once, after the last line: the slots
// serialised are those of one list, not of one list per line.
TEST_P(ZgnSlotRun, ARunOfSlotLinesReportsTheListOnceAfterItsLastLine)
{
    const SlotRun& run = GetParam();
    // A peer driven by the test itself rather than the simulator, since the test must decide which
    // bytes arrive and when.
    DazPeer peer;
    // Blocks the thread that delivers the record with this address until open() is called.
    // Everything sent in the meantime piles up unread.
    GatedRecordLog log("MIXER:Gate");
    auto device = CardPlayerHarness::make(DeviceFactory::ZGN, &log, peer.hostAddress(), false, false);
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->initialize());
    ASSERT_TRUE(peer.accept());
    device->start();
    peer.answerOpening(-1, CardPlayerHarness::productOf(DeviceFactory::ZGN));
    ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));
    // The receive thread waits at the gate's record while the run is sent.
    peer.send("NOTIFY set MIXER:Gate 0 0 1\n");
    // The run may be sent only once the receive thread is really held. Otherwise the device could
    // read the first lines on their own and report a list for that part.
    ASSERT_TRUE(log.waitUntilHeld());

    constexpr int slots = 100;
    constexpr int rounds = 3;
    std::string lines;
    // Type 1 for every slot makes all 100 hold a song, so a full list has exactly 100 items.
    for (int slot = 0; slot < slots; ++slot)
        lines += std::string(run.form) + " PROC:Setup/0/SDPlay/Type " + std::to_string(slot) + " 0 1\n";
    std::vector<std::string> lastPath(slots);
    // n runs from 0 to 299 and each round overwrites the one before. Slot 0 gets s0.wav, s100.wav
    // and finally s200.wav; slot 99 ends with s299.wav. A list built too early would show an older
    // name.
    for (int n = 0; n < slots * rounds; ++n) {
        const int slot = n % slots;
        lastPath[slot] = "s" + std::to_string(n) + ".wav";
        lines += std::string(run.form) + " PROC:Setup/0/SDPlay/Path " + std::to_string(slot) + " 0 \""
                 + lastPath[slot] + "\"\n";
    }
    // 100 type lines plus 3 x 100 path lines, 400 in total.
    const int lineCount = slots * (rounds + 1);
    peer.send(lines);
    // All bytes must have arrived at the device before the gate opens, so that the receive thread
    // finds the run complete and takes it as one.
    ASSERT_TRUE(peer.waitUntilAcknowledged());
    log.open();

    std::vector<std::string> expected;
    for (int slot = 0; slot < slots; ++slot) {
        std::string number = std::to_string(slot + 1);
        // Pads the number to three digits: slot 0 gives "001" and slot 99 gives "100". With 100
        // slots the number never has more than three digits, so the unsigned subtraction cannot
        // wrap.
        number.insert(0, 3 - number.size(), '0');
        expected.push_back(number + " " + lastPath[slot]);
    }
    const auto textsOf = [](const ListInfoReceiveData& list) {
        std::vector<std::string> texts;
        for (const auto& item : list.items)
            texts.push_back(item.text);
        return texts;
    };
    // Waits for a list with the final names. Earlier incomplete lists would not fail here; they
    // are caught by the count further down.
    ASSERT_TRUE(log.waitForRecord<ListInfoReceiveData>(
        listKey, [&](const ListInfoReceiveData& list) { return textsOf(list) == expected; }));
    // The lists may be counted only after all 400 plain records are in, because the last of them
    // closes the run. rfind with position 0 tests for a prefix, which leaves out the gate's record
    // and the list and play keys, as those begin with @.
    ASSERT_TRUE(log.waitFor([&](const std::vector<ReceiverRecordLog::Entry>& entries) {
        return std::count_if(entries.begin(), entries.end(), [](const ReceiverRecordLog::Entry& e) {
                   return e.record->address.rfind("PROC:Setup/0/SDPlay/", 0) == 0;
               }) == lineCount;
    })) << "every line's plain record";

    const auto lists = log.all<ListInfoReceiveData>(listKey);
    // Sums the items of all lists as a measure of the work done. One list per path line would
    // already come to 300 x 100 = 30000 items, while a single list has 100.
    std::size_t slotsSerialised = 0;
    for (const auto& list : lists)
        slotsSerialised += list->items.size();
    EXPECT_EQ(lists.size(), 1u);
    EXPECT_EQ(slotsSerialised, static_cast<std::size_t>(slots)) << lineCount << " lines";
    EXPECT_EQ(lists.back()->listStatus, run.listStatus);
    EXPECT_EQ(lists.back()->items.back().index, slots);
    // The play information follows the list, ahead of the last line's
    // plain record.
    const auto addresses = log.addresses();
    // Looks for the first list. Since exactly the play information and the record of the last path
    // line may follow it, the other 399 plain records must have gone out before the list.
    const auto list = std::find(addresses.begin(), addresses.end(), listKey);
    ASSERT_NE(list, addresses.end());
    EXPECT_EQ(std::vector<std::string>(list + 1, addresses.end()),
              (std::vector<std::string>{playInfoKey, "PROC:Setup/0/SDPlay/Path 99 0"}));
}

INSTANTIATE_TEST_SUITE_P(Forms, ZgnSlotRun,
                         ::testing::Values(SlotRun{"NOTIFY set", 1}, SlotRun{"NOTIFY setn", 1},
                                           SlotRun{"OK gett", 0}));

// Nothing is initialised or started here, so the devices need neither a peer nor a log, and null
// is passed for the latter.
TEST(ZgnFactory, CardPlayersAreBuiltAtTheirFamilyCodesAndNameTheirInput)
{
    using TRLN_Communications::QJWDevice;
    using TRLN_Communications::QRVDevice;
    using TRLN_Communications::ZGNDevice;
    const auto qrv = CardPlayerHarness::make(DeviceFactory::QRV, nullptr, 0x7F000002u);
    const auto qjw = CardPlayerHarness::make(DeviceFactory::QJW, nullptr, 0x7F000002u);
    const auto zgn = CardPlayerHarness::make(DeviceFactory::ZGN, nullptr, 0x7F000002u);
    ASSERT_TRUE(qrv && qjw && zgn);
    // typeid applied to a reference gives the type of the object actually built, so this checks
    // the factory's choice and not the declared pointer type.
    const auto &qrvMade = *qrv, &qjwMade = *qjw, &zgnMade = *zgn;
    EXPECT_EQ(typeid(qrvMade), typeid(QRVDevice));
    EXPECT_EQ(typeid(qjwMade), typeid(QJWDevice));
    EXPECT_EQ(typeid(zgnMade), typeid(ZGNDevice));

    // Input numbers as the factory expects them. A player names its card only for inputs of its
    // own family: 0 for QRV and QJW, 1 for ZGN, while 2 is accepted for both QJW and ZGN. For an
    // input of another family the answer is an empty optional, not an empty text.
    constexpr int sdp = 0;
    constexpr int ksdp = 1;
    constexpr int manualIp = 2;
    const std::optional<std::string> card = std::string("SD Card");
    EXPECT_EQ(DeviceFactory::inputName(sdp, *qrv, "x"), card);
    EXPECT_EQ(DeviceFactory::inputName(sdp, *qjw, "x"), card);
    EXPECT_EQ(DeviceFactory::inputName(manualIp, *qjw, "x"), card);
    EXPECT_EQ(DeviceFactory::inputName(ksdp, *qrv, "x"), std::nullopt);
    EXPECT_EQ(DeviceFactory::inputName(ksdp, *zgn, "x"), card);
    EXPECT_EQ(DeviceFactory::inputName(manualIp, *zgn, "x"), card);
    EXPECT_EQ(DeviceFactory::inputName(sdp, *zgn, "x"), std::nullopt);
}

} // namespace
