// The conference devices, the wireless access points and the video
// switchers against the loopback simulator, created by the device factory
// at their family codes as the device manager creates them.

#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"
#include "Controller/Communications/VOV/IDKSDevice.h"
#include "Controller/Communications/VOV/VOVDevice.h"
#include "Controller/Communications/ZK/ZKDevice.h"
#include "Controller/Communications/ZK/ZKWAPDevice.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/ReceiverRecordLog.h"
#include "tools/devsim/AccessPointBatteries.h"
#include "tools/devsim/DeviceSimulator.h"
#include "tools/devsim/VovSimulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

using namespace TRLN_Communications;
using devsim::SimulatorProtocol;

namespace {

// The one model name fills both name fields, so the device expects exactly the name its simulator
// answers with. No port is set here, which ties the simulator to the default port of its protocol.
DeviceFactory::Parameters parametersFor(IDeviceDelegate* delegate, const std::string& address, const std::string& model)
{
    DeviceFactory::Parameters parameters;
    parameters.delegate = delegate;
    parameters.ipAddress = hostOrderAddress(address);
    parameters.deviceId = 0x10002u;
    parameters.modelName = parameters.checkModelName = model;
    return parameters;
}

TEST(ConferenceAndSwitcherFactory, EachFamilyCodeMakesItsClass)
{
    struct Case
    {
        int family;
        // A std::type_info cannot be copied, so the row keeps a reference; the object typeid
        // refers to lives until the program ends.
        const std::type_info& type;
    };
    const Case cases[] = {{DeviceFactory::VOV, typeid(VOVDevice)},
                          {DeviceFactory::ZK, typeid(ZKDevice)},
                          {DeviceFactory::IDKS, typeid(IDKSDevice)},
                          {DeviceFactory::ZKWAP, typeid(ZKWAPDevice)}};
    for (const Case& test : cases) {
        const auto device = DeviceFactory::createDevice(test.family, parametersFor(nullptr, "127.0.0.2", "M"));
        ASSERT_NE(device, nullptr) << test.family;
        // typeid of a reference to a polymorphic object gives the class the object was made as.
        // The comparison is exact: a class derived from the expected one would fail too.
        const auto& made = *device;
        EXPECT_EQ(typeid(made), test.type) << test.family;
    }
}

// One simulator on the port of its protocol and the device the factory
// makes for it.
template <class Simulator>
class Rig
{
public:
    Rig(SimulatorProtocol protocol, const std::string& model) : simulator(optionsFor(protocol, model)) {}
    ~Rig() { device.reset(); } // the device stops before the simulator

    // The order matters: the simulator listens before the device connects, and the device gets the
    // address and name from the simulator's own options. The method ends only once the connected
    // report is in the log, so a test can send requests right after it. It returns void because
    // the ASSERT macros need that.
    void open(int family)
    {
        ASSERT_TRUE(simulator.start()) << simulator.lastError();
        device = DeviceFactory::createDevice(
            family, parametersFor(&log, simulator.options().address, simulator.options().productName));
        ASSERT_NE(device, nullptr);
        ASSERT_TRUE(device->initialize());
        device->start();
        ASSERT_TRUE(log.waitForKind(ReceiveData::Connected));
    }

    // Waits for a value record of the family's kind with that address,
    // value and (unless "*") text.
    std::shared_ptr<const NormalReceiveData> value(const std::string& address, int value, const std::string& text = "*")
    {
        // The switchers report their values under another kind than the other families. Filtering
        // by it keeps a record of a different kind at the same address from passing for the value.
        const int kind = simulator.options().protocol == SimulatorProtocol::Vov ? ReceiveData::GetNReply
                                                                                : ReceiveData::ValueStream;
        return log.waitForRecord<NormalReceiveData>(address, [&](const NormalReceiveData& record) {
            return record.kind == kind && record.value == value && (text == "*" || record.text == text);
        });
    }

    // Sends the request and returns the newest list record if the log grew meanwhile, else null:
    // with 2 lists before and 3 after it is the third, with 2 and 2 it is null. It does not wait,
    // so the record must be handed up before sendRequest returns, and the data it shows must have
    // reached the device earlier.
    std::shared_ptr<const ZKListReceiveData> list(int kind, const std::string& address)
    {
        const std::size_t before = log.all<ZKListReceiveData>(address).size();
        device->sendRequest(kind, address, "");
        const auto lists = log.all<ZKListReceiveData>(address);
        return lists.size() > before ? lists.back() : nullptr;
    }

    // Declared first, so destroyed last: the device holds a pointer to this log and may report
    // into it until it is gone.
    ReceiverRecordLog log;
    Simulator simulator;
    std::unique_ptr<Device> device;

private:
    static devsim::SimulatorOptions optionsFor(SimulatorProtocol protocol, const std::string& model)
    {
        devsim::SimulatorOptions options;
        // The port is fixed by the protocol, so a random loopback address is what keeps simulators
        // running side by side from colliding.
        options.address = randomLoopbackAddress();
        options.protocol = protocol;
        options.productName = model;
        options.port = protocol == SimulatorProtocol::Vov ? devsim::VovSimulator::kDefaultPort
                                                          : devsim::SimulatorOptions::kDefaultPort;
        return options;
    }
};

// Keeps the order of the rows, so comparing the names also checks how the list is sorted.
std::vector<std::string> namesOf(const ZKListReceiveData& list)
{
    std::vector<std::string> names;
    for (const ZKListData& row : list.rows)
        names.push_back(row.getName());
    return names;
}

// ---------------------------------------------------------------- conference

TEST(ConferenceEndToEnd, TheTelephoneIsFollowedFromTheOpeningThroughACall)
{
    Rig<devsim::DeviceSimulator> rig(SimulatorProtocol::Zk, "ZK-CONF");
    rig.open(DeviceFactory::ZK);
    // The status the opening exchange asked for.
    EXPECT_TRUE(rig.value("zk:callaction sip1", 0, "IDLE"));
    EXPECT_TRUE(rig.value("zk:callaction btinput", 0));
    EXPECT_TRUE(rig.value("@SCPZKServerRegist:", 0, "1001"));
    EXPECT_TRUE(rig.value("zk:setcallconfig vol", 5));
    EXPECT_TRUE(rig.value("zk:bluetoothstatus", 0, "IDLE"));
    // These two waits show only that the simulator has received the read requests, not that the
    // device has handled the replies.
    ASSERT_TRUE(rig.simulator.waitForLine("event zk:getcallrecents \"3\"", ReceiverRecordLog::kPatience));
    ASSERT_TRUE(rig.simulator.waitForLine("event zk:getcallcontacts 100", ReceiverRecordLog::kPatience));
    // A line the simulator answers after every contact and recent-call read
    // shows that their replies were handled.
    rig.device->sendRequest(0, "zk:setcallconfig vol", "6");
    // The opening reported volume 5, so a record with 6 can only come from this request. It is an
    // ASSERT because the lists read next depend on it.
    ASSERT_TRUE(rig.value("zk:setcallconfig vol", 6));

    const auto contacts = rig.list(ZKDevice::ContactList, "@SCPZKContactsList:");
    ASSERT_TRUE(contacts);
    EXPECT_EQ(namesOf(*contacts), (std::vector<std::string>{"Berg, Anna", "Chen Li", "Dorn"}));
    const auto recents = rig.list(ZKDevice::RecentList, "@SCPZKRecentsList:");
    ASSERT_TRUE(recents);
    EXPECT_EQ(namesOf(*recents), (std::vector<std::string>{"Chen Li", "0555999", "Berg, Anna"}));
    EXPECT_EQ(recents->rows[0].getTime(), "2024/03/15 09:30");
    EXPECT_EQ(recents->rows[0].getDuration(), "00:10:05");

    // A call on the second line to a contact's work number.
    rig.device->sendRequest(ZKDevice::Dial, "@SCPZKDialer:sip2", "0309999");
    // Value 1 covers both stages of the call, so only the text tells ringing out from being
    // connected.
    EXPECT_TRUE(rig.value("zk:callaction sip2", 1, "CALLING"));
    EXPECT_TRUE(rig.value("zk:callaction sip2", 1, "ACTIVE"));
    EXPECT_TRUE(rig.value("@SCPZKDialer:sip2", 1));
    EXPECT_TRUE(rig.value("@SCPMTR:ZK:InputPort sip2 0", 1));
    rig.device->sendRequest(0, "zk:callaction \"hangup=sip2\"", "1");
    EXPECT_TRUE(rig.value("zk:callaction sip2", 0, "IDLE"));
    EXPECT_TRUE(rig.value("@SCPMTR:ZK:InputPort sip2 0", 0));
    // The call's recent-call row comes after its idle state.
    rig.device->sendRequest(0, "zk:setcallconfig vol", "7");
    // Volume 7 serves as the same kind of marker as 6 did before; a new number is needed because a
    // record with 6 is already in the log.
    ASSERT_TRUE(rig.value("zk:setcallconfig vol", 7));
    const auto afterCall = rig.list(ZKDevice::RecentList, "@SCPZKRecentsList:");
    ASSERT_TRUE(afterCall);
    // The newest call stands first: the dialled number appears under its contact's name, Dorn, and
    // the three earlier rows move down.
    EXPECT_EQ(namesOf(*afterCall), (std::vector<std::string>{"Dorn", "Chen Li", "0555999", "Berg, Anna"}));
    EXPECT_EQ(afterCall->rows[0].getType(), "outgoing");

    // Mute toggles from the reported state; pairing shows in the status.
    rig.device->sendRequest(0, "zk:setcallconfig mute", "1");
    EXPECT_TRUE(rig.value("zk:setcallconfig mute", 1));
    // The same "1" is sent again and must now give 0. The first result has to be awaited before
    // this, since the device derives the new state from the last reported one.
    rig.device->sendRequest(0, "zk:setcallconfig mute", "1");
    EXPECT_TRUE(rig.value("zk:setcallconfig mute", 0));
    rig.device->sendRequest(0, "zk:bluetoothpairing", "1");
    EXPECT_TRUE(rig.value("zk:bluetoothstatus", 0, "PAIRING"));
    EXPECT_TRUE(rig.value("zk:bluetoothpairing", 1));

    // Clearing the recent calls reports the empty list.
    rig.device->sendRequest(0, "zk:clearcallrecents \"\"", "1");
    // This list is waited for instead of being requested through list(), because the report has to
    // come by itself after the clearing.
    EXPECT_TRUE(rig.log.waitForRecord<ZKListReceiveData>(
        "@SCPZKRecentsList:", [](const ZKListReceiveData& list) { return list.rows.empty(); }));
    EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 0);
}

TEST(ConferenceEndToEnd, AnIncomingCallRingsAndIsTaken)
{
    Rig<devsim::DeviceSimulator> rig(SimulatorProtocol::Zk, "ZK-CONF");
    rig.open(DeviceFactory::ZK);
    // One status line gives two records: the state of the line with value 1, and the caller's
    // number as text at the separate dial address with value 0.
    rig.simulator.notify("NOTIFY event zk:changedcallstatus \"sip1=incoming,sip1number=0170222\"");
    EXPECT_TRUE(rig.value("zk:callaction sip1", 1, "INCOMING"));
    EXPECT_TRUE(rig.value("zk:callaction dial=sip1", 0, "0170222"));
    rig.device->sendRequest(0, "zk:callaction \"offhook=sip1\"", "1");
    EXPECT_TRUE(rig.value("zk:callaction sip1", 1, "ACTIVE"));
    rig.device->sendRequest(0, "zk:callaction \"holdorresume=sip1\"", "1");
    // A held call still has value 1; the hold shows in the text and in the 1 at the holdorresume
    // address.
    EXPECT_TRUE(rig.value("zk:callaction sip1", 1, "ONHOLD"));
    EXPECT_TRUE(rig.value("zk:callaction \"holdorresume=sip1\"", 1));
}

// ---------------------------------------------------------------- access point

TEST(AccessPointEndToEnd, BatteriesAndLinkQualityOfEveryMicrophone)
{
    Rig<devsim::DeviceSimulator> rig(SimulatorProtocol::Daz, ZKWAPDevice::kEightMicrophoneModel);
    rig.open(DeviceFactory::ZKWAP);
    // The poll that follows the opening reads the simulator's starting
    // levels: slot 3 full, slot 5 low.
    EXPECT_GT(devsim::AccessPointBatteries::initialLevel(3), 39);
    // These checks secure the starting point: a level above 39 is reported as 1, any other as 0,
    // so the two expected values below hold only while the simulator's levels lie on these sides.
    EXPECT_LE(devsim::AccessPointBatteries::initialLevel(5), 39);
    EXPECT_TRUE(rig.value("ZK:Mic_Battery/Id/Level 3 0", 1));
    EXPECT_TRUE(rig.value("ZK:Mic_Battery/Id/Level 5 0", 0));
    // 39 and 40 are the two sides of the limit. Slot 3 falls from 1 to 0 and slot 5 rises from 0
    // to 1, so neither result can be mistaken for the opening poll's.
    rig.simulator.notify("NOTIFY set ZK:Mic_Battery/Id/Level 3 0 39");
    rig.simulator.notify("NOTIFY set ZK:Mic_Battery/Id/Level 5 0 40");
    rig.simulator.notify("NOTIFY set ZK:Mic_Battery/Id/Level 15 0 0");
    rig.device->sendRequest(3, "", ""); // the keep-alive at once, with its poll
    EXPECT_TRUE(rig.value("ZK:Mic_Battery/Id/Level 3 0", 0));
    EXPECT_TRUE(rig.value("ZK:Mic_Battery/Id/Level 5 0", 1));
    EXPECT_TRUE(rig.value("ZK:Mic_Battery/Id/Level 15 0", 0));
    // Slot 15 is the last one reported, so nothing may arrive for 16. The wait is cut to 100 ms
    // because a passing check always uses it up.
    EXPECT_FALSE(rig.log.waitForRecord<NormalReceiveData>("ZK:Mic_Battery/Id/Level 16 0", nullptr,
                                                          std::chrono::milliseconds(100)));
    rig.simulator.notify("NOTIFY mtr ZK:MicLinkQualityRssi level 00 05 00");
    // Counting the three meter values from 0, number 1 is 05 and gives 1, number 2 is 00 and gives
    // 0.
    EXPECT_TRUE(rig.value("@SCPMTR:ZK:MicLinkQualityRssi 1", 1));
    EXPECT_TRUE(rig.value("@SCPMTR:ZK:MicLinkQualityRssi 2", 0));
}

// ---------------------------------------------------------------- switchers

TEST(SwitcherEndToEnd, TheMatrixAndSettingsArePolledAndFollowSets)
{
    Rig<devsim::VovSimulator> rig(SimulatorProtocol::Vov, "VS-1");
    rig.open(DeviceFactory::VOV);
    EXPECT_TRUE(rig.value("@SSW,1,2", 1));
    EXPECT_TRUE(rig.value("@SBM,4,1", 1));
    EXPECT_TRUE(rig.value("@SDS,1", 0));
    EXPECT_TRUE(rig.value("@SPS", 1));
    EXPECT_TRUE(rig.value("@SPI,4", 0));
    const std::vector<std::string> opening = {"@GIV", "@GSW", "@GBM", "@GDS", "@GPS", "@GPI"};
    const std::vector<std::string> received = rig.simulator.receivedLines();
    // Only the first six lines are compared, as more may follow. Taking them needs at least six
    // received lines, which is why the values from the opening polls are awaited first.
    EXPECT_EQ(std::vector<std::string>(received.begin(), received.begin() + 6), opening);

    rig.device->sendRequest(0, "@SSW,3,2", "1");
    // For the second number 2, the 1 moves from 1,2 to 3,2. The request itself names only the new
    // pair, so the 0 for the old one has to come from reading the matrix again.
    EXPECT_TRUE(rig.value("@SSW,3,2", 1));
    EXPECT_TRUE(rig.value("@SSW,1,2", 0)); // the matrix asked for after the switch
    rig.device->sendRequest(0, "@SBM,2,3", "1");
    EXPECT_TRUE(rig.value("@SBM,2,3", 1));
    rig.device->sendRequest(0, "@SBM,2,3", "0");
    EXPECT_TRUE(rig.value("@SBM,2,3", 0));
    // Switching 2,3 off goes out with 0 in place of the 3, while the record keeps the address 2,3.
    EXPECT_TRUE(rig.simulator.waitForLine("@SBM,2,0", ReceiverRecordLog::kPatience));
    rig.device->sendRequest(0, "@SDS,2", "9");
    EXPECT_TRUE(rig.value("@SDS,2", 9));
    rig.device->sendRequest(0, "@EXC,35", "");
    rig.device->sendRequest(1, "@SPS", "");
    EXPECT_TRUE(rig.simulator.waitForLine("@GPS", ReceiverRecordLog::kPatience));
    // The number in the address is not sent as it stands: the request for "@EXC,35" arrives at the
    // simulator as "@EXC,c".
    EXPECT_TRUE(rig.simulator.waitForLine("@EXC,c", ReceiverRecordLog::kPatience));
    rig.device->sendRequest(5, "@RCM,4", "");
    EXPECT_TRUE(rig.value("@SSW,4,3", 1));
    EXPECT_EQ(rig.log.count(ReceiveData::Disconnected), 0);
}

TEST(SwitcherEndToEnd, TheVariantPollsItsZoomAndSelectsPictureModes)
{
    Rig<devsim::VovSimulator> rig(SimulatorProtocol::Vov, "VS-2");
    rig.open(DeviceFactory::IDKS);
    // This family's addresses differ from the other switcher's: "@SDS" carries no number and
    // "@SPI" carries two, where the other uses "@SDS,1" and "@SPI,4".
    EXPECT_TRUE(rig.value("@SDS", 0));
    EXPECT_TRUE(rig.value("@SPI,0,1", 0));
    EXPECT_TRUE(rig.value("@SZM,1,1", 1));
    EXPECT_TRUE(rig.simulator.waitForLine("@GZM", ReceiverRecordLog::kPatience));
    rig.device->sendRequest(0, "@SPI,1,3", "1");
    EXPECT_TRUE(rig.value("@SPI,1,3", 1));
    // Selecting mode 3 also reports mode 2 as 0, so a display of the modes does not keep two of
    // them lit.
    EXPECT_TRUE(rig.value("@SPI,1,2", 0));
    rig.device->sendRequest(0, "@SDS", "4");
    EXPECT_TRUE(rig.value("@SDS", 4));
}

// Built without Rig, which would give the device the simulator's own name and wait for a
// connection. Here the names must differ, VS-9 against VS-1.
TEST(SwitcherEndToEnd, AnotherModelIsNeverConnected)
{
    devsim::SimulatorOptions options;
    options.address = randomLoopbackAddress();
    // Port 0 lets the system choose a free port; the device is given the actual one through
    // simulator.port().
    options.port = 0;
    options.productName = "VS-9";
    devsim::VovSimulator simulator(options);
    ASSERT_TRUE(simulator.start());
    ReceiverRecordLog log;
    const std::uint32_t ip = hostOrderAddress(options.address);
    const auto device = std::make_unique<VOVDevice>(&log, ip, ip, "VS-1", "VS-1", simulator.port());
    TRLN_Communications::ProtocolTimeouts timeouts;
    // The shortened opening time-out lets the device give up soon enough for the test to see the
    // disconnected report.
    timeouts.opening = std::chrono::milliseconds(300);
    device->setProtocolTimeouts(timeouts);
    ASSERT_TRUE(device->initialize());
    device->start();
    EXPECT_TRUE(log.waitForKind(ReceiveData::Disconnected));
    EXPECT_EQ(log.count(ReceiveData::Connected), 0);
    // The identity request stays the only line sent: after a wrong name the device goes on to none
    // of the polls.
    EXPECT_EQ(simulator.receivedLines(), std::vector<std::string>{"@GIV"});
}

} // namespace
