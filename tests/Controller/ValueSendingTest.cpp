/*
 * Checks what the controller passes to its request sender, and what it echoes to a parameter's
 * observers, for each kind of command. A RecordingSender stands in for the device side and keeps
 * the requests in order, so the tests need no connection. The table test registers an observer on
 * one address, sets the connection state, runs one command and compares both records with its row.
 * The remaining tests cover a device outside the project, the return value of a list request and
 * the texts built for direct play.
 */
#include "Controller/IDeviceRequestSender.h"
#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <optional>
#include <ostream>

namespace {

using namespace ControllerTest;

// Device ids here are IPv4 addresses from the loopback range, written as one number.
constexpr std::uint32_t kDevice = 0x7F000002u;
const char* const kAddress = "DZM:InCh/Fader/Level 0 0";
const char* const kLevelKey = R"(internal,"InCh.Level",0,-1)";

struct Request
{
    std::uint32_t deviceId;
    int kind;
    std::string address;
    std::string value;
    // Compares all four fields. A field added to Request has to be added here too, or the table
    // would not notice when it differs.
    bool operator==(const Request& other) const
    {
        return deviceId == other.deviceId && kind == other.kind && address == other.address && value == other.value;
    }
};

std::ostream& operator<<(std::ostream& out, const Request& request)
{
    return out << "(" << request.deviceId << ", " << request.kind << ", \"" << request.address << "\", \""
               << request.value << "\")";
}

// Records every request instead of handing it to a device.
class RecordingSender : public IDeviceRequestSender
{
public:
    void sendRequest(std::uint32_t deviceId, int requestKind, const std::string& address,
                     const std::string& value) override
    {
        // The fields are filled by position, so this order has to match their declaration in
        // Request.
        requests.push_back({deviceId, requestKind, address, value});
    }
    std::vector<Request> requests;
};

// One row: a command, the connection state of its device, the one request
// it must send (or none), and the value echoed to the parameter's own
// observers (or none).
struct SendCase
{
    const char* name;
    bool connected;
    // Takes the controller as an argument because the rows are built before any fixture, and so
    // any controller, exists.
    std::function<void(QZCController&)> command;
    // An empty value is an expectation too: the command must send nothing at all. The same holds
    // for `echo`.
    std::optional<Request> request;
    std::optional<std::string> echo;
};

std::ostream& operator<<(std::ostream& out, const SendCase& row)
{
    return out << row.name;
}

class ValueSendingTest : public testing::TestWithParam<SendCase>
{
protected:
    // The specification supplies the value list that the step commands read, and the project makes
    // kDevice a known device. The observer is registered under the same device and address that
    // the commands use, since an echo goes to the observers of that parameter.
    void SetUp() override
    {
        controller.setDeviceSpec(loadSpec());
        controller.replaceProject(loopbackProject({{kDevice, "DZM-16"}}), "", 1);
        controller.setRequestSender(sender);
        controller.registerParameter(kDevice, kAddress, "Level", &observer);
    }
    // Runs while all members still exist. The observer is destroyed before the rig, so without
    // this the controller would be left with a pointer to a destroyed object.
    void TearDown() override { controller.unregisterParameter(kDevice, kAddress, "Level", &observer); }

    Rig rig;
    QZCController& controller = *rig.controller;
    // Shared with the controller; the test keeps its own pointer so that it can read the requests
    // afterwards.
    std::shared_ptr<RecordingSender> sender = std::make_shared<RecordingSender>();
    ParamRecorder observer;
};

TEST_P(ValueSendingTest, SendsTheRequestOrEchoesTheValue)
{
    const SendCase& row = GetParam();
    // Comes before the command, because the connection state decides between sending and echoing.
    controller.setDeviceConnected(kDevice, row.connected);
    row.command(controller);
    if (row.request) {
        // Stops the test here on a wrong count, as front() on an empty list would be undefined.
        ASSERT_EQ(sender->requests.size(), 1u);
        EXPECT_EQ(sender->requests.front(), *row.request);
    } else {
        // The message is evaluated only when the check fails, which means the list has an element,
        // so front() is valid there.
        EXPECT_TRUE(sender->requests.empty()) << sender->requests.front();
    }
    const std::vector<std::string> calls = observer.log.calls();
    if (row.echo) {
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls.front(), *row.echo);
    } else {
        EXPECT_TRUE(calls.empty()) << calls.front();
    }
}

// This and the helpers below return a command that runs later, inside the test. They capture the
// text pointers and not the characters, so they have to be called with string literals.
const auto setValue = [](std::int32_t value, const char* commForm) {
    return [=](QZCController& c) { c.setParameterValue(value, commForm, kDevice, kAddress); };
};
const auto recall = [](const char* value, const char* commForm) {
    return [=](QZCController& c) { c.recall(value, commForm, kDevice, kAddress); };
};
// The index counts entries in the value list of kLevelKey. What gets sent is the entry's contact
// value and not the index: step 9 sends "0".
const auto byStep = [](int index) {
    return [=](QZCController& c) { c.setParameterValueByStep(index, "Parameter", kDevice, kAddress, kLevelKey, "DZM-16"); };
};
// The fixed 42 reappears as the text "42" in the value of the expected requests.
const auto listInfo = [](int operation) {
    return [=](QZCController& c) { c.requestListInfo(operation, 42, kDevice); };
};
const auto transport = [](int operation) { return [=](QZCController& c) { c.sendTransport(operation, kDevice); }; };
const auto callControl = [](int action) {
    return [=](QZCController& c) { c.sendCallControl("0301", action, kDevice, kAddress); };
};
const auto directPlay = [](const char* commForm, const char* behavior) {
    return [=](QZCController& c) { c.directPlay("operation=play", commForm, behavior, kDevice, "@SCPQRVSDOneshotPlay:"); };
};

// Every request in the table goes to kDevice, so the rows name only the other three fields.
Request request(int kind, std::string address, std::string value)
{
    return {kDevice, kind, std::move(address), std::move(value)};
}

// "Recall" puts its text in the address field, while the "_ex" forms send kAddress. As a
// "Parameter" the text is read as a number: " 12abc" skips the blank, stops at the letter and
// sends "12", and 99999999999 exceeds 2,147,483,647 and sends nothing. Offline, a parameter is
// echoed instead of sent, whereas a recall does neither. An index outside the value list, such as
// -1 or 100000, sends nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueSendingTest,
    testing::Values(
        SendCase{"ParameterConnectedSends", true, setValue(7, "Parameter"), request(0, kAddress, "7"), std::nullopt},
        SendCase{"NegativeValueIsDecimalText", true, setValue(-5, "Parameter"), request(0, kAddress, "-5"),
                 std::nullopt},
        SendCase{"ParameterOfflineEchoes", false, setValue(7, "Parameter"), std::nullopt, "raw 3 7 "},
        SendCase{"OtherCommFormSendsAndEchoesNothing", true, setValue(7, "Recall"), std::nullopt, std::nullopt},
        SendCase{"OtherCommFormOfflineEchoesNothing", false, setValue(7, "Event"), std::nullopt, std::nullopt},
        SendCase{"RecallPutsTheNumberInTheAddress", true, recall("3", "Recall"), request(4, "3", ""), std::nullopt},
        SendCase{"RecallExSendsTheAddress", true, recall("3", "Recall_ex"), request(5, kAddress, ""), std::nullopt},
        SendCase{"RecalltExSendsTheText", true, recall("Intro", "Recallt_ex"), request(6, kAddress, "Intro"),
                 std::nullopt},
        SendCase{"StoreEx", true, recall("3", "Store_ex"), request(10, kAddress, ""), std::nullopt},
        SendCase{"RecallOfflineSendsNothing", false, recall("3", "Recall"), std::nullopt, std::nullopt},
        SendCase{"RecallAsParameterSetsTheNumber", true, recall(" 12abc", "Parameter"), request(0, kAddress, "12"),
                 std::nullopt},
        SendCase{"RecallAsParameterOfflineEchoes", false, recall("12", "Parameter"), std::nullopt, "raw 3 12 "},
        SendCase{"RecallOfANumberBeyond32BitsSendsNothing", true, recall("99999999999", "Parameter"), std::nullopt,
                 std::nullopt},
        SendCase{"StepSendsTheContactValue", true, byStep(9), request(0, kAddress, "0"), std::nullopt},
        SendCase{"StepOutsideTheListSendsNothing", true, byStep(100000), std::nullopt, std::nullopt},
        SendCase{"NegativeStepSendsNothing", true, byStep(-1), std::nullopt, std::nullopt},
        SendCase{"ListInfoSwapsOneAndTwo", true, listInfo(1), request(22, "@SCPQRVSDGetListInfo:", "42"),
                 std::nullopt},
        SendCase{"ListInfoEight", true, listInfo(8), request(11, "@SCPQRVSDGetListInfo:", "42"), std::nullopt},
        SendCase{"ListInfoNineSendsNothing", true, listInfo(9), std::nullopt, std::nullopt},
        SendCase{"ListInfoOffline", false, listInfo(0), std::nullopt, std::nullopt},
        SendCase{"TransportPlay", true, transport(0), request(13, "@SCPQRVSDTransport:", ""), std::nullopt},
        SendCase{"TransportShuffle", true, transport(8), request(29, "@SCPQRVSDTransport:", ""), std::nullopt},
        SendCase{"TransportWithoutCommand", true, transport(5), request(-1, "@SCPQRVSDTransport:", ""), std::nullopt},
        SendCase{"CallControlDial", true, callControl(2), request(63, kAddress, "0301"), std::nullopt},
        SendCase{"CallControlUnknownAction", true, callControl(4), std::nullopt, std::nullopt},
        SendCase{"DirectPlay", true, directPlay("Event", "Direct Play"),
                 request(12, "@SCPQRVSDOneshotPlay:", "operation=play"), std::nullopt},
        SendCase{"DirectPlayOtherBehavior", true, directPlay("Event", "Level"), std::nullopt, std::nullopt}),
    [](const testing::TestParamInfo<SendCase>& info) { return std::string(info.param.name); });

TEST(ValueSending, ADeviceOutsideTheProjectGetsNothingButTheEcho)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    auto sender = std::make_shared<RecordingSender>();
    controller.setRequestSender(sender);
    ParamRecorder observer;
    // The id belongs to no project that this test loads. The observer is registered all the same,
    // because the echo does not depend on the device being known.
    controller.registerParameter(0x7F000009u, kAddress, "Level", &observer);
    controller.setParameterValue(4, "Parameter", 0x7F000009u, kAddress);
    // Leaves no trace in either record: the log below still holds the echo of the value 4 alone.
    controller.recall("4", "Recall", 0x7F000009u, kAddress);
    EXPECT_TRUE(sender->requests.empty());
    EXPECT_EQ(observer.log.calls(), std::vector<std::string>{"raw 3 4 "});
    controller.unregisterParameter(0x7F000009u, kAddress, "Level", &observer);
}

// A list request tells whether an answer is to come: the device is
// connected and its family acts on the request. The engine's card player
// (ZGE-1) keeps a flat play list: it acts on playing an entry only, not on
// opening a folder, going to the top or the further list requests.
TEST(ValueSending, AListRequestTellsWhetherTheDeviceIsToAnswer)
{
    constexpr std::uint32_t matrixPlayer = 0x7F000003u;
    constexpr std::uint32_t enginePlayer = 0x7F000005u;
    Rig rig;
    QZCController& controller = *rig.controller;
    controller.setDeviceSpec(loadSpec());
    controller.replaceProject(loopbackProject({{matrixPlayer, "QRM-4"}, {enginePlayer, "ZGE-1"}}), "", 1);
    auto sender = std::make_shared<RecordingSender>();
    controller.setRequestSender(sender);
    // Both players are connected, so a false in the loop below comes from the operation or the
    // device family and not from the connection.
    controller.setDeviceConnected(matrixPlayer, true);
    controller.setDeviceConnected(enginePlayer, true);
    // `matrix` and `engine` are the values requestListInfo has to return for the two players.
    const struct
    {
        int operation;
        bool matrix;
        bool engine;
    } cases[] = {
        {0, true, false}, // to the top
        {1, true, true},  // play an entry
        {2, true, false}, // open a folder
        {3, true, false}, {7, true, false}, {8, true, false}, // a further request, a page
        {9, false, false}, // no such operation
    };
    for (const auto& row : cases) {
        EXPECT_EQ(controller.requestListInfo(row.operation, 1, matrixPlayer), row.matrix) << row.operation;
        EXPECT_EQ(controller.requestListInfo(row.operation, 1, enginePlayer), row.engine) << row.operation;
    }
    // Seven rows without the unknown operation 9 leave six, sent to two players: 12 requests. The
    // engine player's are among them even where the call returned false, so false means that no
    // answer will come, not that nothing was sent.
    EXPECT_EQ(sender->requests.size(), 2 * (std::size(cases) - 1)) << "every known operation is sent";
    // Operation 2 returned true for this player in the loop, so the connection alone makes the
    // difference now.
    controller.setDeviceConnected(matrixPlayer, false);
    EXPECT_FALSE(controller.requestListInfo(2, 1, matrixPlayer)) << "nothing goes to a device not connected";
}

// `fromTop` decides how the expected text starts: "operation=prev" when it is set,
// "operation=play" when it is not.
struct DirectPlayCase
{
    const char* target;
    const char* path;
    const char* mode;
    bool fromTop;
    const char* expected;
};

TEST(ValueSending, DirectPlayTextsAsTheButtonStoresThem)
{
    // For one song the path is split at its last slash: "a/b/c.mp3" gives the directory "a/b",
    // with a backslash put in front, and the file "c.mp3". For a folder the whole path is the
    // directory, even when it looks like a file name, and the file stays empty. The mode id
    // supplies the playmode text, such as "repeat one" or "shuffle".
    const DirectPlayCase cases[] = {
        {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG", "Music/a.mp3",
         "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_NORMAL", false,
         "operation=play|playmode=one|dirname=\\Music|filename=a.mp3|interval=0.0"},
        {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG", "a/b/c.mp3",
         "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_REPEAT", true,
         "operation=prev|playmode=repeat one|dirname=\\a/b|filename=c.mp3|interval=0.0"},
        {"ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_FOLDER", "a.mp3",
         "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_SHUFFLE", false,
         "operation=play|playmode=shuffle|dirname=\\a.mp3|filename=|interval=0.0"},
        {"other", "a/b.mp3", "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_NORMAL", false,
         "operation=play|playmode=\\|filename=|interval=0.0"},
    };
    for (const DirectPlayCase& row : cases)
        EXPECT_EQ(QZCController::playDirect(row.target, row.path, row.mode, row.fromTop, "0.0"), row.expected);
    // The command is looked up by the id of the list entry; a plain word such as "Play" is no such
    // id and gives an empty text.
    EXPECT_EQ(QZCController::getDirectPlayBehaviorCommand("ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PAUSE"),
              "@SCPQRVSDOneshotPause:");
    EXPECT_EQ(QZCController::getDirectPlayBehaviorCommand("Play"), "");
}

} // namespace
