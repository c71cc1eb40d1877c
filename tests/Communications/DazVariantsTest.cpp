/*
 * Runs one set of checks over a table of DAZ device families, then tries some of them on real
 * sockets. The table-driven tests build a device through the factory without starting it, feed
 * reply lines straight into its parser and read the outcome from a recording delegate, so they
 * need no network or waiting. The wire tests start a device against a simulator on a loopback
 * address and wait for records or received lines. The last test destroys devices while other
 * threads still send to them. Throughout, the delegate must outlive the device that reports to it.
 */
#include "Controller/Communications/DAZ/DAZDevice.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/DAZ/JHXDevice.h"
#include "Controller/Communications/DAZ/JVTDevice.h"
#include "Controller/Communications/DAZ/JWJVDevice.h"
#include "Controller/Communications/DAZ/JanteaDevice.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/DAZ/XUQDevice.h"
#include "Controller/Communications/DAZ/ZHDevice.h"
#include "Controller/Communications/DAZ/ZUBDevice.h"
#include "Controller/Communications/KMDP/KMDPSCPDevice.h"
#include "Platform/Socket.h"
#include "tests/Support/DazPeer.h"
#include "tests/Support/RandomLoopback.h"
#include "tests/Support/RecordingDeviceDelegate.h"
#include "tools/devsim/DeviceSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace {

using namespace std::chrono_literals;
using TRLN_Communications::DAZDevice;
using TRLN_Communications::Device;
using TRLN_Communications::DeviceFactory;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::ReceiveData;

const char* const productName = "DZM-16";

using Record = RecordingDeviceDelegate::Record;

// Compares the dynamic type for equality, so an object of a derived class does not pass. A
// dynamic_cast would accept a derived family class where the plain DAZ device is expected.
template <typename T>
bool isExactly(const Device& device)
{
    return typeid(device) == typeid(T);
}

// How one family differs from the plain DAZ device (the first row).
struct Variant
{
    const char* name;
    int family;
    bool (*isItsClass)(const Device&);
    // The full expected text including line ends; one request may become several lines, as in the
    // ZH row.
    const char* sceneQuery;     // request type 8 with the address "MIXER:Lib/Scene"
    const char* textSceneQuery; // request type 9
    // Both name lists are judged against the check name "DZM-16" that makeDevice passes by
    // default.
    std::vector<const char*> acceptedNames;
    std::vector<const char*> refusedNames;
    // Run modes with which the opening exchange completes when the other four replies are in
    // order.
    std::vector<const char*> connectingRunModes;
    std::vector<const char*> refusedRunModes;
    bool hasMixerSignalMeter; // "QRV:mtr_512/80001/meter" rather than the amplifier set
};

// Failure messages name the row.
void PrintTo(const Variant& variant, std::ostream* out)
{
    *out << variant.name;
}

// These shared lists must stay above the table: namespace-scope objects in one file are
// initialised in order of definition, and the rows copy from them.
const std::vector<const char*> exactNameOnly = {productName};
// Near misses around "DZM-16": trailing space, cut short, leading space, lower case, empty and one
// character too long.
const std::vector<const char*> paddedOrForeignNames = {"DZM-16 ", "DZM-1", " DZM-16", "dzm-16", "", "DZM-16x"};
const std::vector<const char*> normalOnly = {"normal"};
const std::vector<const char*> notNormal = {"normal/resume", "normal/refresh", "emergency", "normalx", "update"};

// Each row follows the member order of Variant. JWJV alone puts the requested address into the
// type 8 query and ignores trailing spaces in names, though not a tab. Jantea alone puts the
// address into the type 9 query. ZUB alone also connects in the refresh and resume modes, and XUQ
// alone has the mixer signal meter.
const std::vector<Variant> variants = {
    {"DAZ", DeviceFactory::DAZ, isExactly<DAZDevice>, "sscurrent_ex scene\n", "sscurrentt_ex scene\n",
     exactNameOnly, paddedOrForeignNames, normalOnly, notNormal, false},
    {"XUQ", DeviceFactory::XUQ, isExactly<TRLN_Communications::XUQDevice>, "sscurrent_ex scene\n",
     "sscurrentt_ex scene\n", exactNameOnly, paddedOrForeignNames, normalOnly, notNormal, true},
    {"JWJV", DeviceFactory::JWJV, isExactly<TRLN_Communications::JWJVDevice>, "sscurrent_ex MIXER:Lib/Scene\n",
     "sscurrentt_ex scene\n", {productName, "DZM-16 ", "DZM-16     "},
     {" DZM-16", "DZM-16 x", "DZM-16\t", "DZM-16x", "DZM-1", "", "   "}, normalOnly, notNormal, false},
    {"ZUB", DeviceFactory::ZUB, isExactly<TRLN_Communications::ZUBDevice>, "sscurrent_ex scene\n",
     "sscurrentt_ex scene\n", exactNameOnly, paddedOrForeignNames, {"normal", "normal/refresh", "normal/resume"},
     {"emergency", "normal/other", "normal/resumex", "resume", "NORMAL"}, false},
    {"ZH", DeviceFactory::ZH, isExactly<TRLN_Communications::ZHDevice>,
     "sscurrent_ex scene_a\nsscurrent_ex scene_b\n", "sscurrentt_ex scene\n", exactNameOnly, paddedOrForeignNames,
     normalOnly, notNormal, false},
    {"JVT", DeviceFactory::JVT, isExactly<TRLN_Communications::JVTDevice>, "sscurrent_ex JVT\n",
     "sscurrentt_ex scene\n", exactNameOnly, paddedOrForeignNames, normalOnly, notNormal, false},
    {"JHX", DeviceFactory::JHX, isExactly<TRLN_Communications::JHXDevice>, "sscurrent_ex preset\n",
     "sscurrentt_ex scene\n", exactNameOnly, paddedOrForeignNames, normalOnly, notNormal, false},
    {"Jantea", DeviceFactory::JANTEA, isExactly<TRLN_Communications::JanteaDevice>, "sscurrent_ex scene\n",
     "sscurrentt_ex MIXER:Lib/Scene\n", exactNameOnly, paddedOrForeignNames, normalOnly, notNormal, false},
};

class DazVariantTest : public ::testing::TestWithParam<Variant>
{
protected:
    // A device of the row's family with no transport: lines are fed to it
    // directly.
    std::unique_ptr<DAZDevice> makeDevice(const std::string& checkModelName = productName)
    {
        // The check name is the only setting a test can vary. The text recall flag is on for every
        // row, which the comparison with a plain device relies on.
        DeviceFactory::Parameters parameters;
        parameters.delegate = &m_delegate;
        parameters.ipAddress = 0x7F000002u;
        parameters.deviceId = 0x10002u;
        parameters.modelName = productName;
        parameters.checkModelName = checkModelName;
        parameters.recalltFlag = true;
        std::unique_ptr<Device> device = DeviceFactory::createDevice(GetParam().family, parameters);
        auto* daz = dynamic_cast<DAZDevice*>(device.get());
        if (!daz)
            return nullptr;
        // Ownership moves only after the cast has succeeded. If the cast fails, the first pointer
        // still owns the device and frees it on return.
        device.release();
        return std::unique_ptr<DAZDevice>(daz);
    }

    static void feedOpeningReplies(DAZDevice& device, const std::string& runMode)
    {
        // Five replies make up the opening, with the run mode and the product name as the two that
        // decide acceptance. Each element is spelled as a std::string because a braced list in a
        // range-for needs one common type.
        for (const std::string& line :
             {"OK devstatus runmode " + runMode, std::string("OK devinfo productname \"") + productName + "\"",
              std::string("OK scpmode encoding utf8"), std::string("OK scpmode keepalive 10000"),
              std::string("OK scpmode valuetype raw")})
            device.analyseMessage(line.c_str());
    }

    // Does not check that the exchange completed; tests that depend on it assert isConnected or
    // count the Connected record. The result is null if the factory built no DAZ device.
    std::unique_ptr<DAZDevice> connectedDevice()
    {
        auto device = makeDevice();
        if (device)
            feedOpeningReplies(*device, "normal");
        return device;
    }

    static std::string command(DAZDevice& device, int type, const std::string& address, const std::string& value,
                               bool* built = nullptr)
    {
        std::string text;
        const bool result = device.makeCommand(type, address, value, text);
        if (built)
            *built = result;
        return result ? text : std::string("<none>");
    }

    // Devices hold a pointer to this. They are locals of the test bodies, so they are gone before
    // the fixture and its delegate are destroyed.
    RecordingDeviceDelegate m_delegate;
};

TEST_P(DazVariantTest, TheFactoryBuildsTheFamilyClassNotYetConnected)
{
    auto device = makeDevice();
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(GetParam().isItsClass(*device));
    EXPECT_FALSE(device->isConnected());
    EXPECT_EQ(device->getDeviceId(), 0x10002u);
    EXPECT_EQ(device->getIpAddress(), 0x7F000002u);
    EXPECT_EQ(device->getModelName(), productName);
    EXPECT_EQ(device->getCheckModelName(), productName);
}

TEST_P(DazVariantTest, SceneQueriesBecomeTheFamilyCommandText)
{
    auto device = makeDevice();
    ASSERT_NE(device, nullptr);
    bool built = false;
    // The address is the same for every row, so any difference in the text comes from the family.
    // The plain device, for instance, writes "scene" in place of "MIXER:Lib/Scene".
    EXPECT_EQ(command(*device, DAZDevice::SceneQuery, "MIXER:Lib/Scene", "", &built), GetParam().sceneQuery);
    EXPECT_TRUE(built);
    EXPECT_EQ(command(*device, DAZDevice::TextSceneQuery, "MIXER:Lib/Scene", "", &built),
              GetParam().textSceneQuery);
    EXPECT_TRUE(built);
}

TEST_P(DazVariantTest, OtherRequestsAreThoseOfThePlainDevice)
{
    auto device = makeDevice();
    ASSERT_NE(device, nullptr);
    // The plain device serves as the reference, so no command text is written out here. It has no
    // delegate, and its last argument turns text recall on to match makeDevice; a difference there
    // could change the commands being compared.
    const auto plain = std::make_unique<DAZDevice>(nullptr, 0, 1, productName, productName, true);
    const struct
    {
        // The two scene queries are left out because they are where the families differ. The last
        // two rows use bare numbers as types, and there too the family must give the same answer
        // as the plain device, be it a text or a refusal.
        int type;
        const char* address;
        const char* value;
    } requests[] = {
        {DAZDevice::SetParameter, "MIXER:Current/InCh/Fader/Level 0 0", "-1000"},
        {DAZDevice::GetParameter, "MIXER:Current/InCh/Fader/On 3 0", ""},
        {DAZDevice::GetParameter, "@PRESET:4", ""},
        {DAZDevice::PresetRecall, "@PRESET:4", ""},
        {DAZDevice::SceneRecall, "@SCENE:MIXER:Lib/Scene 3", ""},
        {DAZDevice::TextSceneRecall, "@SCENE:MIXER:Lib/Scene 7", "7"},
        {DAZDevice::PresetQuery, "", ""},
        {DAZDevice::SceneUpdate, "@SCENE:MIXER:Lib/Scene 9", ""},
        {DAZDevice::StopMeters, "", ""},
        {DAZDevice::RefreshMeters, "", ""},
        {11, "A", "1"},
        {-1, "A", "1"},
    };
    for (const auto& r : requests)
        EXPECT_EQ(command(*device, r.type, r.address, r.value), command(*plain, r.type, r.address, r.value))
            << "type " << r.type << " " << r.address;
}

TEST_P(DazVariantTest, TextsThatWouldBreakTheLineAreRefused)
{
    auto device = makeDevice();
    ASSERT_NE(device, nullptr);
    // A line feed, a carriage return and a NUL are tried. The explicit length 16 keeps the NUL and
    // the six characters after it; without it the string would end after "MIXER:Lib".
    for (const std::string& bad : {std::string("MIXER:Lib/Scene\nset A 1"), std::string("MIXER:Lib/Scene\r"),
                                   std::string("MIXER:Lib\0/Scene", 16)}) {
        for (int type : {int(DAZDevice::SceneQuery), int(DAZDevice::TextSceneQuery), int(DAZDevice::SetParameter)}) {
            // Starts as true so that the expected false can only come from makeCommand.
            bool built = true;
            command(*device, type, bad, "1", &built);
            EXPECT_FALSE(built) << "address, type " << type;
            // With a good address, a bad value must still be refused, even for the scene queries,
            // whose expected texts carry no value.
            command(*device, type, "MIXER:Lib/Scene", bad, &built);
            EXPECT_FALSE(built) << "value, type " << type;
        }
    }
}

TEST_P(DazVariantTest, ProductNamesAreCheckedByTheFamilyRule)
{
    auto device = makeDevice();
    ASSERT_NE(device, nullptr);
    for (const char* name : GetParam().acceptedNames)
        EXPECT_TRUE(device->checkModelType(name)) << "'" << name << "'";
    for (const char* name : GetParam().refusedNames)
        EXPECT_FALSE(device->checkModelType(name)) << "'" << name << "'";
    // A null name counts as a mismatch and must not be dereferenced.
    EXPECT_FALSE(device->checkModelType(nullptr));
}

TEST_P(DazVariantTest, APaddedNameMatchesAnEmptyCheckNameOnlyWhereTrailingSpacesAreDropped)
{
    // With an empty check name, three spaces match only if they are trimmed to nothing first. JWJV
    // does so; the other rows compare the spaces as they stand.
    auto device = makeDevice("");
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->checkModelType(""));
    EXPECT_EQ(device->checkModelType("   "), GetParam().family == DeviceFactory::JWJV);
}

TEST_P(DazVariantTest, TheOpeningExchangeCompletesOnlyInAnAcceptedRunMode)
{
    // All devices in this test share one delegate, so Connected records add up: the three modes of
    // ZUB must give totals of 1, 2 and 3.
    std::size_t reported = 0;
    for (const char* runMode : GetParam().connectingRunModes) {
        auto device = makeDevice();
        ASSERT_NE(device, nullptr);
        feedOpeningReplies(*device, runMode);
        EXPECT_TRUE(device->isConnected()) << runMode;
        EXPECT_EQ(m_delegate.ofKind(ReceiveData::Connected).size(), ++reported) << runMode;
    }
    // The other four replies are fed here as well, so the run mode alone holds the connection
    // back.
    for (const char* runMode : GetParam().refusedRunModes) {
        auto device = makeDevice();
        ASSERT_NE(device, nullptr);
        feedOpeningReplies(*device, runMode);
        EXPECT_FALSE(device->isConnected()) << runMode;
    }
    EXPECT_EQ(m_delegate.ofKind(ReceiveData::Connected).size(), reported) << "a refused run mode reports nothing";
}

TEST_P(DazVariantTest, ARunModeThatIsNotAPlainOkReplyCountsForNothing)
{
    auto device = makeDevice();
    ASSERT_NE(device, nullptr);
    // The first three lines carry the right run mode behind the wrong leading word. The remaining
    // four complete everything else, so the device is then waiting for the run mode only.
    for (const char* line : {"OKm devstatus runmode normal", "NOTIFY devstatus runmode normal",
                             "ERROR devstatus runmode normal", "OK devinfo productname \"DZM-16\"",
                             "OK scpmode encoding utf8", "OK scpmode keepalive 10000", "OK scpmode valuetype raw"})
        device->analyseMessage(line);
    EXPECT_FALSE(device->isConnected());
    // The missing reply is accepted last, which shows that the replies need not arrive in the
    // order of the opening lines.
    device->analyseMessage("OK devstatus runmode normal");
    EXPECT_TRUE(device->isConnected());
}

TEST_P(DazVariantTest, AForeignProductNeverCompletesTheOpeningExchange)
{
    // The device expects "OTHER-1" while the replies announce "DZM-16". The mismatch must leave
    // the delegate without a record of any kind, not just without a Connected one.
    auto device = makeDevice("OTHER-1");
    ASSERT_NE(device, nullptr);
    feedOpeningReplies(*device, "normal");
    EXPECT_FALSE(device->isConnected());
    EXPECT_TRUE(m_delegate.records().empty());
}

TEST_P(DazVariantTest, SignalMeterAddressesFollowTheFamily)
{
    auto device = makeDevice();
    ASSERT_NE(device, nullptr);
    const bool mixer = GetParam().hasMixerSignalMeter;
    // The two address sets exclude each other: a family knows either the mixer meter or the three
    // amplifier addresses.
    EXPECT_EQ(device->isSignalMeterAddress("QRV:mtr_512/80001/meter"), mixer);
    for (const char* address : {"AMP:Ch/Signal", "AMP:Ch/SPLimit", "WGL:Ch/OutputClip"})
        EXPECT_EQ(device->isSignalMeterAddress(address), !mixer) << address;
    EXPECT_FALSE(device->isSignalMeterAddress(""));
    // The whole address has to match, so one trailing space is enough to fail even for XUQ.
    EXPECT_FALSE(device->isSignalMeterAddress("QRV:mtr_512/80001/meter "));
}

TEST_P(DazVariantTest, MeterNotificationsBecomeOneLevelRecordPerValue)
{
    auto device = connectedDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->isConnected());
    // Levels are hexadecimal: 0a, 1b and ff become 10, 27 and 255. Each value gets its own record,
    // with its position from 0 to 2 appended to the address.
    device->analyseMessage("NOTIFY mtr QRV:mtr_512/80001/meter level 0a 1b ff");
    const std::vector<Record> levels = m_delegate.ofKind(ReceiveData::ValueStream);
    // Fatal on a mismatch, because the loop below indexes the three expected values by record
    // number.
    ASSERT_EQ(levels.size(), 3u);
    const std::int32_t expected[] = {10, 27, 255};
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].address, "@SCPMTR:QRV:mtr_512/80001/meter " + std::to_string(i));
        EXPECT_EQ(levels[i].value, expected[i]);
        EXPECT_EQ(levels[i].text, "");
        EXPECT_FALSE(levels[i].flag);
    }
}

TEST_P(DazVariantTest, OtherNotificationsKeepThePlainDeviceReports)
{
    auto device = connectedDevice();
    ASSERT_NE(device, nullptr);
    device->analyseMessage("NOTIFY sscurrent_ex scene_b 7");
    device->analyseMessage("NOTIFY setn A:D 0 0 -5 \"x\"");
    // This value does not fit in 32 bits, so the line yields no record instead of a truncated
    // number. The error reply after it yields none either.
    device->analyseMessage("NOTIFY setn A:D 0 0 99999999999 \"x\"");
    device->analyseMessage("ERROR sscurrent_ex JVT");
    const std::vector<Record> records = m_delegate.records();
    // Index 0 is the Connected record from the opening, so the scene report sits at 1 and the
    // value at 2.
    ASSERT_EQ(records.size(), 3u) << "connected, scene and one in-range value";
    EXPECT_EQ(records[1].kind, ReceiveData::SceneReport);
    EXPECT_EQ(records[1].address, "@SCENE:scene_b 7");
    EXPECT_TRUE(records[1].flag);
    EXPECT_EQ(records[2].kind, ReceiveData::ValueStream);
    EXPECT_EQ(records[2].value, -5);
}

// The row name becomes the suffix of the test name, so names in the table must be unique and
// limited to characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(DazVariantFamilies, DazVariantTest, ::testing::ValuesIn(variants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return info.param.name; });

TEST(DazVariantFactory, FamiliesWithoutAClassHereBuildNothing)
{
    // Default parameters suffice, since an unknown family number must give null whatever they
    // hold.
    DeviceFactory::Parameters parameters;
    for (int family : {-1, 18, 1000})
        EXPECT_EQ(DeviceFactory::createDevice(family, parameters), nullptr) << family;
}

// The variants against a simulated device on the loopback network.
class DazVariantOnTheWire : public ::testing::Test
{
protected:
    // Must run before startDevice so that something is listening at the address. It returns void
    // because ASSERT_TRUE leaves the function with a plain return.
    void startSimulator(const std::string& runMode = "normal")
    {
        devsim::SimulatorOptions options;
        options.address = m_address;
        options.productName = productName;
        options.runMode = runMode;
        m_simulator = std::make_unique<devsim::DeviceSimulator>(options);
        ASSERT_TRUE(m_simulator->start()) << m_simulator->lastError();
    }

    template <typename T>
    std::unique_ptr<T> startDevice(bool recallt)
    {
        // Builds the class directly instead of through the factory, so the test gets the concrete
        // type and chooses the recall flag. EXPECT_TRUE is used because a function returning a
        // value cannot contain a fatal assertion.
        auto device = std::make_unique<T>(&m_delegate, hostOrderAddress(m_address), 0x10002u, productName,
                                          productName, recallt);
        EXPECT_TRUE(device->initialize());
        device->start();
        return device;
    }

    bool waitForConnected()
    {
        // Looks through all records, so it also succeeds if the connection was reported before the
        // wait began.
        return m_delegate.waitFor(
            [](const std::vector<Record>& records) {
                return std::any_of(records.begin(), records.end(),
                                   [](const Record& r) { return r.kind == ReceiveData::Connected; });
            },
            5s);
    }

    // The simulator listens here and the device connects to the same address, so it has to be set
    // before either starts.
    std::string m_address = randomLoopbackAddress();
    std::unique_ptr<devsim::DeviceSimulator> m_simulator;
    RecordingDeviceDelegate m_delegate;
};

TEST_F(DazVariantOnTheWire, XuqOpensWithoutTheSceneTypeLineEvenForTextRecall)
{
    startSimulator();
    auto device = startDevice<TRLN_Communications::XUQDevice>(true);
    ASSERT_TRUE(waitForConnected());
    // The keep-alive is an empty line. Once it has arrived, every opening line before it has been
    // received too, so the snapshot below is complete.
    ASSERT_TRUE(m_simulator->waitForExactLine("", 5s)) << "the keep-alive follows the opening lines";
    const std::vector<std::string> lines = m_simulator->receivedLines();
    const std::vector<std::string> expected = {"devstatus runmode", "devinfo productname", "scpmode encoding utf8",
                                               "scpmode keepalive 10000", "scpmode valuetype raw", ""};
    // More lines may have followed by now, so only the first six are compared; this check also
    // keeps begin() + 6 within the vector. The count at the end covers the whole snapshot.
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), expected);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "scpmode sstype text"), 0);
}

TEST_F(DazVariantOnTheWire, ZubConnectsWhileTheDeviceResumes)
{
    // The simulator reports a run mode that the plain device refuses, so connecting at all proves
    // the wider ZUB rule over a real connection.
    startSimulator("normal/resume");
    auto device = startDevice<TRLN_Communications::ZUBDevice>(false);
    EXPECT_TRUE(waitForConnected());
}

TEST_F(DazVariantOnTheWire, ZhSceneQueryIsAnsweredForBothBanks)
{
    startSimulator();
    auto device = startDevice<TRLN_Communications::ZHDevice>(false);
    ASSERT_TRUE(waitForConnected());
    // One request becomes two query lines, for scene_a and scene_b, whatever the address; it is
    // empty here.
    device->sendRequest(DAZDevice::SceneQuery, "", "");
    // Searching backwards from position 0 is a prefix test. The space after the bank name stops a
    // longer name with the same beginning from matching.
    auto reportedBank = [](const std::vector<Record>& records, const std::string& bank) {
        return std::any_of(records.begin(), records.end(), [&](const Record& r) {
            return r.kind == ReceiveData::SceneReport && r.address.rfind("@SCENE:" + bank + " ", 0) == 0;
        });
    };
    // The two answers are separate records, so the wait ends only when both are present, in either
    // order.
    EXPECT_TRUE(m_delegate.waitFor(
        [&](const std::vector<Record>& records) {
            return reportedBank(records, "scene_a") && reportedBank(records, "scene_b");
        },
        5s));
}

// Devices destroyed while lines (and, for the meter-stream family, meter
// datagrams) keep arriving: every transport thread has stopped before any
// part of the device goes, so nothing reaches the delegate once the
// device's destructor has returned, and no thread calls into a part already
// destroyed (which ThreadSanitizer reports as a race on the object's type).
TEST(DazVariantLifetime, DevicesDestroyedWhileTrafficArrivesStopTheirThreadsFirst)
{
    // Covers the families of the table plus ZN, ZK and ZKWAP.
    const int families[] = {DeviceFactory::DAZ, DeviceFactory::XUQ, DeviceFactory::JWJV,   DeviceFactory::ZUB,
                            DeviceFactory::ZH,  DeviceFactory::JVT, DeviceFactory::JHX,    DeviceFactory::JANTEA,
                            DeviceFactory::ZN,  DeviceFactory::ZK,  DeviceFactory::ZKWAP};
    const std::string lines = "NOTIFY set MIXER:Current/InCh/Fader/Level 3 0 -1000 \"-10.00\"\n"
                              "NOTIFY mtr A:M level 10 20\n"
                              "NOTIFY sscurrent_ex MIXER:Lib/Scene 3\n";
    for (const int family : families) {
        // Repeated because the moment of destruction relative to the traffic varies from run to
        // run.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << "family " << family << ", round " << round);
            // Peer and delegate are declared before the device, so an early return from a failed
            // assertion still destroys the device first.
            DazPeer peer;
            RecordingDeviceDelegate delegate;
            const std::string local = randomLoopbackAddress();
            DeviceFactory::Parameters parameters;
            parameters.delegate = &delegate;
            parameters.ipAddress = peer.hostAddress();
            parameters.deviceId = 0x10002u;
            parameters.modelName = parameters.checkModelName = productName;
            // The helper yields host byte order, while this field takes the address in network
            // order, hence the conversion.
            parameters.localAddress = htonl(hostOrderAddress(local));
            std::unique_ptr<Device> device = DeviceFactory::createDevice(family, parameters);
            ASSERT_NE(device, nullptr);
            // The order matters: the peer accepts after initialize, and answers the opening only
            // once start has run. Flooding waits for the Connected record, so it cannot mix with
            // the opening replies.
            ASSERT_TRUE(device->initialize());
            ASSERT_TRUE(peer.accept());
            device->start();
            peer.answerOpening();
            ASSERT_TRUE(delegate.waitForKind(ReceiveData::Connected, 5s));

            std::atomic<bool> flooding{true};
            std::thread lineFlood([&] {
                // Ends when the flag is cleared or when a send fails because the connection is
                // closed.
                while (flooding && peer.trySend(lines)) {
                }
            });
            std::thread meterFlood;
            if (auto* metered = dynamic_cast<TRLN_Communications::KMDPSCPDevice*>(device.get())) {
                metered->addMeter("MIXER:Meter/{action} 0 3 0");
                const auto to = *Platform::SocketAddress::fromText(local, metered->meterPort());
                // The target and source addresses are captured by value because the block's locals
                // end while the thread is still running. Only the flag is shared by reference, and
                // it outlives the join.
                meterFlood = std::thread([&flooding, to, from = peer.address()] {
                    const std::uint8_t datagram[] = {'K', 'M', 'D', 'P', 'n', 'a', 'm', 'e', '0', '0', '0', '0',
                                                     'm', 't', 'r', 0,   0,   0,   0,   1,   8,   3,   0,   0,
                                                     0,   0,   0,   1,   99};
                    Platform::Socket sender = Platform::Socket::openUdp();
                    // Binding to the peer's address makes the datagrams come from the address the
                    // device was given; port 0 lets the system pick a free port.
                    sender.bind(*Platform::SocketAddress::fromText(from, 0));
                    while (flooding)
                        sender.sendTo(to, datagram, sizeof datagram);
                });
            }
            // More than 50 records show that traffic is really flowing before the device goes. The
            // check is not fatal on purpose: returning here would destroy threads that are still
            // joinable, which terminates the program.
            EXPECT_TRUE(delegate.waitFor([](const std::vector<Record>& r) { return r.size() > 50; }, 5s));
            device.reset();
            // Counted after the destructor has returned and again 20 ms later, with the flood flag
            // still set, so a late report from a surviving thread would show as a difference.
            const std::size_t reported = delegate.records().size();
            std::this_thread::sleep_for(20ms);
            EXPECT_EQ(delegate.records().size(), reported) << "nothing is reported once the device is gone";
            flooding = false;
            lineFlood.join(); // its sends fail at once on the connection the device closed
            // Only the meter-stream family started this thread, and joining one that never started
            // throws.
            if (meterFlood.joinable())
                meterFlood.join();
        }
    }
}

} // namespace
