/*
 * Builds small panel objects by hand and compares the XML they write, whole where the text is
 * short and by prefix or position where it is long. Complete roots go through TouchPanelFile; the
 * other cases hand one object and an element name to xmlOf, and element then cuts a single child
 * out of that text. The cases share nothing but the constant declaration, so they can run in any
 * order. The comparisons are literal, so a change in attribute order, a default value or a
 * self-closing form shows up here.
 */
#include "Export/Panel/TouchPanelFile.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

using namespace QZTExport;
using PanelTest::element;
using PanelTest::xmlOf;

namespace {

// The line feed belongs to the declaration. It is the only raw one in the expected document below,
// because the element tree after it stands on one line.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::unique_ptr<PanelRoot> rootWithConfig()
{
    auto root = std::make_unique<PanelRoot>();
    root->setConfig(std::make_unique<PanelConfig>());
    return root;
}

} // namespace

TEST(PanelDocument, ARootWithoutConfigurationWritesOnlyTheDeclaration)
{
    const PanelRoot root;
    EXPECT_EQ(TouchPanelFile::xmlText(root), kDeclaration);
}

TEST(PanelDocument, AConfigurationWithoutPagesStoresEveryPartOnOneLine)
{
    // Each value is a default of a new PanelConfig, such as -1 for a page or image id that is not
    // set. Empty texts and lists are written as self-closing elements instead of being left out.
    const std::string expected =
        kDeclaration
        + R"(<Root><PanelConfig Version="1"><Global><Size Height="0" Width="0"/>)"
          R"(<MenuAutoClose Enable="false" AutoCloseTime="0"/><OfflineIndicator Enable="true"/>)"
          R"(<NoAssignIndicator Enable="true"/><AdminCode/><PowerUserCode/>)"
          R"(<ScreenLock ScreenLockTime="60" Enable="false"><ScreenUnlockCode>9274</ScreenUnlockCode>)"
          R"(<Image Enable="false" ImageId="-1" ImageType="0" ExpansionMode="3"/>)"
          R"(<Color Red="0" Green="0" Blue="0" Alpha="255"/></ScreenLock><FileComment/><AdminComment/></Global>)"
          R"(<Pages><PageOrder/><HomePage PageId="-1"/><FallbackPage PageId="-1"/></Pages>)"
          R"(<RedrawEvents/><Images/><Pdfs/><Devices MonitorDevId="0"/></PanelConfig></Root>)";
    const auto root = rootWithConfig();
    EXPECT_EQ(TouchPanelFile::xmlText(*root), expected);
    const std::vector<unsigned char> bytes = TouchPanelFile::fileBytes(*root);
    // The file form is four bytes longer than the text, so a size taken from one cannot be used
    // for the other.
    EXPECT_EQ(bytes.size(), expected.size() + 4);
    EXPECT_EQ(PanelTest::descrambled(bytes), expected);
}

TEST(PanelDocument, ReadOnlyNamesTheApplicationOnlyForKnownCodes)
{
    PanelGlobal global;
    global.ReadOnlyFlag = true;
    // Code 1 has a name and gives an ExportApp child. Code 2 below has none, so the child is left
    // out and ReadOnly closes itself, keeping only its attribute.
    global.ReadOnly->ExportApp = 1;
    EXPECT_EQ(element(xmlOf(global, "Global"), "ReadOnly"),
              R"(<ReadOnly PowerUser="false"><ExportApp>Halcyra Control</ExportApp></ReadOnly>)");
    global.ReadOnly->ExportApp = 2;
    global.ReadOnly->PowerUser = true;
    EXPECT_EQ(element(xmlOf(global, "Global"), "ReadOnly"), R"(<ReadOnly PowerUser="true"/>)");
    // The flag alone decides whether the element is written: the ReadOnly object still holds
    // PowerUser and a code at this point, yet nothing of it appears.
    global.ReadOnlyFlag = false;
    EXPECT_EQ(element(xmlOf(global, "Global"), "ReadOnly"), "");
}

TEST(PanelDocument, ValuesAreEscapedAndSpacesKept)
{
    PanelGlobal global;
    // Only the first of the three spaces becomes a reference. XML readers often drop text made of
    // nothing but blanks, and one reference is enough to mark it as content.
    global.FileComment = "   ";
    global.AdminComment = "a & b <c> \"d\" 'e'\tf";
    global.AdminCode = "line\nbreak";
    const std::string xml = xmlOf(global, "Global");
    EXPECT_EQ(element(xml, "FileComment"), "<FileComment>&#32;  </FileComment>");
    EXPECT_EQ(element(xml, "AdminComment"), "<AdminComment>a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;&#9;f</AdminComment>");
    EXPECT_EQ(element(xml, "AdminCode"), "<AdminCode>line&#10;break</AdminCode>");
}

TEST(PanelDocument, PagesKeepTheirOrderText)
{
    PanelPages pages;
    pages.PageOrder = {3, 1, 2};
    EXPECT_EQ(element(xmlOf(pages, "Pages"), "PageOrder"), "<PageOrder>3,1,2</PageOrder>");
    pages.PageOrder = {-1};
    EXPECT_EQ(element(xmlOf(pages, "Pages"), "PageOrder"), "<PageOrder>-1</PageOrder>");
}

TEST(PanelDocument, DevicesWriteIdsWithoutSign)
{
    PanelDevice device;
    // This id is above 2147483647, so a writer that went through a signed 32-bit integer would
    // print -1062731519. RcslUnitId below, the largest 32-bit value, would print as -1.
    device.DevId = 3232235777u;
    device.Model = 5;
    device.ModelName = "DZM-16";
    EXPECT_EQ(xmlOf(device, "Device"),
              R"(<Device DevId="3232235777"><ModelName>DZM-16</ModelName><FriendlyName/><Config/></Device>)");
    device.RcslUnitId = 4294967295u;
    EXPECT_EQ(element(xmlOf(device, "Device"), "Device"),
              R"(<Device DevId="3232235777" RcslUnitId="4294967295"><ModelName>DZM-16</ModelName><FriendlyName/><Config/></Device>)");
}

TEST(PanelDocument, ImageDataBreaksItsLinesAsReferences)
{
    PanelImage image;
    image.ImageId = 2;
    image.Title = "logo";
    // 54 of these bytes fill one line of 72 slashes. The 55th is left alone and encodes as "/w==",
    // so the line break between them can be seen, written as a reference.
    std::vector<unsigned char> bytes(55, 0xFF);
    image.setData(bytes.data(), bytes.size());
    const std::string line(72, '/');
    EXPECT_EQ(xmlOf(image, "Image"), "<Image ImageId=\"2\"><Title>logo</Title><Data>" + line + "&#10;/w==</Data></Image>");
    EXPECT_EQ(PanelImage().RawSize, 0);
    EXPECT_EQ(xmlOf(PanelImage(), "Image"), R"(<Image ImageId="-1"><Title/><Data/></Image>)");
}

TEST(PanelDocument, GuideLineTypesGoThroughTheirOwnTable)
{
    PanelMeterGuideLine meter;
    meter.Type = 2;
    meter.Position = 1;
    EXPECT_EQ(xmlOf(meter, "MeterGuideLine"),
              R"(<MeterGuideLine Position="1"><Type>KEY_SF_Level</Type><Color Red="0" Green="0" Blue="0" Alpha="255"/></MeterGuideLine>)");
    PanelSliderGuideLine slider;
    // Code 4 has no text in the slider's table: the Type element stays but is empty. A missing
    // colour is different, since its element disappears altogether.
    slider.Type = 4;
    slider.setColor(nullptr);
    EXPECT_EQ(xmlOf(slider, "SliderGuideLine"), R"(<SliderGuideLine Position="0"><Type/></SliderGuideLine>)");
}

TEST(PanelDocument, WidgetElementsInTheirFixedOrder)
{
    // Constructing with a kind also creates the matching design and the Parameter. The button
    // design added below fills a second slot, which the slider kind would not have by itself.
    PanelWidget widget(PANELWIDGET_SLIDER);
    widget.Top = -20;
    widget.Parameter->DeviceId = 3232235777u;
    widget.Parameter->Send->Param = {"A", "B", "C"};
    widget.Parameter->Send->setSdOneshot(std::make_unique<PanelParamSdOneshot>());
    widget.setText(std::make_unique<PanelText>());
    widget.setButtonDesign(std::make_unique<PanelButtonDesign>());
    const std::string xml = xmlOf(widget, "Widget");
    EXPECT_EQ(xml.substr(0, xml.find('>') + 1),
              R"(<Widget WidgetType="6" Height="0" Width="0" Top="-20" Left="0" ZOrder="0">)");
    // Two filled design slots: the button's first in slot order.
    const std::size_t button = xml.find("<Design><Border");
    const std::size_t slider = xml.find("<Design><Gradation>0</Gradation><Tooltip>false</Tooltip>");
    ASSERT_NE(button, std::string::npos);
    // This has to be asserted first: npos is the largest size_t, so the order check below would
    // pass if the slider design were absent.
    ASSERT_NE(slider, std::string::npos);
    EXPECT_LT(button, slider);
    EXPECT_LT(xml.find("<Parameter"), xml.find("<Text"));
    EXPECT_EQ(element(xml, "Parameter").substr(0, 61), R"(<Parameter DeviceId="3232235777" OnOffInversed="false"><Send )");
    EXPECT_NE(xml.find(R"(<Param>A</Param><Param>B</Param><Param>C</Param><SdOneshot )"), std::string::npos);
    EXPECT_EQ(element(xml, "Receive"), R"(<Receive TooltipType="1"><Param/></Receive>)");
    EXPECT_EQ(element(xml, "Text"), R"(<Text Enable="false" Alignment="4" Direction="0"><DisplayText/></Text>)");
    EXPECT_EQ(element(xml, "SdOneshot"),
              R"(<SdOneshot SdOneshotTargetAttributeType="0" SdOneshotPlayMode="0" SdOneshotTopPlay="false" )"
              R"(SdOneshotIntervalMilliSec="3000"><SdOneshotTargetName/></SdOneshot>)");

    PanelWidget bare;
    // Assigning the kind after default construction changes only the number. No design, parameter
    // or text is created, so the element closes itself.
    bare.WidgetType = 25;
    EXPECT_EQ(xmlOf(bare, "Widget"), R"(<Widget WidgetType="25" Height="0" Width="0" Top="0" Left="0" ZOrder="0"/>)");
}

TEST(PanelDocument, DesignsWriteTheirBorderWhereTheirKindSays)
{
    PanelKey key;
    key.Color.reset();
    EXPECT_EQ(xmlOf(key, "Key"), "<Key/>");
    const std::string indicator = xmlOf(PanelIndicatorDesign(), "Design");
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(indicator.rfind("<Design><CornerRadius>10</CornerRadius><Gradation>0</Gradation><Effect>0</Effect><Border", 0), 0u);
    PanelIndicatorOn on;
    on.IndicatorOnType = 9;
    EXPECT_EQ(element(xmlOf(on, "On"), "IndicatorOnType"), "<IndicatorOnType/>");
    EXPECT_EQ(xmlOf(PanelMeterDesign(), "Design")
                  .rfind("<Design><Gradation>0</Gradation><Direction>0</Direction><RoundedCorner>false</RoundedCorner><Border", 0),
              0u);
    EXPECT_EQ(xmlOf(PanelSjInputDesign(), "Design").find("<Effect>"), std::string::npos);
    PanelShapeOption shape;
    EXPECT_EQ(xmlOf(shape, "ShapeOption"), R"(<ShapeOption ShapeType="0"/>)");
}
