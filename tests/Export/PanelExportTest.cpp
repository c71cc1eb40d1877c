/*
 * Builds one small project in memory, exports its touch-panel controller and looks at the XML that
 * comes back after descrambling. A test takes the project, changes what it is about and calls
 * exported, or calls the export functions directly where failure or the raw bytes matter. Answers
 * about models, parameter names, addresses and inversion come from a FakeQueries object. Projects
 * are built anew inside each test, so tests do not affect each other; within a test, a change
 * counts only for exports made after it.
 */
#include "Export/Conversion/PanelExport.h"
#include "Export/Panel/TouchPanelFile.h"
#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Designs/DirectPlayButtonWidgetInfo.h"
#include "Model/Designs/ImageWidgetInfo.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/Designs/IndicatorWidgetInfo.h"
#include "Model/Designs/MeterWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Designs/PlayInfoWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/ShapeWidgetInfo.h"
#include "Model/Designs/SliderWidgetInfo.h"
#include "Model/Designs/TrackListButtonWidgetInfo.h"
#include "Model/Designs/TransportControlsWidgetInfo.h"
#include "Model/Designs/ValueWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/ProjectRoot.h"
#include "PanelTestSupport.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <functional>

using namespace QZTExport;
using PanelTest::element;

namespace {

// The XML shows device ids in decimal: 65537 for the player, 131074 for the mixer and 196611 for
// the spare.
constexpr std::uint32_t kPlayer = 0x10001;  // a "QRV3"
constexpr std::uint32_t kMixer = 0x20002;   // a "DZM-16"
constexpr std::uint32_t kSpare = 0x30003;   // used by nothing
constexpr std::int32_t kController = 4;
// Becomes the Version attribute of the exported document. The project carries 10 as its own format
// version, so the two cannot be mistaken for each other in the output.
constexpr std::int32_t kFormat = 16;

// The keys pair a model with a parameter. The name decides which kind of recall button is
// exported, the address is used where a slot has none of its own, and the inversion sets
// OnOffInversed.
PanelTest::FakeQueries queries()
{
    PanelTest::FakeQueries answers;
    answers.models = {{kPlayer, "QRV3"}, {kMixer, "DZM-16"}, {kSpare, "DZR-8"}};
    answers.names = {{{"QRV3", "Preset"}, "Preset"}, {{"DZM-16", "Scene/Store"}, "Preset Store"}};
    answers.addresses = {{{"DZM-16", "InCh/On"}, "DZM:InCh/On 0 0"}, {{"DZM-16", "InCh/Fader"}, "DZM:InCh/Fader 0 0"}};
    answers.inverted = {{{"DZM-16", "InCh/On"}, true}};
    return answers;
}

// The device goes into the list and its id into DeviceOrder, so both keep the order of the calls.
// The export order test relies on that.
void addDevice(ProjectConfig& config, std::uint32_t id, const std::string& model, const std::string& friendly)
{
    auto device = std::make_unique<DeviceInfo>();
    device->DevId = id;
    device->ModelName = model;
    device->FriendlyName = friendly;
    config.Devices->append(std::move(device));
    config.Devices->DeviceOrder.push_back(id);
}

void addImage(ProjectConfig& config, std::int32_t id, std::vector<unsigned char> bytes)
{
    auto image = std::make_unique<ImageInfo>();
    image->ImageId = id;
    image->ImageName = "image" + std::to_string(id);
    image->setData(bytes.data(), bytes.size());
    config.Images->append(std::move(image));
}

// A project with three devices, two images and one touch-panel controller
// (id 4) holding page 10 "Main" (1024 x 768), with `widgets` on it.
std::unique_ptr<ProjectRoot> project(std::vector<std::unique_ptr<WidgetInfo>> widgets = {})
{
    auto root = std::make_unique<ProjectRoot>();
    ProjectConfig& config = *root->Config;
    // Codes and settings differ between project and controller on purpose, for example 1111 here
    // and 7777 on the controller. The exported value then tells which of the two it came from.
    config.FileFormatVersion = 10;
    config.Global->AdminCode = "1111";
    config.Global->PowerUserCode = "2222";
    config.Global->ScreenLock->ScreenLockTime = 45;
    config.Global->ScreenLock->Enable = true;
    config.Global->ScreenLock->ScreenUnlockCode = "5555";
    addDevice(config, kPlayer, "QRV3", "Player");
    // With no friendly name, the exported device shows its model name in that place, as the full
    // document below expects.
    addDevice(config, kMixer, "DZM-16", "");
    addDevice(config, kSpare, "DZR-8", "Spare");
    addImage(config, 1, {1, 2, 3});
    addImage(config, 2, {4});

    auto panel = std::make_unique<PanelInfo>();
    panel->ControllerId = kController;
    panel->Title = "Touch";
    panel->Type = CONTROLLERTYPE_QZTOUCH;
    ::PanelGlobal& global = *panel->Global;
    global.Comment = "Lobby";
    global.AdminComment = "Admin";
    global.FileOperations = true;
    global.MenuAutoClose = true;
    global.AutoCloseTime = 30;
    global.OfflineIndicator = false;
    // The player is exported because of this line even when no widget is bound to it.
    global.MonitorDevId = kPlayer;
    global.AdminCode = "7777";
    global.ScreenLock->ScreenUnlockCode = "8888";
    auto page = std::make_unique<PageInfo>();
    page->PageId = 10;
    page->Title = "Main";
    page->PowerUserCodeEnable = true;
    // The page takes ownership of the widgets, and their order in the vector is kept on the page.
    for (auto& widget : widgets)
        page->Widgets->append(std::move(widget));
    // The order list, not the page list, decides what is exported. A page that is not named here
    // is left out, and an id named here without a page makes the export fail.
    panel->Pages->PageOrder = {10};
    panel->Pages->HomePage = 10;
    panel->Pages->pages.emplace_back(std::move(page));
    config.Controllers->ControllerOrder = {kController};
    config.Controllers->panels.emplace_back(std::move(panel));
    return root;
}

// Requires that the controller still has its original id, since the result of the search is
// dereferenced directly. A test that changes the id has to do so as its last use of this helper.
PanelInfo& controller(ProjectRoot& root)
{
    return *root.Config->Controllers->findPanelInfo(kController);
}

PageInfo& mainPage(ProjectRoot& root)
{
    return *controller(root).Pages->findPageInfo(10);
}

// The default argument builds fresh answers for each call, and that temporary lives until the
// whole calling expression has ended, which is long enough for the export. The returned text is
// already descrambled, so it has to be scrambled again before TouchPanelFile can read it.
std::string exported(const ProjectRoot& root, const IExportQueries& answers = queries())
{
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(exportPanelToBuffer(kController, root.Config.get(), bytes, kFormat, answers));
    return PanelTest::descrambled(bytes);
}

// Leaving the address empty makes the export ask the queries for one: "InCh/On" on the mixer
// becomes "DZM:InCh/On 0 0". An address given here is used as it is, with exceptions such as a
// player's preset, which is shortened.
void bind(WidgetInfo& widget, std::size_t slot, std::uint32_t device, const std::string& parameter,
          const std::string& address = std::string())
{
    widget.Parameter->slot(slot).DeviceId = device;
    widget.Parameter->slot(slot).ParameterId = parameter;
    widget.Parameter->slot(slot).Address = address;
}

// The widget most tests use: 120 x 60 at (20, 10), bound to the mixer and showing image 1. Through
// it the export picks up one device and one image, and its size sets the limits in the page edge
// test.
std::unique_ptr<WidgetInfo> muteButton()
{
    auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_ONOFFBUTTON);
    widget->Top = 10;
    widget->Left = 20;
    widget->Width = 120;
    widget->Height = 60;
    widget->ZOrder = 1;
    auto* design = widget->design<OnOffButtonWidgetInfo>();
    // Only the On face is changed. The Off face keeps its default grey and its disabled image, so
    // the two can be told apart in the output.
    design->On->Color.reset(std::make_unique<ColorInfo>(10, 20, 30, 255));
    design->On->Image->Enable = true;
    design->On->Image->ImageId = 1;
    design->On->Image->ExpansionMode = EXPANSIONMODE_FULL;
    // The first two fields are the family and the size, and 12 is exported as 13. The fifth
    // selects the weight: 75 gives Arial-BoldMT here, while 50 gives ArialMT in the play
    // information case.
    design->Text->FontDescription = "Arial,12,-1,5,75,0,0,0,0,0";
    design->Text->OnText = "Mute";
    design->Text->OnTextColor.reset(std::make_unique<ColorInfo>(255, 255, 255, 255));
    bind(*widget, 0, kMixer, "InCh/On");
    return widget;
}

// Fragments for parts left at their defaults, shared by the expectations below. They must match
// the writer's output exactly, attribute order included.
const std::string kDefaultBorder = R"(<Border Size="0" Type="0" Enable="false"><Color Red="0" Green="0" Blue="0" Alpha="255"/></Border>)";
const std::string kGrey = R"(<Color Red="180" Green="180" Blue="180" Alpha="255"/>)";
// A disabled image that comes from a project has ImageType 1, whereas a newly made panel
// configuration has 0 in the same place.
const std::string kNoImage = R"(<Image Enable="false" ImageId="-1" ImageType="1" ExpansionMode="3"/>)";
const std::string kBlack = R"(<Color Red="0" Green="0" Blue="0" Alpha="255"/>)";

} // namespace

TEST(PanelExport, AControllerExportsAsTheExpectedDocument)
{
    // unique_ptr cannot be copied, which rules out an initializer list, so the widgets are pushed
    // one at a time and the vector is moved into the project.
    std::vector<std::unique_ptr<WidgetInfo>> widgets;
    widgets.push_back(muteButton());
    const auto root = project(std::move(widgets));
    // The compiler joins neighbouring literals before any + is applied, so a + is needed only next
    // to the named fragments. The values show several choices of the export: codes and screen lock
    // come from the project, only image 1 is included, its bytes 1, 2, 3 read "AQID", and the
    // mixer comes before the player although the project lists them the other way round.
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        R"(<Root><PanelConfig Version="16"><Global><Size Height="768" Width="1024"/>)"
        R"(<MenuAutoClose Enable="true" AutoCloseTime="30"/><OfflineIndicator Enable="false"/>)"
        R"(<NoAssignIndicator Enable="true"/><ReadOnly PowerUser="true"><ExportApp>Halcyra Control</ExportApp></ReadOnly>)"
        R"(<AdminCode>1111</AdminCode><PowerUserCode>2222</PowerUserCode>)"
        R"(<ScreenLock ScreenLockTime="45" Enable="true"><ScreenUnlockCode>5555</ScreenUnlockCode>)"
        + kNoImage + R"(<Color Red="40" Green="40" Blue="40" Alpha="255"/></ScreenLock>)"
        R"(<FileComment>Lobby</FileComment><AdminComment>Admin</AdminComment></Global>)"
        R"(<Pages><PageOrder>10</PageOrder><HomePage PageId="10"/><FallbackPage PageId="-1"/>)"
        R"(<Page PageId="10" PowerUser="true"><Title>Main</Title><Background>)" + kGrey + kNoImage
        + R"(</Background><Grid Snap="true" CellWidth="20">)" + kBlack + R"(</Grid><Widgets>)"
        R"(<Widget WidgetType="0" Height="60" Width="120" Top="10" Left="20" ZOrder="1"><Design>)" + kDefaultBorder
        + R"(<CornerRadius>10</CornerRadius><Gradation>0</Gradation><Effect>0</Effect>)"
          R"(<On><Color Red="10" Green="20" Blue="30" Alpha="255"/><Image Enable="true" ImageId="1" ImageType="1" ExpansionMode="1"/></On>)"
          R"(<Off>)" + kGrey + kNoImage + R"(</Off><ShapeOption ShapeType="0"/></Design>)"
        R"(<Parameter DeviceId="131074" OnOffInversed="true"><Send Upper="100" Lower="0" StartPos="0" Step="10" SplitPos="50" )"
        R"(UserAgentType="0" IndicatorMode="0"><Param>DZM:InCh/On 0 0</Param></Send><Receive TooltipType="1"><Param/></Receive></Parameter>)"
        R"(<Text Enable="true" Alignment="4" Direction="0"><DisplayText>Mute</DisplayText><Font Size="13"><FontFamily>Arial</FontFamily>)"
        R"(<FontName>Arial-BoldMT</FontName><Color Red="255" Green="255" Blue="255" Alpha="255"/></Font></Text></Widget>)"
        R"(</Widgets></Page></Pages><RedrawEvents/><Images><Image ImageId="1"><Title>image1</Title><Data>AQID</Data></Image></Images>)"
        R"(<Pdfs/><Devices MonitorDevId="65537"><Device DevId="131074"><ModelName>DZM-16</ModelName><FriendlyName>DZM-16</FriendlyName>)"
        R"(<Config/></Device><Device DevId="65537"><ModelName>QRV3</ModelName><FriendlyName>Player</FriendlyName><Config/></Device>)"
        R"(</Devices></PanelConfig></Root>)";
    EXPECT_EQ(exported(*root), expected);
}

TEST(PanelExport, WidgetKindsAndTheirEncodings)
{
    struct Case
    {
        const char* name;
        // A factory is used instead of a ready widget because the table is const and its entries
        // could not give up ownership of a unique_ptr.
        std::function<std::unique_ptr<WidgetInfo>()> make;
        int panelType; // -1: not exported
        // Pieces that must occur somewhere in the widget's element. Their order is not checked, so
        // a piece spans several elements where the order matters.
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"slider",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_SLIDER);
             auto* slider = widget->design<SliderWidgetInfo>();
             slider->SlitWidth = 8;
             slider->KnobStyle = KNOBSTYLE_TYPEA;
             // Exported as Width 10, which is half of 21 with the fraction dropped.
             slider->KnobWidth = 21;
             // The same direction has different codes by place: 1 in this slider's design, but 2
             // in the Text element of the value label below.
             slider->Direction = DIRECTION_POSITIVENINETYDEGREES;
             slider->Scale->Position = SCALEPOSITION_LEFT;
             slider->Scale->Type = QZTSCALETYPE_SLIDER_ZERODB;
             slider->KnobTooltip = false;
             // The raw form gives TooltipType 0 on the Receive element; widgets that leave it
             // alone are exported with 1.
             slider->TooltipType = QZTPRMTOOLTIPTYPE_RAW;
             slider->HomePosition = 30;
             slider->QztLowerValue = -10;
             slider->QztUpperValue = 90;
             // A slider has to follow the device as well as control it, so the address found for
             // this parameter appears under both Send and Receive. The mute button has it only
             // under Send.
             bind(*widget, 0, kMixer, "InCh/Fader");
             return widget;
         },
         6,
         {R"(<Design><Gradation>0</Gradation><Tooltip>false</Tooltip><Direction>1</Direction><RoundedCorner>true</RoundedCorner>)"
              + kDefaultBorder + R"(<Slit Width="8"><MeterSlitType>KEY_SF_1Color</MeterSlitType>)" + kBlack + "<Off>"
              + kBlack + "</Off>" + kNoImage + R"(</Slit><Knob Width="10" Type="3"/><SliderGuideLine Position="0">)"
              + R"(<Type>KEY_SF_0dB</Type>)" + kBlack + "</SliderGuideLine></Design>",
          R"(<Parameter DeviceId="131074" OnOffInversed="false"><Send Upper="90" Lower="-10" StartPos="30" Step="10" )"
          R"(SplitPos="50" UserAgentType="0" IndicatorMode="0"><Param>DZM:InCh/Fader 0 0</Param></Send>)"
          R"(<Receive TooltipType="0"><Param>DZM:InCh/Fader 0 0</Param></Receive></Parameter>)"}},
        {"recall of a player's preset",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_RECALLBUTTON);
             // A stateful button keeps its own Off face, so the blue set below survives. It also
             // sets IndicatorMode to 1.
             widget->design<RecallButtonWidgetInfo>()->IndicatorMode = INDICATORMODE_STATEFUL;
             widget->design<RecallButtonWidgetInfo>()->Off->Color.reset(std::make_unique<ColorInfo>(0, 0, 255, 255));
             // The first eight characters, "QRVRECL:", are cut off and only the preset number 7 is
             // exported. The kind 3 follows from the parameter name "Preset" in the answers for
             // this model.
             bind(*widget, 0, kPlayer, "Preset", "QRVRECL:7");
             return widget;
         },
         3,
         {R"(<Off><Color Red="0" Green="0" Blue="255" Alpha="255"/>)",
          R"(IndicatorMode="1"><Param>7</Param></Send><Receive TooltipType="1"><Param>7</Param></Receive>)"}},
        {"recall that stores",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_RECALLBUTTON);
             // This blue must not appear in the output. The button is not stateful, so its Off
             // face is written with the grey of the On face.
             widget->design<RecallButtonWidgetInfo>()->Off->Color.reset(std::make_unique<ColorInfo>(0, 0, 255, 255));
             // The answers name this parameter "Preset Store", which selects kind 20. The address
             // is exported whole, unlike that of a player's preset.
             bind(*widget, 0, kMixer, "Scene/Store", "DZM:ssrecall");
             return widget;
         },
         20,
         {"<Off>" + kGrey, // a press-mode button shows its On face twice
          R"(IndicatorMode="0"><Param>DZM:ssrecall</Param></Send><Receive TooltipType="1"><Param>DZM:ssrecall</Param></Receive>)"}},
        {"any other recall",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_RECALLBUTTON);
             // The answers hold no name for this parameter, so neither special kind applies and
             // the button becomes kind 4.
             bind(*widget, 0, kMixer, "InCh/On", "DZM:scene 3");
             return widget;
         },
         4,
         {R"(<Param>DZM:scene 3</Param>)"}},
        {"direct play",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_DIRECTPLAYBUTTON);
             auto* play = widget->design<DirectPlayButtonWidgetInfo>();
             // The exported faces both come from this colour: Off shows it unchanged, and On shows
             // it at half strength, 200, 100, 50 becoming 100, 50, 25. The blue set as Off is not
             // used.
             play->On->Color.reset(std::make_unique<ColorInfo>(200, 100, 50, 255));
             play->Off->Color.reset(std::make_unique<ColorInfo>(0, 0, 255, 255));
             play->SdOneshotTargetAttributeType = DIRECTPLAYTARGET_FOLDER;
             play->SdOneshotPlayMode = DIRECTPLAYMODE_FOLDER_SHUFFLE;
             // The seconds are cut to a whole number before they are turned into milliseconds, so
             // "1.5" gives 1000 and not 1500.
             play->SdOneshotIntervalSec = "1.5";
             play->SdOneshotTargetName = "Songs";
             // The answers have no address for "Play". The command in Param does not need one,
             // because it is the same fixed text for this kind, and the details follow in
             // SdOneshot.
             bind(*widget, 0, kPlayer, "Play");
             return widget;
         },
         19,
         {R"(<On><Color Red="100" Green="50" Blue="25" Alpha="255"/>)",
          R"(<Off><Color Red="200" Green="100" Blue="50" Alpha="255"/>)",
          R"(<Parameter DeviceId="65537" OnOffInversed="false"><Send Upper="100" Lower="0" StartPos="0" Step="10" SplitPos="50" )"
          R"(UserAgentType="0" IndicatorMode="0"><Param>@SCPQRVSDOneshotPlay:</Param><SdOneshot SdOneshotTargetAttributeType="1" )"
          R"(SdOneshotPlayMode="2" SdOneshotTopPlay="false" SdOneshotIntervalMilliSec="1000"><SdOneshotTargetName>Songs</SdOneshotTargetName>)"
          R"(</SdOneshot></Send><Receive TooltipType="1"><Param/></Receive></Parameter>)"}},
        {"page jump without a parameter table",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_PAGECONTROLBUTTON);
             // The page number takes the place of an address under both Send and Receive, and the
             // device id is written as 1 although nothing is bound.
             widget->design<PageControlButtonWidgetInfo>()->PageId = 12;
             return widget;
         },
         5,
         {R"(<Parameter DeviceId="1" OnOffInversed="false"><Send Upper="100" Lower="0" StartPos="0" Step="10" SplitPos="50" )"
          R"(UserAgentType="0" IndicatorMode="0"><Param>12</Param></Send><Receive TooltipType="1"><Param>12</Param></Receive></Parameter>)"}},
        {"page control to no page",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_PAGECONTROLBUTTON);
             // With no target page the device id falls to 0. Send has no Param at all and closes
             // itself, while Receive still has an empty one.
             widget->design<PageControlButtonWidgetInfo>()->PageId = -1;
             return widget;
         },
         5,
         {R"(<Parameter DeviceId="0" OnOffInversed="false"><Send Upper="100" Lower="0" StartPos="0" Step="10" SplitPos="50" )"
          R"(UserAgentType="0" IndicatorMode="0"/><Receive TooltipType="1"><Param/></Receive></Parameter>)"}},
        {"increment and decrement",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_INCDECBUTTON);
             auto* incDec = widget->design<IncDecButtonWidgetInfo>();
             incDec->QztIncDecStep = 5;
             incDec->QztLowerValue = -20;
             incDec->QztUpperValue = 20;
             bind(*widget, 0, kMixer, "InCh/Fader");
             // Both slots end up as Param elements of one Send, in slot order. Only this second
             // parameter is inverted in the answers, and that is enough to set OnOffInversed for
             // the whole widget.
             bind(*widget, 1, kMixer, "InCh/On", "DZM:InCh/On 1 0");
             return widget;
         },
         2,
         {R"(<Parameter DeviceId="131074" OnOffInversed="true"><Send Upper="20" Lower="-20" StartPos="0" Step="5" SplitPos="50" )"
          R"(UserAgentType="0" IndicatorMode="0"><Param>DZM:InCh/Fader 0 0</Param><Param>DZM:InCh/On 1 0</Param></Send>)"}},
        {"value as a label",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_VALUE);
             auto* value = widget->design<ValueWidgetInfo>();
             value->DisplayType = QZTWIDGETPRMDISPLAYTYPE_NORMALIZED;
             value->HomePosition = 7;
             value->FontDescription = "Verdana,10,-1,5,50,0,0,0,0,0";
             // Vertical and horizontal alignment merge into one code. Top and right give 2, while
             // text with untouched alignment is exported as 4.
             value->VerticalAlignment = VALIGNMENT_TOP;
             value->HorizontalAlignment = HALIGNMENT_RIGHT;
             value->Direction = DIRECTION_POSITIVENINETYDEGREES;
             bind(*widget, 0, kMixer, "InCh/Fader");
             return widget;
         },
         8,
         {"<Design>" + kDefaultBorder + "<CornerRadius>10</CornerRadius><Gradation>0</Gradation><Background>",
          R"(StartPos="7")", R"(<Receive TooltipType="1"><Param>DZM:InCh/Fader 0 0</Param></Receive>)",
          R"(<Text Enable="true" Alignment="2" Direction="2"><DisplayText/><Font Size="11"><FontFamily>Verdana</FontFamily>)"
          R"(<FontName>Verdana</FontName>)"}},
        {"indicator from its zones",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_INDICATOR);
             auto* indicator = widget->design<IndicatorWidgetInfo>();
             // The panel's indicator has just two faces: zone 0 supplies Off and zone 1 supplies
             // On. Zone 1 also supplies the corner radius, 3 + 1 = 4, and the split position, 60 +
             // 1 = 61.
             for (const int zone : {0, 1}) {
                 auto info = std::make_unique<ZoneInfo>();
                 // A zone holds only ids. They lead to the look and the range stored under 100 and
                 // 200 plus the zone number, so the ids set here must match those used when
                 // storing below.
                 info->ZoneWidgets = {100 + zone};
                 info->ZoneRanges = {200 + zone};
                 indicator->Zones->setZoneInfo(std::move(info), zone);
                 auto look = std::make_unique<ZoneWidgetInfo>();
                 look->CornerRadius = 3 + zone;
                 look->Background->Color.reset(std::make_unique<ColorInfo>(zone * 200, 10, 10, 255));
                 indicator->ZoneWidgets->setZoneWidgetInfo(std::move(look), 100 + zone);
                 auto range = std::make_unique<ZoneRangeInfo>();
                 range->QztThreshold = 60 + zone;
                 indicator->ZoneRanges->setZoneRangeInfo(std::move(range), 200 + zone);
             }
             bind(*widget, 0, kMixer, "InCh/On");
             return widget;
         },
         18,
         {R"(<Design><CornerRadius>4</CornerRadius><Gradation>0</Gradation><Effect>0</Effect>)" + kDefaultBorder
              + R"(<On><IndicatorOnType>KEY_SF_1Color</IndicatorOnType><Color Red="200" Green="10" Blue="10" Alpha="255"/></On>)"
              + R"(<Off><Color Red="0" Green="10" Blue="10" Alpha="255"/></Off><ShapeOption ShapeType="0"/></Design>)",
          R"(SplitPos="61")"}},
        {"meter",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_METER);
             auto* meter = widget->design<MeterWidgetInfo>();
             meter->ColorStyle = COLORSTYLE_TRI;
             // The position wins over the type: with no scale shown, the guide line is written as
             // KEY_SF_None although a level scale is set on the next line.
             meter->Scale->Position = SCALEPOSITION_NONE;
             meter->Scale->Type = QZTSCALETYPE_METER_LEVEL;
             // The Receive element is nevertheless expected to have an empty Param, unlike that of
             // the slider bound to the same parameter.
             bind(*widget, 0, kMixer, "InCh/Fader");
             return widget;
         },
         17,
         {R"(<MeterSlitType>KEY_SF_3Colors</MeterSlitType>)", R"(<MeterGuideLine Position="0"><Type>KEY_SF_None</Type>)",
          R"(<Receive TooltipType="1"><Param/></Receive>)"}},
        {"shape as a rectangle",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_SHAPE);
             auto* shape = widget->design<ShapeWidgetInfo>();
             shape->ShapeType = SHAPE_POLYGON;
             // The points are split at the blanks, and each becomes an element of its own with
             // braces around the pair, so "5,8" is written as {5,8}.
             shape->ShapePolygonPoints = "0,0 10,0 5,8";
             shape->Text = "Stage";
             shape->Effect = EFFECT_SHADOW_TOP;
             // The sixth field, 1, selects the italic face, giving Georgia-Italic. The size 20 is
             // exported as 22.
             shape->FontDescription = "Georgia,20,-1,5,50,1,0,0,0,0";
             return widget;
         },
         7,
         {R"(<Effect>8</Effect><Background>)",
          R"(<ShapeOption ShapeType="2"><ShapePolygonPoints>{0,0}</ShapePolygonPoints><ShapePolygonPoints>{10,0}</ShapePolygonPoints>)"
          R"(<ShapePolygonPoints>{5,8}</ShapePolygonPoints></ShapeOption></Design><Text Enable="true")",
          R"(<DisplayText>Stage</DisplayText><Font Size="22"><FontFamily>Georgia</FontFamily><FontName>Georgia-Italic</FontName>)"}},
        {"image as a rectangle",
         [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_IMAGE); },
         7,
         {"<Background>" + kGrey + kNoImage + "</Background>"}},
        {"play information",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_PLAYINFO);
             // The font is written even though the Text element is disabled and its display text
             // is empty.
             widget->design<PlayInfoWidgetInfo>()->FontDescription = "Arial,10,-1,5,50,0,0,0,0,0";
             return widget;
         },
         13,
         {"<Design>" + kDefaultBorder + "<CornerRadius>0</CornerRadius><Gradation>0</Gradation><Background>" + kGrey
              + kNoImage + "</Background></Design>",
          R"(<Text Enable="false" Alignment="4" Direction="0"><DisplayText/><Font Size="11"><FontFamily>Arial</FontFamily>)"
          R"(<FontName>ArialMT</FontName>)"}},
        {"transport",
         [] {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_TRANSPORT);
             // The colour of the buttons moves into a Key element behind the background. Its alpha
             // of 4 is carried over unchanged.
             widget->design<TransportControlsWidgetInfo>()->Buttons.reset(std::make_unique<ColorInfo>(1, 2, 3, 4));
             return widget;
         },
         12,
         {R"(</Background><Key><Color Red="1" Green="2" Blue="3" Alpha="4"/></Key></Design>)"}},
        {"track list as a pop-up",
         [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_TRACKLISTBUTTON); },
         15,
         {R"(<On><Color Red="90" Green="90" Blue="90" Alpha="255"/>)"}},
        {"dial", [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_DIAL); }, -1, {}},
        {"line", [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_LINE); }, -1, {}},
        {"direct set", [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_DIRECTSETBUTTON); }, -1, {}},
        {"line edit", [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_LINEEDIT); }, -1, {}},
        {"system monitor", [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_SYSTEMMONITOR); }, -1, {}},
        {"album art of the project", [] { return std::make_unique<WidgetInfo>(WIDGETTYPE_ALBUMART); }, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<WidgetInfo>> widgets;
        widgets.push_back(c.make());
        // The blank after the name keeps the search from stopping at the enclosing Widgets
        // element.
        const std::string widget = element(exported(*project(std::move(widgets))), "Widget ");
        // A kind without a counterpart on the panel is left out silently: the export still
        // succeeds and the page has no Widget element, so the checks below would have nothing to
        // look at.
        if (c.panelType < 0) {
            EXPECT_EQ(widget, "");
            continue;
        }
        EXPECT_EQ(widget.rfind("<Widget WidgetType=\"" + std::to_string(c.panelType) + "\"", 0), 0u) << widget;
        for (const std::string& part : c.parts)
            EXPECT_NE(widget.find(part), std::string::npos) << part << "\nin " << widget;
        // Kind 7, the rectangle that shapes and images become, is the only one here without a
        // Parameter. The others have one even when nothing was bound, as with play information.
        EXPECT_EQ(widget.find("<Parameter") != std::string::npos, c.panelType != 7) << widget;
    }
}

TEST(PanelExport, OnlyWidgetsThatTouchThePageAreExported)
{
    struct Case
    {
        int left, top;
        bool exported;
    };
    // The page is 1024 x 768 and the button 120 x 60. Sharing an edge is enough: at left -120 its
    // right edge lies at 0 and it stays, at -121 it goes. A single shared corner counts too, as
    // -120, 768 shows.
    const Case cases[] = {{1024, 0, true}, {1025, 0, false}, {0, -60, true}, {0, -61, false},
                          {-120, 768, true}, {-121, 0, false}, {0, 769, false}};
    for (const Case& c : cases) {
        auto widget = muteButton();
        widget->Left = c.left;
        widget->Top = c.top;
        std::vector<std::unique_ptr<WidgetInfo>> widgets;
        widgets.push_back(std::move(widget));
        EXPECT_EQ(exported(*project(std::move(widgets))).find("<Widget ") != std::string::npos, c.exported)
            << c.left << "," << c.top;
    }
}

TEST(PanelExport, ImagesAndDevicesAreThoseTheControllerUses)
{
    std::vector<std::unique_ptr<WidgetInfo>> widgets;
    widgets.push_back(muteButton());
    const auto root = project(std::move(widgets));
    // Image 2 used only on another controller.
    auto other = std::make_unique<PanelInfo>();
    other->ControllerId = 9;
    auto page = std::make_unique<PageInfo>();
    page->PageId = 90;
    // Image 2 exists in the project and is in use, but only by controller 9. The search for used
    // images must therefore stay within the exported controller.
    page->Global->Background->Image->ImageId = 2;
    other->Pages->PageOrder = {90};
    other->Pages->pages.emplace_back(std::move(page));
    root->Config->Controllers->panels.emplace_back(std::move(other));
    // Kept from before the screen-lock change, and used again for the device checks at the end.
    const std::string xml = exported(*root);
    EXPECT_NE(xml.find(R"(<Image ImageId="1">)"), std::string::npos);
    EXPECT_EQ(xml.find(R"(<Image ImageId="2">)"), std::string::npos);
    // The project's screen-lock image counts even while unused here.
    root->Config->Global->ScreenLock->Image->ImageId = 2;
    EXPECT_NE(exported(*root).find(R"(<Image ImageId="2">)"), std::string::npos);
    // The monitor device is exported although no widget uses it; the spare
    // is not.
    EXPECT_NE(xml.find(R"(<Device DevId="65537">)"), std::string::npos);
    EXPECT_EQ(xml.find(R"(<Device DevId="196611">)"), std::string::npos);
}

TEST(PanelExport, DevicesComeInReverseProjectOrder)
{
    std::vector<std::unique_ptr<WidgetInfo>> widgets;
    // The loop follows the project's own device order. The order of the widgets therefore cannot
    // be what produces the reversed result.
    for (const std::uint32_t device : {kPlayer, kMixer, kSpare}) {
        auto widget = muteButton();
        widget->Parameter->slot(0).DeviceId = device;
        widgets.push_back(std::move(widget));
    }
    const auto root = project(std::move(widgets));
    const std::string devices = element(exported(*root), "Devices");
    const std::size_t spare = devices.find("<Device DevId=\"196611\"");
    const std::size_t mixer = devices.find("<Device DevId=\"131074\"");
    const std::size_t player = devices.find("<Device DevId=\"65537\"");
    // Asserting the player alone is enough. If one of the other two were absent, its npos would
    // make a comparison below fail, but an absent player would let the last one pass.
    ASSERT_NE(player, std::string::npos);
    EXPECT_LT(spare, mixer);
    EXPECT_LT(mixer, player);
}

TEST(PanelExport, CodesFollowTheControllersSettings)
{
    // One project is used throughout and the changes add up, so each later export also contains
    // the settings made before it.
    const auto root = project();
    ::PanelGlobal& global = *controller(*root).Global;
    // Project pass codes and project screen lock.
    std::string xml = exported(*root);
    EXPECT_NE(xml.find("<AdminCode>1111</AdminCode>"), std::string::npos);
    EXPECT_NE(xml.find("<ScreenUnlockCode>5555</ScreenUnlockCode>"), std::string::npos);
    // Own screen lock but project pass codes: the unlock code is the own
    // lock's, like the rest of the lock.
    global.InheritSetupScreenlock = false;
    // The pass codes and the screen lock are inherited separately. The time of 30 and the disabled
    // state are defaults of the controller's own lock, which replaces the project's lock as a
    // whole.
    xml = exported(*root);
    EXPECT_NE(xml.find("<AdminCode>1111</AdminCode>"), std::string::npos);
    EXPECT_NE(xml.find(R"(<ScreenLock ScreenLockTime="30" Enable="false"><ScreenUnlockCode>8888</ScreenUnlockCode>)"),
              std::string::npos);
    // Own pass codes.
    global.InheritSetupPassword = PASSCODESETTINGTYPE_CONTROLLER;
    xml = exported(*root);
    // The controller has no power user code of its own. The element is then empty, and the
    // project's 2222 is not used to fill it.
    EXPECT_NE(xml.find("<AdminCode>7777</AdminCode><PowerUserCode/>"), std::string::npos);
    // A screen lock that is missing leaves the defaults.
    global.ScreenLock.reset();
    // These are the values of a new panel configuration. The project's lock is not used in place
    // of the missing one, and the export still succeeds.
    EXPECT_NE(exported(*root).find(R"(<ScreenLock ScreenLockTime="60" Enable="false"><ScreenUnlockCode>9274</ScreenUnlockCode>)"),
              std::string::npos);
}

TEST(PanelExport, APortraitControllerIsExportedUprightAndTheProjectStaysAsItWas)
{
    std::vector<std::unique_ptr<WidgetInfo>> widgets;
    widgets.push_back(muteButton());
    const auto root = project(std::move(widgets));
    // The stored size remains 1024 x 768; only this ratio says that the panel stands upright. The
    // export has to swap the sides in its own output.
    controller(*root).Global->DisplayAspectRatio = ASPECTRATIO_3X4;
    // The whole configuration is written out before and after the export and compared as text, so
    // a change anywhere in what it writes would be noticed, not just in the size.
    BaseXML::Tree before;
    root->Config->write(before);
    EXPECT_NE(exported(*root).find(R"(<Size Height="1024" Width="768"/>)"), std::string::npos);
    BaseXML::Tree after;
    root->Config->write(after);
    EXPECT_EQ(writeXmlText(after), writeXmlText(before));
    EXPECT_EQ(controller(*root).Global->Width, 1024);
}

TEST(PanelExport, AnEmptyPageOrderExportsNoPagesAndReadsBackEmpty)
{
    const auto root = project();
    controller(*root).Pages->PageOrder.clear();
    // The home and fallback ids are written as they stand, even though page 10 itself is not
    // exported. Nothing checks them against the order list.
    controller(*root).Pages->FallbackPage = 10;
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(exportPanelToBuffer(kController, root->Config.get(), bytes, kFormat, queries()));
    const std::string xml = PanelTest::descrambled(bytes);
    EXPECT_NE(xml.find(R"(<Pages><PageOrder/><HomePage PageId="10"/><FallbackPage PageId="10"/></Pages>)"),
              std::string::npos);
    // read takes the scrambled bytes as the export made them, so the buffer is passed on and not
    // the text.
    const auto read = TouchPanelFile::read(bytes);
    ASSERT_TRUE(read && read->Config);
    EXPECT_TRUE(read->Config->Pages->PageOrder.empty());
    EXPECT_EQ(TouchPanelFile::xmlText(*read), xml);
}

TEST(PanelExport, ExportReadExportGivesTheSameBytes)
{
    std::vector<std::unique_ptr<WidgetInfo>> widgets;
    widgets.push_back(muteButton());
    auto slider = std::make_unique<WidgetInfo>(WIDGETTYPE_SLIDER);
    bind(*slider, 0, kMixer, "InCh/Fader");
    widgets.push_back(std::move(slider));
    auto shape = std::make_unique<WidgetInfo>(WIDGETTYPE_SHAPE);
    // The tab, the line feed and the markup characters have to be escaped when written and
    // restored when read, or the second text would differ from the first.
    shape->design<ShapeWidgetInfo>()->Text = "a\tb\nc & <d>";
    widgets.push_back(std::move(shape));
    auto root = project(std::move(widgets));
    // The values run through all 256 bytes many times, and 5000 bytes make 93 lines of Base64, so
    // line breaks inside the data are covered as well.
    std::vector<unsigned char> big(5000);
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<unsigned char>(i);
    // The first image has id 1, the one the mute button shows. Data put into image 2 would not be
    // exported at all.
    root->Config->Images->images[0]->setData(big.data(), big.size());
    const std::string first = exported(*root);
    const std::vector<unsigned char> bytes(first.begin(), first.end());
    // exported has already removed the scrambling, so it is applied again to get the form in which
    // a file is read.
    const auto read = TouchPanelFile::read(scrambleFileData(bytes));
    ASSERT_TRUE(read);
    EXPECT_EQ(TouchPanelFile::xmlText(*read), first);
    EXPECT_EQ(read->Config->Images->getImageById(1)->RawData, big);
}

TEST(PanelExport, ValuesTheFileCannotCarryFailTheExport)
{
    struct Case
    {
        const char* name;
        // Each case gets a new project that would export without trouble and damages a single
        // thing in it, so a failure can come only from that damage.
        std::function<void(ProjectRoot&)> spoil;
    };
    const Case cases[] = {
        {"a page the order names but the controller lacks", [](ProjectRoot& root) { controller(root).Pages->PageOrder = {10, 11}; }},
        {"no page list", [](ProjectRoot& root) { controller(root).Pages.reset(); }},
        {"an interval that is no number",
         [](ProjectRoot& root) {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_DIRECTPLAYBUTTON);
             widget->design<DirectPlayButtonWidgetInfo>()->SdOneshotIntervalSec = "soon";
             mainPage(root).Widgets->append(std::move(widget));
         }},
        {"a preset address of fewer than 8 characters",
         [](ProjectRoot& root) {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_RECALLBUTTON);
             // The address has five characters, fewer than the eight that are cut from the front
             // of a player's preset address.
             bind(*widget, 0, kPlayer, "Preset", "QRV:7");
             mainPage(root).Widgets->append(std::move(widget));
         }},
        {"a meter scale type on a slider",
         [](ProjectRoot& root) {
             auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_SLIDER);
             // This type has no place in the slider's scale table, and the export stops there
             // instead of writing an empty type.
             widget->design<SliderWidgetInfo>()->Scale->Type = QZTSCALETYPE_METER_LEVEL;
             mainPage(root).Widgets->append(std::move(widget));
         }},
        {"an unknown controller", [](ProjectRoot& root) { controller(root).ControllerId = 5; }},
    };
    for (const Case& c : cases) {
        auto root = project();
        c.spoil(*root);
        // The 42 is a marker: a failed export has to leave the caller's buffer as it was, neither
        // cleared nor partly filled.
        std::vector<unsigned char> bytes{42};
        EXPECT_FALSE(exportPanelToBuffer(kController, root->Config.get(), bytes, kFormat, queries())) << c.name;
        EXPECT_EQ(bytes, std::vector<unsigned char>{42}) << c.name;
    }
    std::vector<unsigned char> bytes;
    // A null configuration is reported as a failed export, like the damaged projects above.
    EXPECT_FALSE(exportPanelToBuffer(kController, nullptr, bytes, kFormat, queries()));
}

TEST(PanelExport, AFileIsReplacedOnlyByACompleteExport)
{
    TemporaryFolder folder("panel_export");
    // The target exists beforehand, so the first export has to replace its contents completely.
    const auto target = folder.writeFile("stage.kqztk", "old");
    auto root = project();
    ASSERT_TRUE(exportPanelToFile(target.string(), root->Config.get(), kController, kFormat, queries()));
    const std::string written = TemporaryFolder::readFile(target);
    EXPECT_EQ(PanelTest::descrambled(std::vector<unsigned char>(written.begin(), written.end())), exported(*root));
    // Page 11 does not exist, which makes the next export fail. The target must then still hold
    // the earlier complete file, byte for byte.
    controller(*root).Pages->PageOrder = {11};
    EXPECT_FALSE(exportPanelToFile(target.string(), root->Config.get(), kController, kFormat, queries()));
    EXPECT_EQ(TemporaryFolder::readFile(target), written);
    // The parent folder does not exist, so the file cannot be written there, and the function
    // answers false.
    EXPECT_FALSE(exportPanelToFile((folder.path() / "missing" / "x.kqztk").string(), root->Config.get(), kController,
                                   kFormat, queries()));
}
