// The conference devices: requests as event lines, the telephone state from
// event replies and notifications, the input-port meter, the contact book
// and the recent calls, fed line by line; the opening exchange and the
// row tables on the wire.

#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"
#include "Controller/Communications/ZK/ZKCallLists.h"
#include "Controller/Communications/ZK/ZKDevice.h"
#include "Controller/Communications/ZK/ZKStateTables.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/GatedRecordLog.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using namespace TRLN_Communications;
using namespace std::chrono_literals;

namespace {

// The same name goes into the device's constructor and into the peer's opening replies, so both
// sides of the opening exchange agree on the model.
const char* const kModel = "ZK-CONF";

// A flat copy of one value record. Comparing plain structs instead of the logged pointers lets a
// test check address, number and text with one EXPECT_EQ on a whole list.
struct Value
{
    std::string address;
    std::int32_t value;
    std::string text;

    bool operator==(const Value& other) const
    {
        return address == other.address && value == other.value && text == other.text;
    }
    // GoogleTest finds this through argument-dependent lookup and uses it for mismatches; without
    // it a failing row would be dumped as raw bytes.
    friend void PrintTo(const Value& v, std::ostream* out) { *out << v.address << " = " << v.value << " '" << v.text << "'"; }
};
using Values = std::vector<Value>;

// Copies the records in the order the log returns them, so a comparison with an expected list also
// catches extra, missing or reordered records. A record of the wrong kind fails without stopping,
// and its value is still listed.
Values valuesOf(const ReceiverRecordLog& log)
{
    Values values;
    for (const auto& record : log.all<NormalReceiveData>()) {
        EXPECT_EQ(record->kind, ReceiveData::ValueStream) << record->address;
        values.push_back({record->address, record->value, record->text});
    }
    return values;
}

std::vector<std::int32_t> indexesOf(const ZKListReceiveData& list)
{
    std::vector<std::int32_t> indexes;
    for (const ZKListData& row : list.rows)
        indexes.push_back(row.getIndex());
    return indexes;
}

// A device with no transport, made connected by feeding it the opening
// replies; lines are then fed to it one by one.
class ZkLines
{
public:
    // Neither initialize() nor start() is called here, so the lines are analysed on the test's own
    // thread and their records are in the log as soon as feed() returns.
    ZkLines()
        : device(std::make_unique<ZKDevice>(&log, 0x7F000002u, 0x10002u, kModel, kModel, false))
    {
        for (const std::string& line : DazPeer::openingReplies(kModel))
            feed(line);
        EXPECT_TRUE(device->isConnected());
        // Drops the records that the opening replies caused, so a test sees just what its own
        // lines produce.
        log.clear();
    }

    void feed(const std::string& line) { device->analyseMessage(line.c_str()); }

    // The text starts empty and makeCommand fills it in, so an empty result stands for a request
    // that puts nothing on the wire. The request tables rely on this to express refusals.
    std::string command(int kind, const std::string& address, const std::string& value = std::string())
    {
        std::string text;
        device->makeCommand(kind, address, value, text);
        return text;
    }

    // Asks for a list and returns the single record that the request produced. No record and
    // several records both give nullptr, so a duplicate report fails a test just as a missing one
    // does. The log is cleared first: a test that needs records from earlier lines has to read
    // them before calling this.
    std::shared_ptr<const ZKListReceiveData> list(int kind, const std::string& address)
    {
        log.clear();
        device->sendRequest(kind, address, std::string());
        const auto lists = log.all<ZKListReceiveData>();
        return lists.size() == 1 ? lists.front() : nullptr;
    }

    // Declared before the device, which holds a pointer to it. Members are destroyed in reverse
    // order, so the device is gone before the log it reports to.
    ReceiverRecordLog log;
    std::unique_ptr<ZKDevice> device;
};

// ---------------------------------------------------------------- call status

struct StatusCase
{
    // Also becomes the last part of the test name, so it has to be unique within the table and
    // made of letters, digits and underscores.
    const char* label;
    std::string line;
    // The complete list in order; an empty list means the line must produce no value record at
    // all.
    Values expected;
};

void PrintTo(const StatusCase& row, std::ostream* out)
{
    *out << row.label;
}

// Has to stay above the table: namespace-scope objects in one source file are initialised in order
// of definition, and the rows append to this string while the table is being built.
const std::string kChanged = "NOTIFY event zk:changedcallstatus ";

// A mute suffix matters differently by line: sip1=active/mute reports hold 0 and dialer 0, while
// usb=active/mute reports hold 1 and has no dialer record. In the registration row the ownid pair
// reports first, still Unregistered, and the following code 200 then shows the id 1001. Meter
// levels are hexadecimal and a source talks above 55: in 55 55 56 00 55 56 00 55, aux is 1 through
// m2 and sip2 is 1 through m5, while bt with 55 55 stays 0. One loud channel of a pair is enough.
const std::vector<StatusCase> statusCases = {
    {"ConferenceCallOnALine", kChanged + "\"sip1=inconference_active/mute\"",
     {{"zk:callaction sip1", 1, "ACTIVE"},
      {"zk:callaction \"holdorresume=sip1\"", 0, ""},
      {"zk:callaction \"joinorsplit=sip1\"", 1, ""},
      {"@SCPZKDialer:sip1", 1, ""}}},
    {"MutedActiveLineIsNoDialer", kChanged + "\"sip1=active/mute\"",
     {{"zk:callaction sip1", 1, "ACTIVE"},
      {"zk:callaction \"holdorresume=sip1\"", 0, ""},
      {"zk:callaction \"joinorsplit=sip1\"", 0, ""},
      {"@SCPZKDialer:sip1", 0, ""}}},
    {"ActiveSecondLine", "OK event zk:getcallstatus \"sip2=active\"",
     {{"zk:callaction sip2", 1, "ACTIVE"},
      {"zk:callaction \"holdorresume=sip2\"", 0, ""},
      {"zk:callaction \"joinorsplit=sip2\"", 0, ""},
      {"@SCPZKDialer:sip2", 1, ""}}},
    {"LineOnHold", kChanged + "\"sip2=onhold\"",
     {{"zk:callaction sip2", 1, "ONHOLD"},
      {"zk:callaction \"holdorresume=sip2\"", 1, ""},
      {"zk:callaction \"joinorsplit=sip2\"", 0, ""},
      {"@SCPZKDialer:sip2", 0, ""}}},
    {"MutedUsbCountsAsHeld", kChanged + "\"usb=active/mute\"",
     {{"zk:callaction usb", 1, "ACTIVE"},
      {"zk:callaction \"holdorresume=usb\"", 1, ""},
      {"zk:callaction \"joinorsplit=usb\"", 0, ""}}},
    {"IdleAux", kChanged + "\"aux=idle\"",
     {{"zk:callaction aux", 0, "IDLE"},
      {"zk:callaction \"holdorresume=aux\"", 0, ""},
      {"zk:callaction \"joinorsplit=aux\"", 0, ""}}},
    {"UnknownStateChangesNothing", kChanged + "\"sip1=dancing\"", {}},
    {"Switches", kChanged + "\"btinput=on,auxinput=off\"",
     {{"zk:callaction btinput", 1, ""}, {"zk:callaction auxinput", 0, ""}}},
    {"ConferenceOnHold", kChanged + "\"confstate=onhold\"",
     {{"zk:callaction confstate", 1, "ONHOLD"}, {"zk:callaction \"holdorresumeconf\"", 1, ""}}},
    {"ConferenceIdle", kChanged + "\"confstate=idle\"",
     {{"zk:callaction confstate", 0, "IDLE"}, {"zk:callaction \"holdorresumeconf\"", 0, ""}}},
    {"UnknownConferenceState", kChanged + "\"confstate=busy\"", {}},
    {"RegistrationFollowsTheOwnId", kChanged + "\"ownid=1001,serverregist=200\"",
     {{"@SCPZKServerRegist:", 0, "Unregistered"}, {"@SCPZKServerRegist:", 0, "1001"}}},
    {"RegistrationFailure", kChanged + "\"serverregist=405\"", {{"@SCPZKServerRegist:", 0, "Failed"}}},
    {"RegistrationNotANumber", kChanged + "\"serverregist=soon\"", {{"@SCPZKServerRegist:", 0, "Unregistered"}}},
    {"VoiceMailAndNumbers", kChanged + "\"vm-count=3,sip1number=0301234,sip2number=\"",
     {{"zk:callaction vm-count", 0, "3"}, {"zk:callaction dial=sip1", 0, "0301234"}, {"zk:callaction dial=sip2", 0, ""}}},
    {"OtherKeysAreIgnored", kChanged + "\"colour=blue\"", {}},
    {"ErrorRepliesAreIgnored", "ERROR event zk:getcallstatus \"sip1=active\"", {}},
    {"BluetoothPairing", "NOTIFY event zk:bluetoothstatus \"pairing\"",
     {{"zk:bluetoothstatus", 0, "PAIRING"}, {"zk:bluetoothpairing", 1, ""}}},
    {"BluetoothConnected", "OK event zk:getbluetoothstatus \"connected\"",
     {{"zk:bluetoothstatus", 0, "CONNECTED"}, {"zk:bluetoothpairing", 0, ""}}},
    {"BluetoothUnknown", "OK event zk:getbluetoothstatus \"lost\"", {}},
    {"ConfigurationReply", "OK event zk:getcallconfig \"mute=on,vol=7,dnd=off,disable-dnd=on\"",
     {{"zk:setcallconfig mute", 1, ""}, {"zk:setcallconfig vol", 7, ""}, {"zk:setcallconfig dnd", 0, ""}}},
    {"ChangedConfigurationTakesTheFirstPair", "NOTIFY event zk:changedcallconfig \"dnd=on,vol=9\"",
     {{"zk:setcallconfig dnd", 1, ""}}},
    {"SetConfigurationReply", "OK event zk:setcallconfig \"vol=12\"", {{"zk:setcallconfig vol", 12, ""}}},
    // The input-port meter: m0 m1 bt, m2 m3 aux, m4 sip1, m5 sip2, m6 m7 usb.
    {"UsbTalks", "NOTIFY mtr ZK:InputPort level 00 00 00 00 00 00 5a 00",
     {{"@SCPMTR:ZK:InputPort sip1 0", 0, ""},
      {"@SCPMTR:ZK:InputPort sip2 0", 0, ""},
      {"@SCPMTR:ZK:InputPort usb 0", 1, ""},
      {"@SCPMTR:ZK:InputPort bt 0", 0, ""},
      {"@SCPMTR:ZK:InputPort aux 0", 0, ""}}},
    {"LevelsAtTheLimitAreQuiet", "NOTIFY mtr ZK:InputPort level 55 55 56 00 55 56 00 55",
     {{"@SCPMTR:ZK:InputPort sip1 0", 0, ""},
      {"@SCPMTR:ZK:InputPort sip2 0", 1, ""},
      {"@SCPMTR:ZK:InputPort usb 0", 0, ""},
      {"@SCPMTR:ZK:InputPort bt 0", 0, ""},
      {"@SCPMTR:ZK:InputPort aux 0", 1, ""}}},
    {"MissingLevelsCountAsQuiet", "NOTIFY mtr ZK:InputPort level 00 60",
     {{"@SCPMTR:ZK:InputPort sip1 0", 0, ""},
      {"@SCPMTR:ZK:InputPort sip2 0", 0, ""},
      {"@SCPMTR:ZK:InputPort usb 0", 0, ""},
      {"@SCPMTR:ZK:InputPort bt 0", 1, ""},
      {"@SCPMTR:ZK:InputPort aux 0", 0, ""}}},
    {"OtherMetersAreReportedAsLevels", "NOTIFY mtr ZK:InputPortX level 60",
     {{"@SCPMTR:ZK:InputPortX 0", 0x60, ""}}},
};

class ZkStatusTable : public ::testing::TestWithParam<StatusCase>
{
};

TEST_P(ZkStatusTable, BecomesValueRecords)
{
    // A new device for each row, so an own id, registration code or mute state from one row cannot
    // influence the next.
    ZkLines lines;
    lines.feed(GetParam().line);
    EXPECT_EQ(valuesOf(lines.log), GetParam().expected);
}

// The generator names the tests after their labels instead of their positions, so adding a row in
// the middle does not rename the others.
INSTANTIATE_TEST_SUITE_P(Lines, ZkStatusTable, ::testing::ValuesIn(statusCases),
                         [](const ::testing::TestParamInfo<StatusCase>& info) { return info.param.label; });

TEST(ZkRegistrationText, NamesEachCodeRange)
{
    // The rows cover both named codes and the edges of the ranges. 405 and 406 give Failed
    // although they lie among the 4xx codes, while 409 to 499 fall into the general client text.
    // Code 200 returns the id passed in, and -1, 100 and 700 fall through to Failed, but 999 has a
    // text of its own.
    const std::vector<std::pair<int, std::string>> rows = {
        {0, "Unregistered"}, {200, "1001"}, {301, "Redirect Failure"}, {400, "Bad Request"},
        {401, "Unauthorized"}, {402, "Payment Required"}, {403, "Forbidden"}, {404, "Invalid User"},
        {405, "Failed"}, {406, "Failed"}, {407, "Proxy Authorization Required"}, {408, "Timeout"},
        {409, "Client Failure"}, {499, "Client Failure"}, {503, "Server Failure"}, {600, "Global Failure"},
        {699, "Global Failure"}, {700, "Failed"}, {999, "Registering"}, {-1, "Failed"}, {100, "Failed"}};
    for (const auto& [code, text] : rows)
        EXPECT_EQ(ZKStateTables::registrationText(code, "1001"), text) << code;
}

// ---------------------------------------------------------------- requests

struct RequestCase
{
    const char* label;
    int kind;
    // For a get this can be a whole event line, with or without its line end; for other kinds it
    // is a parameter, an action or one of the @ addresses.
    std::string address;
    std::string value;
    std::string expected; // empty: nothing is sent
};

void PrintTo(const RequestCase& row, std::ostream* out)
{
    *out << row.label;
}

// Kind 0 writes, 1 reads, 63 dials and 64 sends DTMF. For mute and dnd the value is ignored: the
// row passes 0 and still expects on. A value that would leave its place in the line yields
// nothing, as with 7,dnd=on, which would add a second pair, or a number containing a quote or a
// line end. A get passes an event on when the event itself is a query; an action gives nothing,
// even if a query name follows later in the text. Contacts and recents dial on sip1 unless the
// address names a line.
const std::vector<RequestCase> requestCases = {
    {"MuteToggles", 0, "zk:setcallconfig mute", "0", "event zk:setcallconfig \"mute=on\"\n"},
    {"DoNotDisturbToggles", 0, "zk:setcallconfig dnd", "0", "event zk:setcallconfig \"dnd=on\"\n"},
    {"Volume", 0, "zk:setcallconfig vol", "7", "event zk:setcallconfig \"vol=7\"\n"},
    {"VolumeMustBeANumber", 0, "zk:setcallconfig vol", "7,dnd=on", ""},
    {"PairingStarts", 0, "zk:bluetoothpairing", "1", "event zk:bluetoothpairing \"start\"\n"},
    {"PairingStops", 0, "zk:bluetoothpairing", "0", "event zk:bluetoothpairing \"stop\"\n"},
    {"PlainParameter", 0, "ZK:Output/Level 0 0", "-5", "set ZK:Output/Level 0 0 -5\n"},
    {"CallActionAddress", 0, "zk:callaction \"hangup=sip1\"", "1", "event zk:callaction \"hangup=sip1\"\n"},
    {"AddressBreakingTheLine", 0, "zk:callaction \"hangup=sip1\"\nset X 0 0 1", "1", ""},
    {"BlankAddress", 0, "  ", "1", ""},
    {"GetOfAParameter", 1, "ZK:Output/Level 0 0", "", "get ZK:Output/Level 0 0\ngett ZK:Output/Level 0 0\n"},
    {"GetOfAnEventGetsItsLineEnd", 1, "event zk:getcallstatus \"\"", "", "event zk:getcallstatus \"\"\n"},
    {"GetOfAnEventWithItsLineEnd", 1, "event zk:getcallstatus \"\"\n", "", "event zk:getcallstatus \"\"\n"},
    {"GetOfAnEventWithTwoLines", 1, "event zk:getcallstatus \"\"\nset X 0 0 1", "", ""},
    {"GetOfSomethingElse", 1, "zk:getcallstatus", "", ""},
    {"GetOfACallActionEventSendsNothing", 1, "event zk:callaction \"hangup=sip1\"", "", ""},
    {"GetOfACallConfigurationEventSendsNothing", 1, "event zk:setcallconfig \"mute=on\"", "", ""},
    {"GetOfAPairingEventSendsNothing", 1, "event zk:bluetoothpairing \"start\"", "", ""},
    {"GetOfAnActionNamingAQueryLaterSendsNothing", 1, "event zk:callaction \"dial=sip1:0\" zk:getcallstatus", "",
     ""},
    {"GetOfACallActionSendsNothing", 1, "zk:callaction \"hangup=sip1\"", "", ""},
    {"GetOfAPairingSendsNothing", 1, "zk:bluetoothpairing", "", ""},
    {"GetOfTheMuteSendsNothing", 1, "zk:setcallconfig mute", "", ""},
    {"MeterGetRegistersTheMeter", 1, "@SCPMTR:ZK:InputPort sip1 0", "", ""},
    {"StopMetersSendsNothing", 2, "ZK:InputPort", "", ""},
    {"SceneRecall", 5, "@SCENE:scene 3", "", "ssrecall_ex scene 3\n"},
    {"SceneQuery", 8, "MIXER:Lib/Scene", "", "sscurrent_ex config\n"},
    {"DialFirstLine", 63, "@SCPZKDialer:sip1", "0301234", "event zk:callaction \"dial=sip1:0301234\"\n"},
    {"DialSecondLine", 63, "@SCPZKDialer:sip2", "*31#0", "event zk:callaction \"dial=sip2:*31#0\"\n"},
    {"DialWithoutLine", 63, "@SCPZKDialer:", "1", ""},
    {"DialFromTheContacts", 63, "@SCPZKContactsList:", "0170111", "event zk:callaction \"dial=sip1:0170111\"\n"},
    {"DialFromTheRecentCalls", 63, "@SCPZKRecentsList:", "0402222", "event zk:callaction \"dial=sip1:0402222\"\n"},
    {"DialFromTheContactsOfALine", 63, "@SCPZKContactsList:sip2", "12", "event zk:callaction \"dial=sip2:12\"\n"},
    {"DialFromTheContactsWithAQuote", 63, "@SCPZKContactsList:", "12\"3", ""},
    {"DialWithQuote", 63, "sip1", "12\"3", ""},
    {"DialWithAnotherPair", 63, "sip1", "1,hangup=sip2", ""},
    {"DialWithLineEnd", 63, "sip1", "1\nset X 0 0 1", ""},
    {"Dtmf", 64, "sip2", "5", "event zk:callaction \"dtmf=sip2:5\"\n"},
    {"ContactListSendsNothing", 61, "@SCPZKContactsList:", "", ""},
    {"UnknownKind", 40, "zk:callaction", "1", ""},
};

class ZkRequestTable : public ::testing::TestWithParam<RequestCase>
{
};

TEST_P(ZkRequestTable, BuildsItsLine)
{
    // The fresh device has had no configuration reply, so the toggle rows start from off and
    // expect on.
    ZkLines lines;
    EXPECT_EQ(lines.command(GetParam().kind, GetParam().address, GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Requests, ZkRequestTable, ::testing::ValuesIn(requestCases),
                         [](const ::testing::TestParamInfo<RequestCase>& info) { return info.param.label; });

TEST(ZkRequests, MuteAndDoNotDisturbToggleFromTheLastReportedState)
{
    ZkLines lines;
    // Sets both stored states to on, so the next toggles have to ask for off. The value 1 passed
    // with them would suggest the opposite and must not count.
    lines.feed("OK event zk:getcallconfig \"mute=on,dnd=on\"");
    EXPECT_EQ(lines.command(0, "zk:setcallconfig mute", "1"), "event zk:setcallconfig \"mute=off\"\n");
    EXPECT_EQ(lines.command(0, "zk:setcallconfig dnd", "1"), "event zk:setcallconfig \"dnd=off\"\n");
    // A notification updates the same stored state as a reply does, so the toggle turns round
    // again.
    lines.feed("NOTIFY event zk:changedcallconfig \"mute=off\"");
    EXPECT_EQ(lines.command(0, "zk:setcallconfig mute", "0"), "event zk:setcallconfig \"mute=on\"\n");
}

TEST(ZkRequests, MeterEntriesStartAtTheirOwnRate)
{
    // The source name after the meter is dropped, since one meter carries the levels of all the
    // sources. The input-port meter gets 1000 as its rate argument, the other one 50.
    EXPECT_EQ(ZKDevice::makeMeterStartCommand("ZK:InputPort sip1"), "mtrstart ZK:InputPort 1000\n");
    EXPECT_EQ(ZKDevice::makeMeterStartCommand("ZK:Level"), "mtrstart ZK:Level 50\n");
    ZkLines lines;
    // Called for its side effect: building a meter get registers the meter even though the
    // resulting text is empty.
    lines.command(1, "@SCPMTR:ZK:InputPort sip1 0");
    // The stored entry has lost the @SCPMTR: prefix and the trailing 0 but keeps the source name,
    // which is the form makeMeterStartCommand takes above.
    EXPECT_EQ(lines.device->meterAddresses(), std::vector<std::string>{"ZK:InputPort sip1"});
}

// ---------------------------------------------------------------- lists

const char* const kContacts = "@SCPZKContactsList:";
// Serves as the request's address and comes back as the address of the list record, so tests can
// also filter the log by it.
const char* const kRecents = "@SCPZKRecentsList:";

TEST(ZkLists, ContactsWithANameInSlotOrder)
{
    ZkLines lines;
    // On the wire the name stands between backslash-escaped quotes. The comma inside them belongs
    // to the name and must not start a new pair.
    lines.feed("OK event zk:getcallcontacts \"9 name=\\\"Berg, Anna\\\",mobile=0170111,work=0301234,default=work\"");
    lines.feed("OK event zk:getcallcontacts \"2 name=Chen,home=0402222\"");
    // A slot without any fields, and below it one with a number but no name: both are left out of
    // the list.
    lines.feed("OK event zk:getcallcontacts \"4 \"");
    lines.feed("NOTIFY event zk:changedcallcontacts \"5 mobile=0170999\"");
    const auto list = lines.list(ZKDevice::ContactList, kContacts);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, ReceiveData::ZKContactList);
    EXPECT_EQ(list->address, kContacts);
    // Slot 2 arrived after slot 9 but comes first, so the order follows the slot number and not
    // the arrival.
    EXPECT_EQ(indexesOf(*list), (std::vector<std::int32_t>{2, 9}));
    EXPECT_EQ(list->rows[1].getName(), "Berg, Anna");
    EXPECT_EQ(list->rows[1].getMobile(), "0170111");
    EXPECT_EQ(list->rows[1].getWork(), "0301234");
    EXPECT_EQ(list->rows[1].getDefaultText(), "work");
    EXPECT_EQ(list->rows[0].getHome(), "0402222");
}

TEST(ZkLists, ContactRowsOutsideTheBookAreIgnored)
{
    ZkLines lines;
    // Slots run from 0 to 100, so 100 is the last one accepted and 101 the first one dropped.
    lines.feed("OK event zk:getcallcontacts \"100 name=Last\"");
    lines.feed("OK event zk:getcallcontacts \"101 name=Beyond\"");
    lines.feed("OK event zk:getcallcontacts \"999 name=Far\"");
    const auto list = lines.list(ZKDevice::ContactList, kContacts);
    ASSERT_TRUE(list);
    EXPECT_EQ(indexesOf(*list), std::vector<std::int32_t>{100});
}

TEST(ZkLists, RecentCallsShowTheContactNameOrTheNumber)
{
    ZkLines lines;
    // This contact has no home number. If empty numbers were compared, call 3 below would match
    // that empty field and wrongly show the contact's name.
    lines.feed("OK event zk:getcallcontacts \"3 name=Berg,mobile=0170111,work=0301234\"");
    lines.feed("OK event zk:getcallrecents \"1 number=0301234,type=incoming,time=20240315093045,duration=013045\"");
    lines.feed("OK event zk:getcallrecents \"2 number=0555999,type=missed,time=0930,duration=45\"");
    lines.feed("OK event zk:getcallrecents \"3 number=,type=missed\"");
    const auto list = lines.list(ZKDevice::RecentList, kRecents);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->kind, ReceiveData::ZKRecentList);
    // Newest first, so rows[2] is call 1 and rows[0] is call 3. The ASSERT also guards the
    // indexing that follows.
    ASSERT_EQ(indexesOf(*list), (std::vector<std::int32_t>{3, 2, 1}));
    EXPECT_EQ(list->rows[2].getName(), "Berg");
    // The seconds are cut off: 20240315093045 keeps the date and 09:30.
    EXPECT_EQ(list->rows[2].getTime(), "2024/03/15 09:30");
    EXPECT_EQ(list->rows[2].getDuration(), "01:30:45");
    EXPECT_EQ(list->rows[2].getType(), "incoming");
    EXPECT_EQ(list->rows[1].getName(), "0555999");
    EXPECT_EQ(list->rows[1].getTime(), "0930");     // too short to rearrange: kept
    EXPECT_EQ(list->rows[1].getDuration(), "45");
    EXPECT_EQ(list->rows[0].getName(), "");          // an empty number matches no contact
}

TEST(ZkLists, TimesAndDurationsAreRearrangedFromTheirEnd)
{
    // Counting from the end, two digits each are seconds, minutes, hours, day and month, and
    // whatever is left is the year. Ten digits are therefore enough and leave the year empty,
    // giving /03/15 09:30; nine digits are returned as they came.
    const std::vector<std::pair<std::string, std::string>> times = {
        {"20240315093045", "2024/03/15 09:30"}, {"0315093045", "/03/15 09:30"}, {"315093045", "315093045"},
        {"", ""}};
    for (const auto& [text, shown] : times)
        EXPECT_EQ(ZKCallLists::callTime(text), shown) << text;
    // The last four digits are minutes and seconds and the rest is hours, however long: 1013045
    // gives 101 hours, 3045 gives none. With fewer than four digits the text is kept.
    const std::vector<std::pair<std::string, std::string>> durations = {
        {"013045", "01:30:45"}, {"3045", ":30:45"}, {"045", "045"}, {"1013045", "101:30:45"}};
    for (const auto& [text, shown] : durations)
        EXPECT_EQ(ZKCallLists::callDuration(text), shown) << text;
}

TEST(ZkLists, TheRingKeepsTheLastHundredCallsNewestFirst)
{
    ZkLines lines;
    // Twenty calls more than the table holds: call 101 takes the place of call 1, and so on up to
    // call 120, which replaces call 20.
    for (int call = 1; call <= 120; ++call)
        lines.feed("NOTIFY event zk:changedcallrecents \"" + std::to_string(call) + " number=" + std::to_string(call)
                   + "\"");
    const auto list = lines.list(ZKDevice::RecentList, kRecents);
    ASSERT_TRUE(list);
    std::vector<std::int32_t> expected;
    // What remains is 120 down to 21, exactly one hundred calls.
    for (int call = 120; call >= 21; --call)
        expected.push_back(call);
    EXPECT_EQ(indexesOf(*list), expected);
}

TEST(ZkLists, ACallTakingOverASlotStartsAFreshRow)
{
    ZkLines lines;
    lines.feed("OK event zk:getcallcontacts \"0 name=Berg,work=0301234\"");
    lines.feed("OK event zk:getcallrecents \"5 number=0301234,type=incoming,duration=000010\"");
    // Calls 5 and 105 are one hundred apart and share a slot. The new line carries just a type, so
    // a number or duration still present afterwards could only be left over from call 5.
    lines.feed("OK event zk:getcallrecents \"105 type=missed\"");
    const auto list = lines.list(ZKDevice::RecentList, kRecents);
    ASSERT_TRUE(list);
    ASSERT_EQ(indexesOf(*list), std::vector<std::int32_t>{105});
    // The name is looked up from the number, so a leftover number would show up here as the
    // contact's name.
    EXPECT_EQ(list->rows[0].getName(), "");
    EXPECT_EQ(list->rows[0].getNumber(), "");
    EXPECT_EQ(list->rows[0].getDuration(), "");
    EXPECT_EQ(list->rows[0].getType(), "missed");
}

TEST(ZkLists, ClearingTheRecentCallsReportsTheEmptyList)
{
    ZkLines lines;
    lines.feed("OK event zk:getcallrecents \"1 number=1\"");
    lines.feed("OK event zk:clearcallrecents \"\"");
    // Read before the helper is used, because list() clears the log. This record comes from the
    // clear reply itself; no list had been requested yet.
    const auto cleared = lines.log.all<ZKListReceiveData>(kRecents);
    ASSERT_EQ(cleared.size(), 1u);
    EXPECT_TRUE(cleared.front()->rows.empty());
    const auto list = lines.list(ZKDevice::RecentList, kRecents);
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->rows.empty());
}

TEST(ZkLists, AListRequestWithAnotherAddressReportsNothing)
{
    ZkLines lines;
    // The kind and the address have to belong together: the contact kind with the recents address
    // reports nothing, and neither does the recents kind with a nearly matching address.
    EXPECT_EQ(lines.list(ZKDevice::ContactList, kRecents), nullptr);
    EXPECT_EQ(lines.list(ZKDevice::RecentList, "@SCPZKRecents:"), nullptr);
}

// A list record holds its own rows: what the device does with its rows
// afterwards, and the device's end, leave a record already made unchanged.
TEST(ZkLists, ARecordKeepsTheRowsAsTheyWereWhenItWasMade)
{
    // Fixes at compile time that the record owns its vector by value and as const; a reference or
    // pointer to the device's rows would fail to build.
    static_assert(std::is_same_v<decltype(ZKListReceiveData::rows), const std::vector<ZKListData>>);
    // Declared outside the inner block so that the records outlive the device that made them.
    std::shared_ptr<const ZKListReceiveData> contacts;
    std::shared_ptr<const ZKListReceiveData> recents;
    {
        ZkLines lines;
        lines.feed("OK event zk:getcallcontacts \"0 name=Berg,work=0301234\"");
        lines.feed("OK event zk:getcallrecents \"1 number=0301234\"");
        contacts = lines.list(ZKDevice::ContactList, kContacts);
        recents = lines.list(ZKDevice::RecentList, kRecents);
        ASSERT_TRUE(contacts && recents);
        // Overwrites the very slot the first record was made from, and the next line empties the
        // recent calls. Sharing rows with the device would show up in the checks after the block.
        lines.feed("NOTIFY event zk:changedcallcontacts \"0 name=Changed\"");
        lines.feed("NOTIFY event zk:clearcallrecents \"\"");
    }
    ASSERT_EQ(contacts->rows.size(), 1u);
    EXPECT_EQ(contacts->rows[0].getName(), "Berg");
    ASSERT_EQ(recents->rows.size(), 1u);
    EXPECT_EQ(recents->rows[0].getName(), "Berg");
}

// ---------------------------------------------------------------- on the wire

class ZkOnTheWire : public ::testing::Test
{
protected:
    // Brings up a real connection in a fixed order: the device opens it, the peer accepts it, the
    // device's threads start, and then the peer answers the opening lines. Returns once the
    // Connected record is in the log. It is a void function because the ASSERT macros return
    // without a value.
    void connect()
    {
        device = std::make_unique<ZKDevice>(&log, peer.hostAddress(), 0x10002u, kModel, kModel, false);
        ASSERT_TRUE(device->initialize());
        ASSERT_TRUE(peer.accept());
        device->start();
        peer.answerOpening(-1, kModel);
        ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));
    }

    DazPeer peer;
    ReceiverRecordLog log;
    // Declared last so that it is destroyed first, while the log it reports to and the peer it is
    // connected to still exist.
    std::unique_ptr<ZKDevice> device;
};

// The status queries and the list reads go out once, after the opening
// lines and before the keep-alive that follows the connected report. (The
// transport's first keep-alive, when its threads start, may come anywhere
// among the opening lines.)
TEST_F(ZkOnTheWire, TheOpeningExchangeAsksForTheStatusAndTheLists)
{
    connect();
    std::vector<std::string> expected(std::begin(DAZDevice::openingLines), std::end(DAZDevice::openingLines));
    // The two spaces in the last query are part of the expected text; the comparison is exact.
    for (const char* query : {"event zk:getcallstatus \"\"\n", "event zk:getcallconfig \"\"\n",
                              "event zk:getbluetoothstatus \"\"\n", "event zk:getlatestcallrecentindex  \"\"\n"})
        expected.push_back(query);
    // Both ends are included, which makes 101 contact reads, one for each slot of the book.
    for (int slot = 0; slot <= 100; ++slot)
        expected.push_back("event zk:getcallcontacts " + std::to_string(slot) + "\n");
    const std::string received = peer.receiveAll();
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < received.size();) {
        const std::size_t end = received.find('\n', start);
        // The line end stays on each piece, so a bare keep-alive is the string "\n" and can be
        // told apart and removed below.
        lines.push_back(received.substr(start, end - start + 1));
        start = end + 1;
    }
    ASSERT_FALSE(lines.empty());
    // Checked before the keep-alives are removed, because it proves that one follows the last
    // query.
    EXPECT_EQ(lines.back(), "\n");
    lines.erase(std::remove(lines.begin(), lines.end(), "\n"), lines.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(log.count(ReceiveData::Connected), 1);
}

TEST_F(ZkOnTheWire, TheLatestRecentNumberAsksForAtMostTheLastHundredCalls)
{
    connect();
    // Takes the opening requests off the connection, so the comparisons below see just the answers
    // to the index replies.
    peer.receiveAll();
    peer.send("OK event zk:getlatestcallrecentindex \"150\"\n");
    std::string expected;
    // With 150 as the latest call, the last hundred are 51 to 150.
    for (int call = 51; call <= 150; ++call)
        expected += "event zk:getcallrecents \"" + std::to_string(call) + "\"\n";
    EXPECT_EQ(peer.receiveAll(), expected);
    // A smaller number than before counts as a new start: the calls are asked for again from 1,
    // the lowest call number, and a negative number asks for nothing.
    peer.send("OK event zk:getlatestcallrecentindex \"2\"\n");
    EXPECT_EQ(peer.receiveAll(), "event zk:getcallrecents \"1\"\nevent zk:getcallrecents \"2\"\n");
    peer.send("OK event zk:getlatestcallrecentindex \"-4\"\n");
    EXPECT_EQ(peer.receiveAll(), "");
}

// Runs of latest-call notifications that the device reads in one go: each
// run costs one round of requests, for the calls its last number names
// beyond those asked for already.
TEST(ZkLatestCallRuns, ARunOfNotificationsAsksOnceForWhatItChanged)
{
    // The numbers of the run, and after it the calls asked for.
    const auto repeated = [](int count, int number) { return std::vector<int>(static_cast<std::size_t>(count), number); };
    std::vector<int> alternating;
    std::vector<int> rising;
    // i ends at 499, so the alternating run finishes on 150 and the rising one on 500. These last
    // numbers decide what is asked for.
    for (int i = 0; i < 500; ++i) {
        alternating.push_back(i % 2 ? 150 : 149);
        rising.push_back(i + 1);
    }
    // Both ends are included.
    const auto calls = [](int first, int last) {
        std::vector<int> numbers;
        for (int call = first; call <= last; ++call)
            numbers.push_back(call);
        return numbers;
    };
    // After an answered 150, a run ending in 153 needs just 151 to 153, and another run of 150
    // needs nothing. Falling back to 3 starts over with 1 to 3. Counting up to 500 asks for 401 to
    // 500, not for the calls that the numbers in between would have named.
    const struct
    {
        const char* name;
        std::vector<int> before; // a run answered before, on its own
        std::vector<int> run;
        std::vector<int> asked;
    } cases[] = {
        {"the same number", {}, repeated(500, 150), calls(51, 150)},
        {"two numbers in turn", {}, alternating, calls(51, 150)},
        {"a number counting up", {}, rising, calls(401, 500)},
        {"the same number again", {150}, repeated(500, 150), {}},
        {"a larger number", {150}, repeated(500, 153), calls(151, 153)},
        {"a number gone back", {150}, repeated(500, 3), calls(1, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DazPeer peer;
        // The gate is set on the Bluetooth status address: the record for it is held until open(),
        // and the device's reading waits with it.
        GatedRecordLog log("zk:bluetoothstatus");
        const auto device = std::make_unique<ZKDevice>(&log, peer.hostAddress(), 0x10002u, kModel, kModel, false);
        ASSERT_TRUE(device->initialize());
        ASSERT_TRUE(peer.accept());
        device->start();
        peer.answerOpening(-1, kModel);
        ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));
        const auto notification = [](int number) {
            return "NOTIFY event zk:getlatestcallrecentindex \"" + std::to_string(number) + "\"\n";
        };
        // Each part ends with a line whose record shows it was handled.
        const auto marker = [](int n) { return "NOTIFY event zk:changedcallconfig \"vol=" + std::to_string(n) + "\"\n"; };
        // The two markers use different volumes, so waiting for the second one cannot be satisfied
        // by the record of the first.
        const auto handled = [&](int n) {
            return log.waitForRecord<NormalReceiveData>(
                "zk:setcallconfig vol", [n](const NormalReceiveData& value) { return value.value == n; }) != nullptr;
        };
        std::string before;
        for (int number : c.before)
            before += notification(number);
        // When nothing came before, this is just the marker, so all cases go through the same
        // steps.
        peer.send(before + marker(1));
        ASSERT_TRUE(handled(1));
        // Discards the requests that the earlier run caused, so they are not counted with those of
        // the run under test.
        peer.receiveAll();

        // Closes the gate: once the record is held, the device reads no further while the run is
        // being sent.
        peer.send("NOTIFY event zk:bluetoothstatus \"connected\"\n");
        ASSERT_TRUE(log.waitUntilHeld());
        std::string run;
        for (int number : c.run)
            run += notification(number);
        peer.send(run + marker(2));
        // The gate may open only after the whole run has reached the device's side. Otherwise it
        // could be read in several pieces, and each piece might cause a round of requests of its
        // own.
        ASSERT_TRUE(peer.waitUntilAcknowledged());
        log.open();
        ASSERT_TRUE(handled(2));

        std::vector<int> asked;
        const std::string sent = peer.receiveAll();
        const std::string request = "event zk:getcallrecents \"";
        // Collects the numbers in the order sent and keeps duplicates, so a second round of
        // requests would fail the comparison. stoi stops at the closing quote after the number.
        for (std::size_t at = sent.find(request); at != std::string::npos; at = sent.find(request, at + 1))
            asked.push_back(std::stoi(sent.substr(at + request.size())));
        EXPECT_EQ(asked, c.asked) << c.run.size() << " notifications";
    }
}

// The row tables change on the receive thread while other threads ask for
// the lists; under ThreadSanitizer an unguarded path shows as a race.
TEST_F(ZkOnTheWire, ListsAreReadWhileRowsArriveWithoutRaces)
{
    connect();
    std::atomic<bool> reading{true};
    // Besides both lists it builds the mute toggle, which reads the stored state that the
    // notifications below keep changing.
    std::thread reader([&] {
        while (reading) {
            device->sendRequest(ZKDevice::ContactList, kContacts, "");
            device->sendRequest(ZKDevice::RecentList, kRecents, "");
            device->sendRequest(0, "zk:setcallconfig mute", "1");
        }
    });
    std::string rows;
    // 200 rows over 101 slots fill the whole book and write slots 0 to 98 twice. Slot 0 gets N0
    // and then N101, slot 98 ends with N199, and slot 99 is written once, with N99.
    for (int i = 0; i < 200; ++i) {
        rows += "NOTIFY event zk:changedcallcontacts \"" + std::to_string(i % 101) + " name=N" + std::to_string(i)
                + "\"\n";
        rows += "NOTIFY event zk:changedcallrecents \"" + std::to_string(i) + " number=" + std::to_string(i) + "\"\n";
        rows += "NOTIFY event zk:changedcallconfig \"mute=" + std::string(i % 2 ? "on" : "off") + "\"\n";
    }
    rows += "NOTIFY event zk:clearcallrecents \"\"\n";
    rows += "NOTIFY event zk:bluetoothstatus \"connected\"\n"; // the last line: all before it was handled
    // The reader thread makes the device send mute commands all the time. Taking them off the
    // connection while the rows go out keeps its buffers from filling up and stalling the
    // exchange.
    std::thread drain([&] { peer.receiveAll(1000ms); });
    peer.send(rows);
    // EXPECT rather than ASSERT: returning here would destroy two threads that have not been
    // joined, which ends the whole program.
    EXPECT_TRUE(log.waitForRecord<NormalReceiveData>("zk:bluetoothstatus"));
    // Has to come before the join, since the reader loops until it sees the flag change.
    reading = false;
    reader.join();
    drain.join();
    // Drops the lists recorded while rows were still arriving, so the last ones below come from
    // the two requests made after everything was handled.
    log.clear();
    device->sendRequest(ZKDevice::ContactList, kContacts, "");
    device->sendRequest(ZKDevice::RecentList, kRecents, "");
    const auto contacts = log.last<ZKListReceiveData>(kContacts);
    const auto recents = log.last<ZKListReceiveData>(kRecents);
    ASSERT_TRUE(contacts && recents);
    ASSERT_EQ(contacts->rows.size(), ZKCallLists::kContactSlots);
    EXPECT_EQ(contacts->rows[0].getName(), "N101");
    EXPECT_EQ(contacts->rows[98].getName(), "N199");
    EXPECT_EQ(contacts->rows[99].getName(), "N99");
    // The clear notification came after the last call row, so none of the 200 calls may remain.
    EXPECT_TRUE(recents->rows.empty());
}

} // namespace
