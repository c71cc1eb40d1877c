// The fixed request tables of the receiver families, the KNC device's
// request and reply rules, and their creation by the device factory.

#include "Controller/Communications/KNC/KNCDevice.h"
#include "Controller/Communications/KNC/KNCTable.h"
#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/KXC/KXCTable.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "tests/Support/ReceiverRecordLog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>

using namespace TRLN_Communications;

namespace {

// Checks lookups and parsing without a live receiver: the KXC and KNC tables are asked for their
// entries, the KNC device is handed reply texts directly, and the factory is asked for devices,
// input names and a port. Most tests walk a local array of cases, so a new rule is usually one
// more row. The table tests read through instance(), whereas the reply test builds a new log and
// device for each row so that no state carries over. The port test is the exception, because it
// changes the environment of the whole process and has to restore it.
TEST(KxcTable, EveryKeyHasItsTargetAndTheTogglesAreKnown)
{
    const KXCTable& table = KXCTable::instance();
    EXPECT_EQ(table.size(), 58u);
    // A target may hold several %s places, one, or none, and for the album art key the %s is the
    // whole target. The second colon in "@KXCDeviceInfo::" belongs to the key. The last two rows
    // expect an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"@KXCMainStatus:", "/KorvanExtendedControl/v1/main/getStatus"},
        {"@KXCZone4Volume:", "/KorvanExtendedControl/v1/zone4/setVolume?volume=%s"},
        {"@KXCZone3PowerToggle:", "/KorvanExtendedControl/v1/zone3/setPower?power=toggle"},
        {"@KXCDeviceInfo::", "/KorvanExtendedControl/v1/system/getDeviceInfo"},
        {"@KXCNetusbListInfoSeek:", "/KorvanExtendedControl/v1/netusb/getListInfo?index=%s&input=%s&size=8"},
        {"@KXCTunerPresetControlRecall:", "/KorvanExtendedControl/v1/tuner/recallPreset?num=%s&zone=%s&band=%s"},
        {"@KXCUpdateNetusbAlbumArt:", "%s"},
        {"@KXCMainPlayInfo:", ""},
        {"@KXCZone5Status:", ""},
    };
    for (const auto& [key, target] : cases)
        EXPECT_EQ(table.requestTemplate(key), target) << key;
    // A toggle acts each time it is sent; setting the power is a value.
    for (const char* key :
         {"@KXCMainPowerToggle:", "@KXCZone4PowerToggle:", "@KXCCdTrayToggle:", "@KXCCdTransportationRepeat:"})
        EXPECT_EQ(table.effect(key), KeyEffect::Action) << key;
    EXPECT_EQ(table.effect("@KXCMainPowerOn:"), KeyEffect::Value);
    // A key without an entry has no effect at all, so a caller can tell it from a Value;
    // requestTemplate() gives just an empty string for the Zone5 key above.
    EXPECT_EQ(table.effect("@KXCZone5PowerToggle:"), std::nullopt);
}

TEST(KncTable, RemoteKeysAndThePowerQueryAreOneLineOfXml)
{
    const KNCTable& table = KNCTable::instance();
    EXPECT_EQ(table.size(), 33u);
    EXPECT_EQ(table.requestBody("@KNCBdPlay:"),
              R"(<?xml version="1.0" encoding="utf-8"?><KORVAN_AV cmd="PUT"><Main_Zone><Remote_Control>)"
              R"(<RC_Code>7c82</RC_Code></Remote_Control></Main_Zone></KORVAN_AV>)");
    // The play body above is also 150 characters: 146 of surrounding XML and a four-character
    // code.
    EXPECT_EQ(table.requestBody("@KNCBdEnter:").size(), 150u);
    EXPECT_EQ(table.requestBody(KNCTable::kPowerStatusKey).size(), 148u);
    EXPECT_EQ(table.requestBody(KNCDevice::kTransportKey), "") << "answered by the device itself";
    EXPECT_TRUE(table.isTrayToggle("@KNCBdTrayToggle:"));
    EXPECT_FALSE(table.isTrayToggle("@KNCBdPlay:"));
}

TEST(KncRequests, KindsPressTheirRemoteKeys)
{
    // Kinds 0 and 1 press the key passed as the address. The other kinds here come with an empty
    // address, and the result is either a key fixed by the kind or, as for 11, 29, 43 and 61, an
    // empty string, meaning no key.
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "@KNCBdHome:", "@KNCBdHome:"}, {1, "@KNCBdRed:", "@KNCBdRed:"},
        {13, "", "@KNCBdPlay:"},           {19, "", "@KNCBdFastForward:"},
        {28, "", "@KNCBdRepeat:"},         {37, "", "@KNCBdStatus:"},
        {42, "", "@KNCBdPip:"},            {43, "", ""},
        {44, "", "@KNCBdAB:"},             {55, "", "@KNCBdPureDirect:"},
        {60, "", "@KNCBdEnter:"},          {61, "", ""},
        {29, "", ""},                      {11, "", ""},
    };
    for (const auto& [kind, address, key] : cases)
        EXPECT_EQ(KNCDevice::keyForRequest(kind, address), key) << kind;
}

// Content-Length is taken from the body, so the two always agree and a row can fail only through
// its status line, body or key.
std::string kncReply(const std::string& statusLine, const std::string& body)
{
    return statusLine + "\r\nContent-Type: text/xml\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n"
           + body;
}

// Only a power answer that gives the receiver's state connects: the status
// line "HTTP/1.1 200 OK" and more, and a body that reads.
TEST(KncReplies, OnlyAGoodReplyToThePowerQueryConnects)
{
    const std::string declaration = R"(<?xml version="1.0" encoding="utf-8"?>)";
    const auto power = [&](const std::string& word) {
        return declaration + R"(<KORVAN_AV rsp="GET" RC="0"><Main_Zone><Power_Control><Power>)" + word
             + "</Power></Power_Control></Main_Zone></KORVAN_AV>";
    };
    const std::string on = power("On");
    // The layout may vary: no RC attribute, line breaks between elements, an extra attribute on
    // Power and spaces around the word. Standby connects just as On does, since either one tells
    // the receiver's state.
    const std::string standbyWithoutCode =
        declaration + "\n<KORVAN_AV rsp=\"GET\">\n <Main_Zone><Power_Control>\n  <Power unit=\"x\"> Standby </Power>"
                      "\n </Power_Control></Main_Zone>\n</KORVAN_AV>\n";
    // The refused rows include a status line with no end of headers, a good body under another
    // key, an empty body, one that is not XML and a Power word that is no known state.
    const std::tuple<std::string, const char*, bool> cases[] = {
        {"HTTP/1.1 200 OK", KNCTable::kPowerStatusKey, false},
        {kncReply("HTTP/1.1 200 OK", on), "@KNCBdPlay:", false},
        {kncReply("HTTP/1.1 404 Not Found", on), KNCTable::kPowerStatusKey, false},
        {kncReply("HTTP/1.0 200 OK", on), KNCTable::kPowerStatusKey, false},
        {"HTTP/1.1 200 OK\r\n\r\n", KNCTable::kPowerStatusKey, false},
        {kncReply("HTTP/1.1 200 OK", "OK"), KNCTable::kPowerStatusKey, false},
        {kncReply("HTTP/1.1 200 OK", power("Banana")), KNCTable::kPowerStatusKey, false},
        {kncReply("HTTP/1.1 200 OK", on), KNCTable::kPowerStatusKey, true},
        {kncReply("HTTP/1.1 200 OK", standbyWithoutCode), KNCTable::kPowerStatusKey, true},
    };
    for (const auto& [reply, key, connects] : cases) {
        SCOPED_TRACE(std::string(key) + " " + reply);
        ReceiverRecordLog log;
        // The log is declared before the device that holds its address, so it is destroyed after
        // it.
        const auto device = std::make_unique<KNCDevice>(&log, 0x7F000001, 3, "RX-V", "RX-V");
        device->analyseMessage(reply.c_str(), key);
        EXPECT_EQ(device->isConnected(), connects);
        EXPECT_EQ(log.count(ReceiveData::Connected), connects ? 1 : 0);
        EXPECT_EQ(log.count(ReceiveData::TransportState), connects ? 1 : 0);
        // The same reply again must add no second Connected record, and a refused reply must not
        // connect on a second try either.
        device->analyseMessage(reply.c_str(), key);
        EXPECT_EQ(log.count(ReceiveData::Connected), connects ? 1 : 0) << "reported once";
    }
}

TEST(ReceiverFactory, FamiliesSixAndSevenAreTheReceivers)
{
    DeviceFactory::Parameters parameters;
    parameters.ipAddress = 0x7F000001;
    parameters.modelName = "RX-1";
    const auto kxc = DeviceFactory::createDevice(DeviceFactory::KXC, parameters);
    const auto knc = DeviceFactory::createDevice(DeviceFactory::KNC, parameters);
    // The cast gives null for another class and also for an empty pointer, so this fails too if
    // the factory creates nothing.
    EXPECT_TRUE(dynamic_cast<KXCDevice*>(kxc.get()));
    EXPECT_TRUE(dynamic_cast<KNCDevice*>(knc.get()));

    constexpr int sdp = 0;
    constexpr int manualIp = 2;
    EXPECT_EQ(DeviceFactory::inputName(manualIp, *kxc, "hdmi1"), std::optional<std::string>("hdmi1"))
        << "the id itself while no names are held";
    // Both the source and the family count: the same KXC device and id give no name under source
    // 0, and the KNC device gives none even under source 2.
    EXPECT_EQ(DeviceFactory::inputName(sdp, *kxc, "hdmi1"), std::nullopt);
    EXPECT_EQ(DeviceFactory::inputName(manualIp, *knc, "hdmi1"), std::nullopt);
}

// The receivers' port moves only to a whole port number; anything else
// keeps port 80.
TEST(ReceiverFactory, KxcPortComesFromTheEnvironmentWhenItIsAPort)
{
    // 1 and 65535 are the ends of the range, with 0 and 65536 just outside. A sign, a leading
    // space or a trailing letter spoils the number, and so does "0008080", although its value
    // would fit.
    const struct
    {
        const char* value; // null: the variable is not set
        std::uint16_t port;
    } cases[] = {
        {nullptr, 80}, {"8080", 8080}, {"1", 1},     {"65535", 65535}, {"0", 80},  {"65536", 80},
        {"", 80},      {"80a", 80},    {" 8080", 80}, {"-8080", 80},    {"0008080", 80},
    };
    for (const auto& row : cases) {
        // The final 1 lets setenv replace the value left by the previous row. The port has to
        // follow each change, so kxcPort() cannot keep its first answer. The variable is removed
        // after the loop so that later tests in this process do not see the last row's value.
        if (row.value)
            ::setenv(DeviceFactory::kKxcPortVariable, row.value, 1);
        else
            ::unsetenv(DeviceFactory::kKxcPortVariable);
        EXPECT_EQ(DeviceFactory::kxcPort(), row.port) << (row.value ? row.value : "(unset)");
    }
    ::unsetenv(DeviceFactory::kKxcPortVariable);
}

} // namespace
