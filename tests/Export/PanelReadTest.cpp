/*
 * Checks how stored XML becomes panel objects and, in some places, how these are written back.
 * Most tests pass a single element to readRecord and compare the resulting fields with a table of
 * texts and expected values, mainly for odd input such as signs, blanks, unknown codes and missing
 * children; xmlOf goes the other way. The last three tests handle whole documents, where PanelRoot
 * reads a parsed tree and TouchPanelFile works on scrambled bytes. At the record level a bad
 * number throws BadCast, while TouchPanelFile::read returns an empty result and gives a reason.
 */
#include "Export/Panel/TouchPanelFile.h"
#include "Model/BadCast.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

using namespace QZTExport;
using PanelTest::xmlOf;

TEST(PanelRead, DeviceIdsReadMinusOneAsNoDevice)
{
    struct Case
    {
        const char* text;
        std::uint32_t id;
    };
    // Only -1 is special and becomes 0. Other negative numbers wrap around in 32 bits, so -2 gives
    // 4294967296 - 2 = 4294967294, and the largest unsigned value is kept as it stands.
    const Case cases[] = {{"-1", 0u}, {"-2", 4294967294u}, {"7", 7u}, {"+7", 7u}, {"4294967295", 4294967295u}};
    for (const Case& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(readRecord<PanelDevice>("<Device DevId=\"" + text + "\"/>").DevId, c.id) << text;
        EXPECT_EQ(readRecord<PanelDevices>("<Devices MonitorDevId=\"" + text + "\"/>").MonitorDevId, c.id) << text;
        EXPECT_EQ(readRecord<PanelParameter>("<Parameter DeviceId=\"" + text + "\"/>").DeviceId, c.id) << text;
    }
    // The unit id does not share the rule for device ids: here -1 wraps to the largest value
    // instead of becoming 0.
    EXPECT_EQ(readRecord<PanelDevice>(R"(<Device RcslUnitId="-1"/>)").RcslUnitId, 4294967295u);
    // The whole text has to be a decimal number. Trailing letters, empty text, a leading blank, a
    // hex prefix and 4294967296, one above the 32-bit range, are each refused.
    for (const char* bad : {"12a", "", " 5", "4294967296", "0x10"})
        EXPECT_THROW(readRecord<PanelDevice>(std::string("<Device DevId=\"") + bad + "\"/>"), BadCast) << bad;
}

TEST(PanelRead, PageOrderPiecesReadLikeNumbers)
{
    struct Case
    {
        std::string xml;
        std::vector<std::int32_t> order;
    };
    // Unlike device ids, the pieces are read leniently: an empty piece between commas counts as 0,
    // and " 7x" skips the blank and stops at the letter, giving 7. Repeated elements append to the
    // list, so 1 followed by 4,5 gives three entries.
    const Case cases[] = {
        {"<Pages><PageOrder>3,1,2</PageOrder></Pages>", {3, 1, 2}},
        {"<Pages><PageOrder>3,,5</PageOrder></Pages>", {3, 0, 5}},
        {"<Pages><PageOrder> 7x</PageOrder></Pages>", {7}},
        // An empty order, as an export without pages stores it, stays empty.
        {"<Pages><PageOrder></PageOrder></Pages>", {}},
        {"<Pages><PageOrder/></Pages>", {}},
        {"<Pages><PageOrder>1</PageOrder><PageOrder>4,5</PageOrder></Pages>", {1, 4, 5}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readRecord<PanelPages>(c.xml).PageOrder, c.order) << c.xml;
}

TEST(PanelRead, FlagsAreTrueOnlyForTheExactWord)
{
    // Neither the digit 1 nor another letter case nor a trailing blank counts as true, and none of
    // them raises an error.
    for (const char* text : {"True", "1", "true ", "TRUE"}) {
        const auto grid = readRecord<PanelGrid>(std::string("<Grid Snap=\"") + text + "\"/>");
        EXPECT_FALSE(grid.Snap) << text;
    }
    EXPECT_TRUE(readRecord<PanelGrid>(R"(<Grid Snap="true"/>)").Snap);
}

TEST(PanelRead, TheOtherSpellingOfTheDeviceIdCountsInStoredOrder)
{
    EXPECT_EQ(readRecord<PanelParameter>(R"(<Parameter deviceId="12"/>)").DeviceId, 12u);
    // Both spellings fill the same field, so the attribute that comes later in the element
    // overwrites the earlier one.
    EXPECT_EQ(readRecord<PanelParameter>(R"(<Parameter DeviceId="3" deviceId="12"/>)").DeviceId, 12u);
    EXPECT_EQ(readRecord<PanelParameter>(R"(<Parameter deviceId="12" DeviceId="3"/>)").DeviceId, 3u);
}

TEST(PanelRead, TheModelNumberIsReadButNotWritten)
{
    // A device that is read and saved again loses the Model attribute, so nothing may count on it
    // surviving a round trip.
    const auto device = readRecord<PanelDevice>(R"(<Device DevId="1" Model="5"><ModelName>M</ModelName></Device>)");
    EXPECT_EQ(device.Model, 5);
    EXPECT_EQ(xmlOf(device, "Device").find("Model="), std::string::npos);
}

TEST(PanelRead, OnlyTheSecondApplicationNameGivesCodeOne)
{
    const auto global = readRecord<PanelGlobal>(
        R"(<Global><ReadOnly PowerUser="true"><ExportApp>Halcyra Control</ExportApp></ReadOnly></Global>)");
    EXPECT_TRUE(global.ReadOnlyFlag);
    EXPECT_EQ(global.ReadOnly->ExportApp, 1);
    EXPECT_TRUE(global.ReadOnly->PowerUser);
    // The name must match exactly, including letter case; a different, differently cased or empty
    // name falls back to code 0 without an error.
    for (const char* text : {"Halcyra Touch", "halcyra control", ""}) {
        const auto other = readRecord<PanelGlobal>(std::string("<Global><ReadOnly><ExportApp>") + text
                                             + "</ExportApp></ReadOnly></Global>");
        EXPECT_EQ(other.ReadOnly->ExportApp, 0) << text;
    }
    EXPECT_FALSE(readRecord<PanelGlobal>("<Global/>").ReadOnlyFlag);
}

TEST(PanelRead, TheOlderSliderGuideLineBecomesASliderGuideLine)
{
    struct Case
    {
        const char* type;
        std::int32_t code;
    };
    // The codes 2 and 3 are taken over, while 7 and -1 lie outside the accepted ones and become 0.
    // Position and colour carry over whatever the type is.
    for (const Case c : {Case{"2", 2}, Case{"7", 0}, Case{"-1", 0}, Case{"3", 3}}) {
        const auto widget = readRecord<PanelWidget>(std::string(R"(<Widget WidgetType="6"><Design><GuideLine Type=")")
                                              + c.type + R"(" Position="2"><Color Red="9"/></GuideLine></Design></Widget>)");
        ASSERT_TRUE(widget.SliderDesign);
        ASSERT_TRUE(widget.SliderDesign->SliderGuideLine);
        EXPECT_EQ(widget.SliderDesign->SliderGuideLine->Type, c.code) << c.type;
        EXPECT_EQ(widget.SliderDesign->SliderGuideLine->Position, 2);
        EXPECT_EQ(widget.SliderDesign->SliderGuideLine->Color->Red, 9);
    }
    const auto two = readRecord<PanelWidget>(
        R"(<Widget WidgetType="6"><Design><GuideLine Type="2"/></Design></Widget>)");
    // Writing uses the newer element only, with the numeric type 2 turned into its key text in a
    // child element.
    EXPECT_NE(xmlOf(two, "Widget").find("<SliderGuideLine Position=\"0\"><Type>KEY_SF_0dB</Type>"), std::string::npos);
    // The key that is written for slider code 2 reads as 0 in a meter, so the two kinds of guide
    // line must not share one mapping.
    const auto meter = readRecord<PanelWidget>(
        R"(<Widget WidgetType="17"><Design><MeterGuideLine><Type>KEY_SF_0dB</Type></MeterGuideLine></Design></Widget>)");
    EXPECT_EQ(meter.MeterDesign->MeterGuideLine->Type, 0);
}

TEST(PanelRead, AWidgetWithoutAKnownKindIgnoresItsDesign)
{
    // A missing type and the unknown type 21 behave alike: with no design object to fill, the
    // Design element is skipped. Parameter and Text are still read, although the constructor
    // creates no binding for type 21.
    for (const char* start : {"<Widget>", R"(<Widget WidgetType="21">)"}) {
        const auto widget = readRecord<PanelWidget>(std::string(start)
                                              + R"(<Design><CornerRadius>3</CornerRadius></Design>)"
                                                R"(<Parameter DeviceId="4"/><Text Enable="true"/></Widget>)");
        EXPECT_FALSE(widget.ButtonDesign || widget.SliderDesign || widget.RectangleDesign) << start;
        ASSERT_TRUE(widget.Parameter);
        EXPECT_EQ(widget.Parameter->DeviceId, 4u);
        ASSERT_TRUE(widget.Text);
        EXPECT_TRUE(widget.Text->Enable);
    }
}

TEST(PanelRead, AReadScreenLockStartsFromDefinedValues)
{
    const auto global = readRecord<PanelGlobal>(R"(<Global><ScreenLock/></Global>)");
    ASSERT_TRUE(global.ScreenLock);
    EXPECT_EQ(global.ScreenLock->ScreenLockTime, 60);
    EXPECT_FALSE(global.ScreenLock->Enable);
    // Unlike a newly constructed lock, a read one does not take the default unlock code. Code,
    // image and colour stay empty unless the XML has them, so a file without a code is not given
    // one silently.
    EXPECT_EQ(global.ScreenLock->ScreenUnlockCode, "");
    EXPECT_FALSE(global.ScreenLock->Image);
    EXPECT_FALSE(global.ScreenLock->Color);
    // Written again, it gives what it was read from plus its values.
    EXPECT_EQ(PanelTest::element(xmlOf(global, "Global"), "ScreenLock"),
              R"(<ScreenLock ScreenLockTime="60" Enable="false"><ScreenUnlockCode/></ScreenLock>)");
}

TEST(PanelRead, TheLaterConfigurationWinsAndRemoteControlListsAreKept)
{
    const std::string list = R"(<RemoteControlList version="2"><Device model="QJW7-D" unitid="1A">text</Device>)"
                             R"(<Data no="5" func="Parameter"><Component type="Input 1"><Name>Ch_Gain</Name>)"
                             R"(<Parameter type="Level"/></Component></Data></RemoteControlList>)";
    PanelRoot root;
    const auto tree = readXmlText(R"(<Root><PanelConfig Version="3"/><PanelConfig Version="16"/>)" + list + "</Root>");
    // The parser yields a list of named nodes; the first one is Root, and read expects the content
    // below it.
    root.read(tree.front().second);
    ASSERT_TRUE(root.Config);
    EXPECT_EQ(root.Config->Version, 16);
    ASSERT_EQ(root.remoteControlLists.size(), 1u);
    const FreeConfigStructure& structure = *root.remoteControlLists[0].structure;
    EXPECT_EQ(structure.model, "QJW7-D");
    // The unit id is stored in hexadecimal, so the text 1A means 1 * 16 + 10 = 26.
    EXPECT_EQ(structure.unitId, 0x1A);
    EXPECT_EQ(structure.levelList.memberPath(5), "0/0/0");
    // Searching for the complete source text proves that the list is written back unchanged, down
    // to the order of its attributes.
    EXPECT_NE(TouchPanelFile::xmlText(root).find(list), std::string::npos);
}

TEST(PanelRead, BadContentIsRefusedWithAReason)
{
    std::string reason;
    EXPECT_FALSE(TouchPanelFile::read({1, 2}, &reason));
    EXPECT_FALSE(reason.empty());
    // Scrambling the text first lets it pass the decoding step, so each case below fails at its
    // own later stage: broken XML, wrong root element, bad number, bad base64 data.
    const auto scrambled = [](const std::string& text) {
        return scrambleFileData(std::vector<unsigned char>(text.begin(), text.end()));
    };
    EXPECT_FALSE(TouchPanelFile::read(scrambled("<Root><PanelConfig"), &reason));
    EXPECT_FALSE(TouchPanelFile::read(scrambled("<Other/>"), &reason));
    EXPECT_EQ(reason, "no Root element");
    // The conversion error raised for the version must not escape from read; the caller gets an
    // empty result instead.
    EXPECT_FALSE(TouchPanelFile::read(scrambled(R"(<Root><PanelConfig Version="x"/></Root>)"), &reason));
    EXPECT_FALSE(
        TouchPanelFile::read(scrambled(R"(<Root><PanelConfig><Images><Image><Data>**</Data></Image></Images></PanelConfig></Root>)"),
                             &reason));
    EXPECT_EQ(reason, "attempt to decode a value not in base64 char set");
}

TEST(PanelRead, TheMinimalReaderTakesVersionAndSettingsOnly)
{
    PanelRoot root;
    root.setConfig(std::make_unique<PanelConfig>());
    root.Config->Version = 16;
    root.Config->Global->AdminCode = "4444";
    root.Config->Pages->PageOrder = {1};
    // The bytes come from the normal writer, so the reduced reader is tested on the same format as
    // a full file.
    const auto minimum = TouchPanelFile::readMinimum(TouchPanelFile::fileBytes(root));
    // Both pointers are tested in one fatal check, in this order, because the second can only be
    // reached through the first.
    ASSERT_TRUE(minimum && minimum->Config);
    EXPECT_EQ(minimum->Config->Version, 16);
    EXPECT_EQ(minimum->Config->Global->AdminCode, "4444");
}
