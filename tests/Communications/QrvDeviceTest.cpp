// The card players of the matrix processors (QRV and the larger QJW):
// against the simulator end to end, and fed lines directly where the exact
// request texts and the mirror's edge cases are checked.

#include "Controller/Communications/DAZ/CardPlayer.h"
#include "Controller/Communications/QRV/QJWDevice.h"
#include "Controller/Communications/QRV/QRVDevice.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "tests/Support/CardPlayerHarness.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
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

using PlayInfo = std::shared_ptr<const PlayInfoReceiveData>;
using List = std::shared_ptr<const ListInfoReceiveData>;

// Turned into std::string once here, since these keys serve both as the address of requests and as
// the filter for the records that come back.
const std::string playInfoKey = CardPlayer::playInfoKey;
const std::string listKey = CardPlayer::listInfoKey;
const std::string transportStateKey = CardPlayer::transportStateKey;
const std::string transportKey = CardPlayer::transportKey;

std::vector<std::string> rowTexts(const ListInfoReceiveData& list)
{
    std::vector<std::string> texts;
    for (const auto& row : list.items)
        texts.push_back(row.text);
    return texts;
}

// Rows count over subfolders and files together, so the index of a file here differs from its
// fileindex on the card whenever subfolders come first.
std::vector<std::int32_t> rowIndexes(const ListInfoReceiveData& list)
{
    std::vector<std::int32_t> indexes;
    for (const auto& row : list.items)
        indexes.push_back(row.index);
    return indexes;
}

// A QRV or QJW device connected to a simulated matrix processor with the
// sample card: three subfolders and twenty files at the root.
class QrvAgainstSimulator : public ::testing::TestWithParam<int>
{
protected:
    // The simulator must be running before the device starts to connect. A failed ASSERT leaves
    // SetUp at once; GoogleTest then skips the test body but still runs TearDown. The last wait,
    // for 23 rows (3 subfolders and 20 files), lets every test begin with the root folder known to
    // the device.
    void SetUp() override
    {
        m_simulator = std::make_unique<devsim::DeviceSimulator>(
            CardPlayerHarness::simulatorOptions(GetParam(), m_address));
        ASSERT_TRUE(m_simulator->start()) << m_simulator->lastError();
        m_device = CardPlayerHarness::make(GetParam(), &m_log, hostOrderAddress(m_address));
        ASSERT_NE(m_device, nullptr);
        ASSERT_TRUE(m_device->initialize());
        m_device->start();
        ASSERT_TRUE(m_log.waitForKind(ReceiveData::Connected));
        // The reply to the root-folder request has set up the list.
        ASSERT_TRUE(waitForList([](const ListInfoReceiveData& l) { return l.listStatus == 1 && l.totalRows == 23; }));
    }

    void TearDown() override
    {
        // The device goes first, so that it is gone before its peer stops. The simulator pointer
        // is null only when SetUp did not get as far as making it.
        m_device.reset();
        if (m_simulator)
            m_simulator->stop();
    }

    void send(int kind, const std::string& address, const std::string& value = std::string())
    {
        m_device->sendRequest(kind, address, value);
    }

    // Lines from the opening exchange and from earlier steps count too, so the expected number has
    // to include them.
    bool waitForLineCount(const std::string& line, std::size_t count)
    {
        return CardPlayerHarness::waitForLineCount(*m_simulator, line, count);
    }

    // The first list record after the first `from` records that passes.
    List waitForList(const std::function<bool(const ListInfoReceiveData&)>& test, std::size_t from = 0)
    {
        List found;
        // A caller takes the size of the log before it sends a request and passes it as the
        // starting point, so an older record that would also pass is not mistaken for the answer.
        // Such a size no longer fits once the log has been cleared. The result stays null when no
        // record passes, which the callers check.
        m_log.waitFor([&](const std::vector<ReceiverRecordLog::Entry>& entries) {
            for (std::size_t i = from; i < entries.size(); ++i) {
                auto list = std::dynamic_pointer_cast<const ListInfoReceiveData>(entries[i].record);
                if (list && test(*list)) {
                    found = list;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    PlayInfo waitForPlayInfo(const std::function<bool(const PlayInfoReceiveData&)>& test)
    {
        return m_log.waitForRecord<PlayInfoReceiveData>(playInfoKey, test);
    }

    // Both ends use this address: the simulator is set up with it, and the device gets it as a
    // number in host order, which then appears in the texts of the records.
    std::string m_address = randomLoopbackAddress();
    std::unique_ptr<devsim::DeviceSimulator> m_simulator;
    // Declared before the device, which is given a pointer to it, so that the log is also
    // destroyed after the device.
    ReceiverRecordLog m_log;
    std::unique_ptr<DAZDevice> m_device;
};

TEST_P(QrvAgainstSimulator, OpeningExchangeThenTheStateRequestsThenConnected)
{
    // Compared as a sequence. The QJW has one step more, the address mode line, and it stands
    // between these five lines and the four state requests.
    std::vector<std::string> expected = {"devstatus runmode", "devinfo productname", "scpmode encoding utf8",
                                         "scpmode keepalive 10000", "scpmode valuetype raw"};
    // Never the text scene line, though the model asks for text scenes.
    if (GetParam() == DeviceFactory::QJW)
        expected.push_back("event QRV:_ParameterSetAddressMode \"accessid\"");
    for (const char* request : {"event QRV:AudioPlayerGetCurrentSong \"\"", "event QRV:AudioPlayerGetPlayMode \"\"",
                                "event QRV:AudioPlayerGetStatus \"\"",
                                "event QRV:AudioPlayerSetCurrentDir \"dirpath=0\""})
        expected.push_back(request);
    // The keep-alive (an empty line) may come at any moment.
    auto lines = m_simulator->receivedLines();
    // std::remove only moves the kept lines to the front, and erase then cuts off the rest. A
    // keep-alive left between two requests would shift every line after it in the comparison.
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    ASSERT_GE(lines.size(), expected.size());
    // Only the beginning is compared, so anything sent later does not disturb the result; the size
    // check above keeps the end iterator inside the vector.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);

    // The replies: the current song (the first file of the root), the play
    // mode, the status and the root folder with its 3 subfolders and 20 files.
    const PlayInfo play = waitForPlayInfo([](const PlayInfoReceiveData& p) { return p.playbackStatus == 0; });
    // Before any status reply the device reports playback status 2, so waiting for 0 skips the
    // records made while the replies were still coming in.
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(describe(*play), "kind 11 @SCPQRVSDGetPlayInfo: @" + std::to_string(hostOrderAddress(m_address))
                                   + "/65538 template 6 repeat 0 shuffle 0 status 0 [One||sd card||Track 01.wav|Root|]");
    const auto entries = m_log.entries();
    const auto connected = std::find_if(entries.begin(), entries.end(),
                                        [](const auto& e) { return e.record->kind == ReceiveData::Connected; });
    // The search gives the first Connected record, and SetUp has already waited for one, so being
    // equal to begin means that no other record came before it.
    EXPECT_EQ(connected, entries.begin()) << "nothing is reported before the device counts as connected";
}

TEST_P(QrvAgainstSimulator, ListPagesReadNamesThatHoldEquals)
{
    // Row 0 at the root: the three subfolders and the first files, in one write.
    std::size_t from = m_log.entries().size();
    send(CardPlayer::ListPage, listKey, "0");
    // A page has eight rows: the 3 subfolders fill rows 0 to 2, and files 0 to 4 fill rows 3 to 7.
    // That takes two requests, one for each kind of name.
    ASSERT_TRUE(m_simulator->waitForLine("event QRV:AudioPlayerGetDirNameList \"dirindex=0-2\"", 5s));
    ASSERT_TRUE(m_simulator->waitForLine("event QRV:AudioPlayerGetFileNameList \"fileindex=0-4\"", 5s));
    // Subfolders and files come back as two separate records; the first row of each tells them
    // apart.
    List folders = waitForList([](const ListInfoReceiveData& l) { return !l.items.empty() && l.items[0].folder; }, from);
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(rowTexts(*folders), (std::vector<std::string>{"Jazz", "Live=2023", "Talk"}));
    EXPECT_EQ(rowIndexes(*folders), (std::vector<std::int32_t>{0, 1, 2}));
    List files = waitForList([](const ListInfoReceiveData& l) { return !l.items.empty() && l.items[0].playable; }, from);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(rowTexts(*files),
              (std::vector<std::string>{"Track 01.wav", "Track 02.wav", "Track 03.wav", "Mix=04.wav", "Track 05.wav"}));
    // File rows go on from the subfolders, so file 0 stands in row 3 and file 4 in row 7.
    EXPECT_EQ(rowIndexes(*files), (std::vector<std::int32_t>{3, 4, 5, 6, 7}));
    EXPECT_EQ(files->startRow, 3);
    EXPECT_EQ(files->totalRows, 23);
    EXPECT_EQ(files->title, "Root");

    // Row 8: files 5 to 12.
    from = m_log.entries().size();
    send(CardPlayer::ListPage, listKey, "8");
    files = waitForList([](const ListInfoReceiveData& l) { return !l.items.empty(); }, from);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->startRow, 8);
    // Row 8 less 3 subfolders is file 5, so the third name on this page is file 7, the eighth in
    // the folder. With at() a page that is too short throws instead of reading past its end.
    EXPECT_EQ(rowTexts(*files).at(2), "Mix=08.wav");
    EXPECT_EQ(rowIndexes(*files).back(), 15);

    // Into the subfolder whose name holds "=", then its files.
    from = m_log.entries().size();
    send(CardPlayer::ListOpen, listKey, "1");
    ASSERT_TRUE(m_simulator->waitForLine("event QRV:AudioPlayerSetCurrentDir \"dirpath=0/1\"", 5s));
    const List header = waitForList([](const ListInfoReceiveData& l) { return l.listStatus == 1; }, from);
    // The root header from SetUp also has list status 1; because the search starts at the size
    // taken before the request, this must be a later record.
    ASSERT_NE(header, nullptr);
    // The part before " status" holds the random address of this run, so the text is compared only
    // from there on.
    EXPECT_EQ(describe(*header).substr(describe(*header).find(" status")),
              " status 1 layer 1 total 5 start 0 playing -1 \"Live=2023\"");
    from = m_log.entries().size();
    send(CardPlayer::ListPage, listKey, "0");
    ASSERT_TRUE(m_simulator->waitForLine("event QRV:AudioPlayerGetFileNameList \"fileindex=0-4\"", 5s));
    files = waitForList([](const ListInfoReceiveData& l) { return !l.items.empty(); }, from);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(rowTexts(*files),
              (std::vector<std::string>{"Set=1.wav", "Set=2.wav", "Encore.wav", "Crowd.wav", "Outro.wav"}));
    // This folder has no subfolders, so row and file number are the same.
    EXPECT_EQ(rowIndexes(*files), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));

    // Playing row 2 there: stop, the new song, play.
    send(CardPlayer::ListPlay, listKey, "2");
    // Row 2 goes out as fileindex 2 unchanged here, while at the root the number of subfolders is
    // taken off first.
    ASSERT_TRUE(m_simulator->waitForLine("event QRV:AudioPlayerSetCurrentSong \"dirpath=0/1|fileindex=2\"", 5s));
    EXPECT_TRUE(waitForPlayInfo([](const PlayInfoReceiveData& p) {
        return p.titleText == "Encore.wav" && p.subtitleText == "Live=2023" && p.playbackStatus == 2;
    }));

    // Back to the root.
    from = m_log.entries().size();
    send(CardPlayer::ListTop, listKey, "0");
    EXPECT_TRUE(waitForList([](const ListInfoReceiveData& l) { return l.listStatus == 1 && l.title == "Root"; }, from));
}

TEST_P(QrvAgainstSimulator, TransportCommandsAndTheRecordsTheyProduce)
{
    // The rows build on each other, since all of them go to the same player. Next and previous
    // follow the pause, so the status stays at 1 while the title moves to the second file and
    // back.
    const struct
    {
        int kind;
        const char* line;
        int status;         // playback status of the play information, -1: unchanged
        const char* title;  // title of the play information
    } steps[] = {
        {CardPlayer::Play, "event QRV:AudioPlayerTransport \"operation=play\"", 2, "Track 01.wav"},
        {CardPlayer::Pause, "event QRV:AudioPlayerTransport \"operation=pause\"", 1, "Track 01.wav"},
        {CardPlayer::Next, "event QRV:AudioPlayerTransport \"operation=next\"", 1, "Track 02.wav"},
        {CardPlayer::Previous, "event QRV:AudioPlayerTransport \"operation=prev\"", 1, "Track 01.wav"},
        {CardPlayer::Stop, "event QRV:AudioPlayerTransport \"operation=stop\"", 0, "Track 01.wav"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.line);
        // Needed because two steps end alike: after Previous, title and status are the same as
        // after Pause, and a record left from that step would satisfy the wait at once.
        m_log.clear();
        send(step.kind, transportKey);
        ASSERT_TRUE(m_simulator->waitForLine(step.line, 5s));
        EXPECT_TRUE(waitForPlayInfo([&](const PlayInfoReceiveData& p) {
            return p.playbackStatus == step.status && p.titleText == step.title;
        }));
    }
    send(CardPlayer::Get, transportStateKey);
    const auto transport = m_log.waitForRecord<TransportReceiveData>(transportStateKey);
    ASSERT_NE(transport, nullptr);
    // The first seven of the fourteen flags are set, the same as for a connected device that has
    // not had any player reply.
    EXPECT_EQ(describe(*transport).substr(describe(*transport).find(" template")),
              " template 3 flags 11111110000000");
}

TEST_P(QrvAgainstSimulator, TheRepeatButtonStepsThroughThePlayModesAndShuffleComesBack)
{
    // The button goes round from the starting mode "one": repeat one, all, repeat all, and back to
    // one. The repeat flag is set only in the two modes that begin with "repeat", while the text
    // is One or All in either case. Shuffle clears both, and leaving it brings back "one", the
    // mode that was set before.
    const struct
    {
        int kind;
        const char* mode;
        bool repeat;
        bool shuffle;
        const char* repeatText;
    } steps[] = {
        {CardPlayer::Repeat, "repeat one", true, false, "One"}, {CardPlayer::Repeat, "all", false, false, "All"},
        {CardPlayer::Repeat, "repeat all", true, false, "All"}, {CardPlayer::Repeat, "one", false, false, "One"},
        {CardPlayer::Shuffle, "shuffle", false, true, ""},
        // While shuffling the button sends the play mode itself.
        {CardPlayer::Shuffle, "one", false, false, "One"},
    };
    // The line for "one" goes out twice, in the fourth step and in the last, and clearing the log
    // does not clear the lines the simulator has received. The last step must therefore wait for a
    // second copy, or the line of the fourth would satisfy it.
    std::size_t oneSent = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.mode);
        m_log.clear();
        send(step.kind, transportKey);
        const std::string line = std::string("event QRV:AudioPlayerSetPlayMode \"playmode=") + step.mode + "\"";
        // The comparison gives a bool, which adds 1 for this mode and 0 for the others.
        oneSent += std::string(step.mode) == "one";
        ASSERT_TRUE(waitForLineCount(line, std::string(step.mode) == "one" ? oneSent : 1));
        const PlayInfo play = waitForPlayInfo([&](const PlayInfoReceiveData& p) {
            return p.repeat == step.repeat && p.shuffle == step.shuffle && p.repeatText == step.repeatText;
        });
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->shuffleText, step.shuffle ? "Shuffle" : "");
    }
}

TEST_P(QrvAgainstSimulator, ACardRemovedThenInsertedAgain)
{
    m_log.clear();
    m_simulator->notify("NOTIFY event QRV:Media \"sdcard=extracted\"");
    // The play information is the last of the three records, so once it has arrived the other two
    // are in the log as well and their order can be read without another wait.
    ASSERT_TRUE(waitForPlayInfo([](const PlayInfoReceiveData& p) { return p.playInfoTemplate == 5; }));
    // In this order: the transport panel, the cleared list, the empty player.
    std::vector<std::string> reported;
    for (const auto& entry : m_log.entries())
        reported.push_back(std::to_string(entry.record->kind) + " " + entry.record->address);
    EXPECT_EQ(reported, (std::vector<std::string>{"13 @SCPQRVSDGetTransport:", "14 @SCPQRVSDGetListInfo:",
                                                  "11 @SCPQRVSDGetPlayInfo:"}));
    // A cleared list differs from an empty folder: its status is 0 instead of 1, its playing row 0
    // instead of -1, and its title is empty instead of Root.
    const auto cleared = m_log.last<ListInfoReceiveData>(listKey);
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(describe(*cleared).substr(describe(*cleared).find(" status")),
              " status 0 layer 0 total 0 start 0 playing 0 \"\"");
    EXPECT_EQ(m_log.last<PlayInfoReceiveData>(playInfoKey)->titleText, "No SD Card");

    m_simulator->notify("NOTIFY event QRV:Media \"sdcard=inserted\"");
    // The first such line belongs to the opening exchange, so only a second one shows that the
    // inserted card made the device ask again.
    ASSERT_TRUE(waitForLineCount("event QRV:AudioPlayerSetCurrentDir \"dirpath=0\"", 2)) << "asked for its state again";
    EXPECT_TRUE(waitForPlayInfo([](const PlayInfoReceiveData& p) {
        return p.playInfoTemplate == 6 && p.titleText == "Track 01.wav";
    }));
}

TEST_P(QrvAgainstSimulator, SynchronisationLostReportsTheDeviceConnectedAgain)
{
    // SetUp has left a Connected record in the log; without clearing it, the wait below would end
    // before the notifications had any effect.
    m_log.clear();
    m_simulator->notify("NOTIFY event QRV:SynchronizationSetStatus \"active\"");
    // Only this second line makes a record. The "active" line before it is silent, which is why
    // two notifications lead to a count of one.
    m_simulator->notify("NOTIFY event QRV:SynchronizationSetStatus \"inactive\"");
    ASSERT_TRUE(m_log.waitForKind(ReceiveData::Connected));
    const auto records = m_log.all<NormalReceiveData>();
    ASSERT_EQ(records.size(), 1u);
    // The record has an empty address, hence the two blanks after the kind.
    EXPECT_EQ(describe(*records[0]), "kind 0  @" + std::to_string(hostOrderAddress(m_address))
                                         + "/65538 value 0 \"\" flag 0");
}

// Runs each TEST_P of the fixture once for each family. The lambda names the runs QRV and QJW in
// place of 0 and 1; GoogleTest needs these names to be unique, so another family would need a name
// of its own.
INSTANTIATE_TEST_SUITE_P(Families, QrvAgainstSimulator, ::testing::Values(DeviceFactory::QRV, DeviceFactory::QJW),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == DeviceFactory::QJW ? std::string("QJW") : std::string("QRV");
                         });

// A connected device without transport: replies are fed to it, and its
// commands are read from makeCommand.
class QrvMirror : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_device = CardPlayerHarness::connectedWithoutTransport(DeviceFactory::QRV, &m_log);
        ASSERT_NE(m_device, nullptr);
        ASSERT_TRUE(m_device->isConnected());
    }

    // Brings the mirror to a folder by feeding the reply to a folder request. The text goes
    // between the quotes as it is, so it must already be in the form of key=value items. The path
    // and the two counts decide what later list requests turn into.
    void folder(const std::string& text)
    {
        feed(*m_device, {"OK event QRV:AudioPlayerSetCurrentDir \"" + text + "\""});
    }

    std::string request(int kind, const std::string& value, const std::string& address = listKey)
    {
        return command(*m_device, kind, address, value);
    }

    // Play information, list and transport records as one text, so that a test can compare the
    // whole player before and after with a single string.
    std::string state() { return CardPlayerHarness::playerState(*m_device, m_log); }

    ReceiverRecordLog m_log;
    std::unique_ptr<DAZDevice> m_device;
};

TEST_F(QrvMirror, ListPageRequestsFollowTheFolderShown)
{
    const std::string dir = "event QRV:AudioPlayerGetDirNameList \"dirindex=";
    const std::string file = "event QRV:AudioPlayerGetFileNameList \"fileindex=";
    // A page starts at the given row and has up to eight rows, subfolders first. With 3 subfolders
    // and 20 files, row 8 is file 5 and the page ends at file 12; row 20 is file 17 and the page
    // stops at file 19, the last one; row 23 is past the end and sends nothing. With 10
    // subfolders, row 8 leaves subfolders 8 and 9 and six rows for files 0 to 5. A value that is
    // negative or no number counts as row 0.
    const struct
    {
        const char* folderReply;
        int kind;
        const char* value;
        // Each command ends in a newline, and the order of the lines is part of the check: playing
        // a row is stop, new song, play. At the root the subfolders are taken off the row, so row
        // 5 less 3 is file 2, while row 1 is still a subfolder and sends nothing.
        std::string expected;
    } cases[] = {
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPage, "0", dir + "0-2\"\n" + file + "0-4\"\n"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPage, "8", file + "5-12\"\n"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPage, "20", file + "17-19\"\n"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPage, "23", "<none>"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPage, "x", dir + "0-2\"\n" + file + "0-4\"\n"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPage, "-5", dir + "0-2\"\n" + file + "0-4\"\n"},
        {"dirpath=0|dirname=|subdirnum=10|filenum=4", CardPlayer::ListPage, "0", dir + "0-7\"\n"},
        {"dirpath=0|dirname=|subdirnum=10|filenum=4", CardPlayer::ListPage, "8", dir + "8-9\"\n" + file + "0-5\"\n"},
        {"dirpath=0/4|dirname=Four|subdirnum=0|filenum=5", CardPlayer::ListPage, "0", file + "0-4\"\n"},
        {"dirpath=0/4|dirname=Four|subdirnum=0|filenum=5", CardPlayer::ListPlay, "2",
         "event QRV:AudioPlayerTransport \"operation=stop\"\n"
         "event QRV:AudioPlayerSetCurrentSong \"dirpath=0/4|fileindex=2\"\n"
         "event QRV:AudioPlayerTransport \"operation=play\"\n"},
        // In a subfolder the row is sent as it came, so it must be a number.
        {"dirpath=0/4|dirname=Four|subdirnum=0|filenum=5", CardPlayer::ListPlay, "2\" x", "<none>"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPlay, "5",
         "event QRV:AudioPlayerTransport \"operation=stop\"\n"
         "event QRV:AudioPlayerSetCurrentSong \"dirpath=0|fileindex=2\"\n"
         "event QRV:AudioPlayerTransport \"operation=play\"\n"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPlay, "x",
         "event QRV:AudioPlayerTransport \"operation=stop\"\n"
         "event QRV:AudioPlayerSetCurrentSong \"dirpath=0|fileindex=0\"\n"
         "event QRV:AudioPlayerTransport \"operation=play\"\n"},
        // A subfolder row plays no file.
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListPlay, "1", "<none>"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListOpen, "4",
         "event QRV:AudioPlayerSetCurrentDir \"dirpath=0/4\"\n"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", CardPlayer::ListOpen, "x",
         "event QRV:AudioPlayerSetCurrentDir \"dirpath=0\"\n"},
        {"dirpath=0/4|dirname=Four|subdirnum=0|filenum=5", CardPlayer::ListTop, "",
         "event QRV:AudioPlayerSetCurrentDir \"dirpath=0\"\n"},
        {"dirpath=0|dirname=|subdirnum=3|filenum=20", 23, "1", "<none>"},
    };
    for (const auto& c : cases) {
        // Every case sets its own folder first, so no row of the table depends on the one before
        // it.
        folder(c.folderReply);
        EXPECT_EQ(request(c.kind, c.value), c.expected) << c.folderReply << ", kind " << c.kind << " " << c.value;
    }
}

TEST_F(QrvMirror, NameListsCountTheirRowsOnFromTheSubfolders)
{
    folder("dirpath=0|dirname=|subdirnum=3|filenum=20");
    m_log.clear();
    // The first item must be the index range with exactly two numbers. It gives the first number,
    // and each name must then carry the next one. For files the subfolder count is added to get
    // the row: fileindex 4 with 3 subfolders starts at row 7. An item with another key, such as
    // stray, is passed over. A good range without names still makes a record that has no rows,
    // while a bad range makes no record.
    const struct
    {
        const char* reply;
        const char* expected; // the list record from " status" on; empty: none
    } cases[] = {
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=0-2|filename0=a.wav|stray=1|filename1=b=c.wav|filename2=d\"",
         " status 1 layer 0 total 23 start 3 playing -1 \"Root\" {a.wav 3 playable} {b=c.wav 4 playable} {d 5 playable}"},
        {"OK event QRV:AudioPlayerGetDirNameList \"dirindex=1-2|dirname1=x=y|dirname2=z\"",
         " status 1 layer 0 total 23 start 1 playing -1 \"Root\" {x=y 1 folder} {z 2 folder}"},
        // A name out of sequence ends the rows.
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=0-2|filename0=a|filename2=c\"",
         " status 1 layer 0 total 23 start 3 playing -1 \"Root\" {a 3 playable}"},
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=4-5\"",
         " status 1 layer 0 total 23 start 7 playing -1 \"Root\""},
        {"OK event QRV:AudioPlayerGetFileNameList \"filename0=a|fileindex=0-1\"", ""},
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=3\"", ""},
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=0-1-2|filename0=a\"", ""},
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=x-2|filename0=a\"", ""},
        {"OK event QRV:AudioPlayerGetFileNameList \"\"", ""},
    };
    for (const auto& c : cases) {
        m_log.clear();
        feed(*m_device, {c.reply});
        const auto lists = m_log.all<ListInfoReceiveData>();
        // An empty text in the table means that no record may come, which is different from a
        // record without rows.
        if (std::string(c.expected).empty()) {
            EXPECT_TRUE(lists.empty()) << c.reply;
            continue;
        }
        ASSERT_EQ(lists.size(), 1u) << c.reply;
        const std::string text = describe(*lists[0]);
        EXPECT_EQ(text.substr(text.find(" status")), c.expected) << c.reply;
    }
}

TEST_F(QrvMirror, ThePlayInformationBeforeAnyReply)
{
    // What a connected device reports before the player has answered anything: status 2 and mode
    // "one", an empty title, and the folder Root with 0 rows. 2130706434 is 0x7F000002 in decimal,
    // the address of the device in host order.
    EXPECT_EQ(state(),
              "kind 11 @SCPQRVSDGetPlayInfo: @2130706434/65538 template 6 repeat 0 shuffle 0 status 2 [One||sd card|||Root|]\n"
              "kind 14 @SCPQRVSDGetListInfo: @2130706434/65538 status 1 layer 0 total 0 start 0 playing -1 \"Root\"\n"
              "kind 13 @SCPQRVSDGetTransport: @2130706434/65538 template 3 flags 11111110000000\n");
}

// Player texts go between double quotes: quotes and backslashes are
// escaped, a line end or an over-long command sends nothing.
TEST_F(QrvMirror, DirectPlayTextsCannotBreakTheCommandLine)
{
    const std::string group = "@SCPQRVSDOneshotPlay:";
    EXPECT_EQ(request(CardPlayer::DirectPlay, "operation=play|playmode=one|dirname=A|filename=b.wav|interval=0", group),
              "event QRV:_AudioPlayerSetGroup \"operation=play|playmode=one|dirname=A|filename=b.wav|interval=0\"\n");
    // The C++ literals escape everything once more. In the command itself each quote has one
    // backslash before it, and the single backslash of the text has become two.
    EXPECT_EQ(request(CardPlayer::DirectPlay, "say \"hi\" \\ bye", group),
              "event QRV:_AudioPlayerSetGroup \"say \\\"hi\\\" \\\\ bye\"\n");
    // A newline ends a command, so this text would become two commands, the second one a stop. It
    // is refused as a whole, not cut at the line end.
    EXPECT_EQ(request(CardPlayer::DirectPlay, "a\"\nevent QRV:AudioPlayerTransport \"operation=stop", group), "<none>");
    EXPECT_EQ(request(CardPlayer::DirectPlay, "a\r", group), "<none>");
    // The length is passed because a string built from the plain literal would stop at the zero
    // byte and hold only the "a".
    EXPECT_EQ(request(CardPlayer::DirectPlay, std::string("a\0b", 3), group), "<none>");
    // The pause key with an empty value sends a complete group of its own: the operation is filled
    // in and the names stay empty.
    EXPECT_EQ(request(CardPlayer::DirectPlay, "", "@SCPQRVSDOneshotPause:"),
              "event QRV:_AudioPlayerSetGroup \"operation=pause|playmode=none|dirname=|filename=|interval=0\"\n");
    // The longest command the device takes is 1023 bytes.
    const std::size_t frame = std::string("event QRV:_AudioPlayerSetGroup \"\"\n").size();
    // The frame is the 34 bytes around the text, with the newline counted. That leaves 989
    // characters, which just fit, and 990 are one too many.
    EXPECT_NE(request(CardPlayer::DirectPlay, std::string(1023 - frame, 'x'), group), "<none>");
    EXPECT_EQ(request(CardPlayer::DirectPlay, std::string(1024 - frame, 'x'), group), "<none>");
    EXPECT_EQ(request(CardPlayer::DirectPlay, std::string(100000, 'x'), group), "<none>");
    // A get only asks: a key without a format, and one whose command would
    // play, pause, move the list or set the play mode, sends nothing; a
    // query is sent with empty arguments.
    for (const char* acting : {"@SCPQRVSDUnknown:", "@SCPQRVSDOneshotPlay:", "@SCPQRVSDOneshotPause:",
                               "@SCPQRVSDTransport:", "@SCPQRVSDPlayMode:", "@SCPQRVSDPlayNewSong:",
                               "@SCPQRVSDPlayerSetCurrentDir:"})
        EXPECT_EQ(request(CardPlayer::Get, "", acting), "<none>") << acting;
    EXPECT_EQ(request(CardPlayer::Get, "", "@SCPQRVSDGetStatus:"), "event QRV:AudioPlayerGetStatus \"\"\n");
    // Without a value the two ends of each range stay empty. One request still gives two commands,
    // subfolders before files.
    EXPECT_EQ(request(CardPlayer::Get, "", "@SCPQRVSDListInfoDirFile:"),
              "event QRV:AudioPlayerGetDirNameList \"dirindex=-\"\n"
              "event QRV:AudioPlayerGetFileNameList \"fileindex=-\"\n");
    // A parameter of the device does not go through the player's formats: the command is the
    // address as given, followed by the value.
    EXPECT_EQ(request(DAZDevice::SetParameter, "1", "QRV:Index_1 0 0"), "set QRV:Index_1 0 0 1\n");
}

TEST_F(QrvMirror, RepliesUpdateThePlayInformation)
{
    // The steps add up: each changes its own part and leaves the rest. A song sets the title and
    // the folder name, split at the first equals sign, and an empty folder name at the root is
    // shown as Root. A play mode sets repeat, shuffle and their texts. The value "bogus" still
    // makes a record, with the status as it was. The message about the missing card resets mode
    // and status and switches to template 5.
    const struct
    {
        const char* line;
        const char* expected; // the play information from " template" on
    } steps[] = {
        {"OK event QRV:AudioPlayerGetCurrentSong \"dirpath=0/2|dirname=A=B|fileindex=4|filename=c=d.wav\"",
         " template 6 repeat 0 shuffle 0 status 2 [One||sd card||c=d.wav|A=B|]"},
        {"NOTIFY event QRV:AudioPlayerSetPlayMode \"playmode=repeat all\"",
         " template 6 repeat 1 shuffle 0 status 2 [All||sd card||c=d.wav|A=B|]"},
        {"OK event QRV:AudioPlayerGetStatus \"status=pause\"",
         " template 6 repeat 1 shuffle 0 status 1 [All||sd card||c=d.wav|A=B|]"},
        {"OK event QRV:AudioPlayerGetStatus \"status=bogus\"",
         " template 6 repeat 1 shuffle 0 status 1 [All||sd card||c=d.wav|A=B|]"},
        {"NOTIFY event QRV:AudioPlayerTransport \"operation=stop\"",
         " template 6 repeat 1 shuffle 0 status 0 [All||sd card||c=d.wav|A=B|]"},
        {"NOTIFY event QRV:AudioPlayerSetPlayMode \"playmode=shuffle\"",
         " template 6 repeat 0 shuffle 1 status 0 [|Shuffle|sd card||c=d.wav|A=B|]"},
        {"OK event QRV:AudioPlayerSetCurrentSong \"dirpath=0|dirname=|fileindex=0|filename=x.wav\"",
         " template 6 repeat 0 shuffle 1 status 0 [|Shuffle|sd card||x.wav|Root|]"},
        {"OK event QRV:AudioPlayerGetCurrentSong \"sdcard is not inserted\"",
         " template 5 repeat 0 shuffle 0 status 0 [||sd card||No SD Card||]"},
    };
    for (const auto& step : steps) {
        m_log.clear();
        feed(*m_device, {step.line});
        const auto play = m_log.last<PlayInfoReceiveData>(playInfoKey);
        // The log was cleared just before the feed, so a null here means that this very line made
        // no record.
        ASSERT_NE(play, nullptr) << step.line;
        EXPECT_EQ(describe(*play).substr(describe(*play).find(" template")), step.expected) << step.line;
    }
}

// Lines that are not well-formed player replies: nothing crashes, the player
// is left as it was, and the rows marked silent report nothing at all.
TEST_F(QrvMirror, MalformedRepliesLeaveThePlayerAsItWas)
{
    folder("dirpath=0|dirname=|subdirnum=3|filenum=20");
    feed(*m_device, {"OK event QRV:AudioPlayerGetCurrentSong \"dirpath=0|dirname=|fileindex=0|filename=a.wav\""});
    // Taken after a folder and a song have been set, so that a line which clears or replaces
    // either of them shows up as a difference.
    const std::string before = state();
    // Words must match exactly: "inactive " with a blank at the end does not count as inactive,
    // and a GetStatus line with a valid status has an effect after OK but none after NOTIFY.
    const struct
    {
        // A std::string and not a character pointer, because one row holds a zero byte that has to
        // reach the device along with the text after it.
        std::string line;
        // False marks lines that may still lead to a record, such as a known item with an unknown
        // value. The content of the player must be the same as before in that case too.
        bool silent;
    } cases[] = {
        {"OK event QRV:AudioPlayerGetStatus", true},
        {"OK event QRV:AudioPlayerGetStatus \"\"", true},
        {"OK event QRV:AudioPlayerGetStatus \"stop\"", true},
        {"OK event QRV:AudioPlayerGetStatus \"=stop\"", true},
        {"OK event QRV:AudioPlayerGetStatus \"state=stop\"", true},
        {"ERROR event QRV:AudioPlayerGetStatus InvalidArgument", true},
        {"OKm event QRV:AudioPlayerGetStatus", true},
        {"OK event QRV:AudioPlayerGetPlayMode \"mode=one\"", true},
        {"NOTIFY event QRV:AudioPlayerSetPlayMode \"playmode=twice\"", false},
        {"NOTIFY event QRV:AudioPlayerTransport \"operation=rewind\"", false},
        {"NOTIFY event QRV:AudioPlayerTransport \"operation=next\"", false},
        {"NOTIFY event QRV:Media \"sdcard\"", true},
        {"NOTIFY event QRV:Media \"sdcard=ejected\"", true},
        {"NOTIFY event QRV:Media \"card=extracted\"", true},
        {"NOTIFY event QRV:SynchronizationSetStatus \"active\"", true},
        {"NOTIFY event QRV:SynchronizationSetStatus \"inactive \"", true},
        {"OK event QRV:AudioPlayerGetDirNameList \"dirindex=a-b|dirname0=x\"", true},
        {"OK event QRV:AudioPlayerGetDirNameList \"|||\"", true},
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=99999999999-2|filename0=x\"", true},
        {"OK event QRV:AudioPlayerGetFileNameList \"fileindex=-1|filename0=x\"", true},
        {"OK event QRV:Unknown \"status=play\"", true},
        {"NOTIFY event QRV:AudioPlayerGetStatus \"status=play\"", true},
        {"OK event \"QRV:AudioPlayerGetStatus", true},
        {"OK event QRV:AudioPlayerGetStatus \"status=play", false},
        {"OK event", true},
        {"NOTIFY", true},
        {"", true},
        {std::string("OK event QRV:AudioPlayerGetStatus \"status=") + '\0' + "play\"", false},
        {"\x80\xff garbage \x01", true},
        {"OK event QRV:AudioPlayerGetCurrentSong \"" + std::string(70000, 'x') + "\"", true},
        {"OK event QRV:AudioPlayerGetDirNameList \"dirindex=0-1|" + std::string(5000, '|') + "\"", false},
    };
    for (const auto& c : cases) {
        m_log.clear();
        feed(*m_device, {c.line});
        if (c.silent) {
            // One row is longer than 70000 characters, so the failure message shows only the first
            // 80.
            EXPECT_TRUE(m_log.entries().empty()) << c.line.substr(0, 80);
        }
        // Only the playback status may change with an unknown status value.
        EXPECT_EQ(state(), before) << c.line.substr(0, 80);
    }
}

TEST(QrvHandshake, QjwCountsAsConnectedOnlyOnceTheAddressModeIsConfirmed)
{
    ReceiverRecordLog log;
    auto device = CardPlayerHarness::make(DeviceFactory::QJW, &log, 0x7F000002u);
    ASSERT_NE(device, nullptr);
    auto replies = CardPlayerHarness::openingReplies(DeviceFactory::QJW);
    // The last opening reply confirms the address mode. It is held back so that the device gets
    // all the others without it.
    const std::string addressMode = replies.back();
    replies.pop_back();
    feed(*device, replies);
    // Three near misses: an error for the right name, the right text as NOTIFY instead of OK, and
    // an OK for a similar name. None of them may complete the handshake.
    feed(*device, {"ERROR event QRV:_ParameterSetAddressMode InvalidArgument",
                   "NOTIFY event QRV:_ParameterSetAddressMode \"accessid\"",
                   "OK event QRV:_ParameterSetAddress \"accessid\""});
    EXPECT_FALSE(device->isConnected());
    EXPECT_EQ(log.count(ReceiveData::Connected), 0);
    feed(*device, {addressMode});
    EXPECT_TRUE(device->isConnected());
    // Checked before the second device is made, since that one reports to the same log.
    EXPECT_EQ(log.count(ReceiveData::Connected), 1);

    // A plain QRV device needs no such reply.
    auto qrv = CardPlayerHarness::make(DeviceFactory::QRV, &log, 0x7F000003u);
    feed(*qrv, CardPlayerHarness::openingReplies(DeviceFactory::QRV));
    EXPECT_TRUE(qrv->isConnected());
}

TEST(QrvMeters, TheLevelFlagStartsMetersUnderTheirLevelAddress)
{
    // Only the QJW heeds the flag, by adding " level" to the address it keeps; the QRV keeps the
    // plain address even with the flag set.
    const struct
    {
        int family;
        bool levelSuffix;
        const char* kept;
    } cases[] = {
        {DeviceFactory::QJW, true, "QRV:mtr_512/80001/meter level"},
        {DeviceFactory::QJW, false, "QRV:mtr_512/80001/meter"},
        {DeviceFactory::QRV, true, "QRV:mtr_512/80001/meter"},
    };
    for (const auto& c : cases) {
        // No receiver is given, because the check reads the device's own list of meters and not
        // its records.
        auto device = CardPlayerHarness::make(c.family, nullptr, 0x7F000002u, c.levelSuffix);
        ASSERT_NE(device, nullptr);
        std::string text;
        // A meter request gives no command line of its own: the check passes when makeCommand
        // returns false or leaves the text empty.
        EXPECT_FALSE(device->makeCommand(CardPlayer::Get, "@SCPMTR:QRV:mtr_512/80001/meter 3", "", text) && !text.empty());
        device->sendRequest(CardPlayer::Get, "@SCPMTR:QRV:mtr_512/80001/meter 4", "");
        // The number at the end of the request address, 3 or 4, is not part of what is kept, and
        // the two calls leave one entry, not two.
        EXPECT_EQ(device->meterAddresses(), std::vector<std::string>{c.kept}) << c.family << " " << c.levelSuffix;
    }
}

} // namespace
