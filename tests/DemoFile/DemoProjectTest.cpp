/*
 * Checks the demo project at three stages: as built in memory, as written to a file and read back,
 * and as produced by the command-line tool. One group of tests writes the file into a temporary
 * folder and opens it with the project reader, so a setting lost on the way to disk or back shows
 * up. Another loads the device-model folder once and compares the project's bindings with what the
 * models declare. The last group runs the built executable as a child process and judges it by
 * exit code and output.
 */
#include "tools/demofile/DemoDevices.h"
#include "tools/demofile/DemoProject.h"
#include "tools/demofile/DemoWidgets.h"

#include "DeviceSpec/CSpecManager.h"
#include "DeviceSpec/ErrorReport.h"
#include "DeviceSpec/SubController.h"
#include "Model/Container/ProjectFileReader.h"
#include "Model/Container/SectionErrorCode.h"
#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/Designs/DirectSetButtonWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/ProjectRoot.h"
#include "Platform/IPv4Address.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A device's id is its IPv4 address with the first octet in the top byte: 0x7F000002 is 127.0.0.2.
const std::uint32_t kMixerId = 0x7F000002u;

// The demo controller file as written by DemoProject and opened again with
// the project reader.
class DemoFileTest : public ::testing::Test
{
protected:
    // Runs before each test on a new fixture object, so each test writes and reads a file of its
    // own. A failed ASSERT here makes GoogleTest skip the test body, which is why the accessors
    // below can dereference root.Config without a check.
    void SetUp() override
    {
        const auto path = folder.path() / "demo.kqzc";
        int code = -1;
        ASSERT_TRUE(DemoProject::writeControllerFile(path, code)) << "error code " << code;
        std::ifstream stream(path, std::ios::binary);
        // Put back to -1 so that the last check of the setup sees the reader's outcome and not a
        // value left by the writer.
        code = -1;
        ASSERT_TRUE(ProjectFile::readProject(ProjectFile::ControllerFileCaller, stream, root, code))
            << "error code " << code;
        // Returning true is not enough: the code must still hold the -1 it had before the read.
        EXPECT_EQ(code, -1);
    }

    // Usable once SetUp has read the file. The reference points into root and lasts as long as the
    // fixture.
    const ProjectConfig& config() const { return *root.Config; }

    // The lookup helpers throw because ASSERT macros need a function that returns void. GoogleTest
    // reports the exception as a failure of the running test and goes on with the next one.
    const PanelInfo& controller() const
    {
        const PanelInfo* panel = config().Controllers->findPanelInfo(1);
        if (!panel)
            throw std::runtime_error("the file has no controller 1");
        return *panel;
    }

    // Finds a page by its id, which starts at 1 in the demo, and not by its position in the page
    // order.
    const PageInfo& page(std::int32_t id) const
    {
        const PageInfo* found = controller().Pages->findPageInfo(id);
        if (!found)
            throw std::runtime_error("the controller has no page " + std::to_string(id));
        return *found;
    }

    // The types of the page's controls (its frame left out).
    static std::vector<std::int32_t> typesOf(const PageInfo& page)
    {
        // The widgets keep their order. With frames left out, adding a frame does not shift the
        // positions that the tests compare.
        std::vector<std::int32_t> types;
        for (const auto& widget : page.Widgets->widgets)
            if (widget->WidgetType != WIDGETTYPE_SHAPE)
                types.push_back(widget->WidgetType);
        return types;
    }

    // Demands that slot 0 carries the given mixer parameter and that the slots after it are free.
    // A failed ASSERT leaves just this helper, so the calling test goes on with its next widget.
    static void expectBinding(const WidgetInfo& widget, const std::string& parameterId, const std::string& address)
    {
        ASSERT_TRUE(widget.Parameter) << widget.Name;
        const WidgetParamInfoPerParam& slot = widget.Parameter->slot(0);
        EXPECT_EQ(slot.DeviceId, kMixerId) << widget.Name;
        EXPECT_EQ(slot.ParameterId, parameterId) << widget.Name;
        EXPECT_EQ(slot.Address, address) << widget.Name;
        for (std::size_t other = 1; other < WidgetParamInfo::SlotCount; ++other)
            EXPECT_FALSE(widget.Parameter->slot(other).isAssigned()) << widget.Name << " slot " << other;
    }

    // Returns the id of the page a page button leads to. The action check is an EXPECT, so a
    // button with another action is reported and its PageId still reaches the caller.
    static std::int32_t jumpTargetOf(const WidgetInfo& widget)
    {
        const auto* design = widget.design<PageControlButtonWidgetInfo>();
        if (!design)
            throw std::runtime_error(widget.Name + " has no page-control design");
        EXPECT_EQ(design->PageControlAction, 0) << widget.Name << " jumps to a page";
        return design->PageId;
    }

    TemporaryFolder folder{"demofile_test"};
    ProjectRoot root;
};

} // namespace

TEST_F(DemoFileTest, KeepsVersionApplicationAndNetworkSetting)
{
    EXPECT_EQ(config().FileFormatVersion, 10);
    EXPECT_EQ(config().Application, "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK");
    // Whole lists are compared, so a second address would fail the test as well as a wrong one.
    EXPECT_EQ(config().Global->IPAddress, std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(config().Global->MACAddress, std::vector<std::string>{"00:00:00:00:00:00"});
}

TEST_F(DemoFileTest, HoldsEveryDeviceAtItsOwnLoopbackAddress)
{
    const struct
    {
        std::uint32_t id;
        const char* model;
    } devices[] = {
        {kMixerId, "DZM-16"},   {0x7F000003u, "QRM-4"}, {0x7F000004u, "QJX-2"},  {0x7F000005u, "ZGE-1"},
        {0x7F000006u, "KXR-5"}, {0x7F000007u, "KNR-3"}, {0x7F000008u, "VVS-84"}, {0x7F000009u, "IDS-82"},
        {0x7F00000Au, "ZKC-1"}, {0x7F00000Bu, "ZK-AP8"},
    };
    std::vector<std::uint32_t> order;
    for (const auto& row : devices) {
        const DeviceInfo* device = config().Devices->findDeviceInfo(row.id);
        ASSERT_NE(device, nullptr) << row.model;
        EXPECT_EQ(device->ModelName, row.model);
        order.push_back(row.id);
    }
    // The lookups above prove that the ten rows are there; the count proves that nothing else is.
    EXPECT_EQ(config().Devices->devices.size(), std::size(devices));
    EXPECT_EQ(config().Devices->DeviceOrder, order);
}

TEST_F(DemoFileTest, HoldsOneControllerWithAPagePerDeviceGroup)
{
    EXPECT_EQ(config().Controllers->ControllerOrder, std::vector<std::int32_t>{1});
    ASSERT_EQ(config().Controllers->panels.size(), 1u);
    EXPECT_EQ(controller().Title, "Demo");
    EXPECT_FALSE(controller().Global->FullScreenStyle);
    EXPECT_EQ(controller().Pages->PageOrder, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(controller().Pages->HomePage, 1);
    // Indexed by page id less one, so page 7 is titles[6], "Wireless".
    const char* const titles[] = {"Mixer", "Meters", "Player", "Receiver", "Switcher", "Conference", "Wireless"};
    for (std::int32_t id = 1; id <= 7; ++id)
        EXPECT_EQ(page(id).Title, titles[id - 1]);
}

TEST_F(DemoFileTest, MixerPageWorksChannelOne)
{
    // The numbers given to getWidgetInfo follow the type list: 0 is the on/off button, 4 the
    // recall button, 5 the play button. A control added in the middle means changing both the list
    // and the numbers.
    const PageInfo& mixer = page(1);
    ASSERT_EQ(typesOf(mixer),
              (std::vector<std::int32_t>{WIDGETTYPE_ONOFFBUTTON, WIDGETTYPE_SLIDER, WIDGETTYPE_DIRECTSETBUTTON,
                                         WIDGETTYPE_INCDECBUTTON, WIDGETTYPE_RECALLBUTTON, WIDGETTYPE_DIRECTPLAYBUTTON,
                                         WIDGETTYPE_DIAL, WIDGETTYPE_LINEEDIT, WIDGETTYPE_LINEEDIT, WIDGETTYPE_VALUE,
                                         WIDGETTYPE_PAGECONTROLBUTTON, WIDGETTYPE_PAGECONTROLBUTTON,
                                         WIDGETTYPE_PAGECONTROLBUTTON, WIDGETTYPE_PAGECONTROLBUTTON,
                                         WIDGETTYPE_PAGECONTROLBUTTON, WIDGETTYPE_PAGECONTROLBUTTON}));
    const WidgetInfo& button = *mixer.Widgets->getWidgetInfo(0);
    // The 0 in the parameter key counts channels from zero, so it stands for channel 1.
    // DemoBindingsTest checks that step against the model file.
    expectBinding(button, R"(internal,"InCh.On",0,-1)", "DZM:InCh/Fader/On 0 0");
    const auto* onOff = button.design<OnOffButtonWidgetInfo>();
    ASSERT_NE(onOff, nullptr);
    EXPECT_FALSE(onOff->ReadOnly) << "the operator can switch the channel";
    EXPECT_EQ(onOff->OnValue[0], "On") << "texts of the channel's on/off table";
    EXPECT_EQ(onOff->OffValue[0], "Off");
    expectBinding(*mixer.Widgets->getWidgetInfo(1), R"(internal,"InCh.Level",0,-1)", "DZM:InCh/Fader/Level 0 0");
    for (const std::size_t levelWidget : {2u, 3u})
        expectBinding(*mixer.Widgets->getWidgetInfo(levelWidget), R"(internal,"InCh.Level",0,-1)",
                      "DZM:InCh/Fader/Level 0 0");
    // The recall button recalls scene 2 of the mixer's scene bank.
    expectBinding(*mixer.Widgets->getWidgetInfo(4), R"(internal,"Scene.Recall",1,-1)", "@SCENE:scene 2");
    // The page's play button plays on the matrix card player: no widget of
    // the page shows the not-assigned badge.
    const WidgetParamInfoPerParam& play = mixer.Widgets->getWidgetInfo(5)->Parameter->slot(0);
    // Checked field by field, since expectBinding accepts no device but the mixer and this button
    // plays on another one.
    EXPECT_TRUE(play.isAssigned());
    EXPECT_EQ(play.DeviceId, DemoDevices::id(DemoDevices::QrvPlayer));
    EXPECT_EQ(play.Address, "@SCPQRVSDOneshotPlay:");
}

TEST_F(DemoFileTest, MetersPageShowsChannelOne)
{
    const PageInfo& meters = page(2);
    const std::vector<std::int32_t> types = typesOf(meters);
    // Needed before types[0] is read. Only the first control is pinned, so the rest of the page
    // can change without touching this test.
    ASSERT_GE(types.size(), 1u);
    EXPECT_EQ(types[0], WIDGETTYPE_METER);
    expectBinding(*meters.Widgets->getWidgetInfo(0), R"(internal,"InCh.Meter",0,-1)", "@SCPMTR:DZM:InCh/Level 0");
}

// The operator moves between pages with the page buttons alone: from every
// page each other page is at most two presses away.
TEST_F(DemoFileTest, EveryPageIsAtMostTwoPressesFromEveryOther)
{
    const std::vector<std::int32_t>& order = controller().Pages->PageOrder;
    // From a page's id to the ids its buttons open. A page without such a button gets an empty set
    // at its first lookup.
    std::map<std::int32_t, std::set<std::int32_t>> jumps;
    for (const std::int32_t id : order)
        for (const auto& widget : page(id).Widgets->widgets)
            if (widget->WidgetType == WIDGETTYPE_PAGECONTROLBUTTON)
                jumps[id].insert(jumpTargetOf(*widget));
    for (const std::int32_t from : order) {
        // A copy, so that adding the second-press targets does not lengthen the walk over the
        // first-press ones. With buttons from 1 to 2, 2 to 3 and 3 to 4, page 1 reaches {2, 3} and
        // page 4 is reported.
        std::set<std::int32_t> reached = jumps[from];
        // Looking up jumps[once] may add an empty set to the map. The set being walked stays where
        // it is, because std::map does not move its elements on insertion.
        for (const std::int32_t once : jumps[from])
            reached.insert(jumps[once].begin(), jumps[once].end());
        for (const std::int32_t to : order)
            EXPECT_TRUE(to == from || reached.count(to)) << "page " << to << " from page " << from;
    }
}

// A button kind that shows one face whatever the device holds (step, page,
// play, list and dialer buttons, and recall and direct set in their press
// mode) shows its ON face at rest, so that face must not be the green of a
// button whose state is on.
TEST_F(DemoFileTest, OnlyAButtonWhoseStateIsOnShowsTheLitFace)
{
    // Reduces a face to its red, green and blue, so that two faces compare by value and not by the
    // ColorInfo objects they point to.
    const auto faceOf = [](const WidgetInfo& widget, bool on) {
        const auto* design = dynamic_cast<const BaseButtonWidgetInfo*>(widget.design());
        if (!design)
            throw std::runtime_error(widget.Name + " has no button design");
        const ColorInfo& colour = on ? *design->On->Color : *design->Off->Color;
        return std::vector<std::int32_t>{colour.Red, colour.Green, colour.Blue};
    };
    const WidgetInfo& stateButton = *page(1).Widgets->getWidgetInfo(0);
    ASSERT_EQ(stateButton.WidgetType, WIDGETTYPE_ONOFFBUTTON);
    // The reference colour is taken from the channel's own button instead of being spelled out, so
    // a new colour scheme needs no change here.
    const auto lit = faceOf(stateButton, true);
    EXPECT_NE(faceOf(stateButton, false), lit) << "on and off told apart";
    int oneFaced = 0;
    for (const std::int32_t id : controller().Pages->PageOrder) {
        for (const auto& widget : page(id).Widgets->widgets) {
            // A widget with another design gives null here, which is why the mode is read only
            // behind a null check.
            const auto* recall = widget->design<RecallButtonWidgetInfo>();
            const auto* directSet = widget->design<DirectSetButtonWidgetInfo>();
            static const std::set<int> oneFacedKinds = {
                WIDGETTYPE_INCDECBUTTON,      WIDGETTYPE_PAGECONTROLBUTTON,  WIDGETTYPE_DIRECTPLAYBUTTON,
                WIDGETTYPE_TRACKLISTBUTTON,   WIDGETTYPE_CONTACTLISTBUTTON, WIDGETTYPE_RECENTLISTBUTTON,
                WIDGETTYPE_DIALER};
            const bool showsOneFace = oneFacedKinds.count(widget->WidgetType) > 0
                || (recall && recall->IndicatorMode == INDICATORMODE_PRESS)
                || (directSet && directSet->IndicatorMode == INDICATORMODE_PRESS);
            if (!showsOneFace)
                continue;
            ++oneFaced;
            EXPECT_NE(faceOf(*widget, true), lit) << widget->Name;
        }
    }
    // Without this the test would pass on a project where the loop found no such button at all.
    EXPECT_GT(oneFaced, 0);
}

// A microphone whose battery runs low shows the alarm face, which stands out
// from the green of a sufficient battery and from the grey of whatever else
// is off.
TEST_F(DemoFileTest, ALowBatteryStandsOut)
{
    const auto colourOf = [](const ColorInfo& colour) {
        return std::vector<std::int32_t>{colour.Red, colour.Green, colour.Blue};
    };
    const auto* plainButton = page(1).Widgets->getWidgetInfo(0)->design<OnOffButtonWidgetInfo>();
    ASSERT_NE(plainButton, nullptr);
    // The resting colour of an ordinary on/off button, which a low battery must not be mistaken
    // for.
    const auto plainOff = colourOf(*plainButton->Off->Color);
    int lamps = 0;
    for (const auto& widget : page(DemoProject::WirelessPageId).Widgets->widgets) {
        const auto* lamp = widget->design<OnOffButtonWidgetInfo>();
        if (!lamp)
            continue;
        ++lamps;
        // Low battery is the lamp's Off state, so the alarm colour belongs to the Off face and the
        // sufficient one to the On face.
        const auto low = colourOf(*lamp->Off->Color);
        EXPECT_EQ(low, colourOf(DemoWidgets::alarmColor())) << widget->Name;
        EXPECT_NE(low, colourOf(*lamp->On->Color)) << widget->Name;
        EXPECT_NE(low, plainOff) << widget->Name;
    }
    // A lamp is any widget of the page with an on/off design. The count fixes how many there are
    // and fails a page where the loop found none.
    EXPECT_EQ(lamps, 8);
}

TEST_F(DemoFileTest, WidgetsAreShownInsideTheScreenWithoutCoveringEachOther)
{
    const PanelGlobal& screen = *controller().Global;
    for (const std::int32_t id : controller().Pages->PageOrder) {
        const auto& widgets = page(id).Widgets->widgets;
        for (const auto& widget : widgets) {
            EXPECT_TRUE(widget->Visible) << widget->Name;
            EXPECT_GT(widget->Width, 0) << widget->Name;
            EXPECT_GT(widget->Height, 0) << widget->Name;
            EXPECT_GE(widget->Left, 0) << widget->Name;
            EXPECT_GE(widget->Top, 0) << widget->Name;
            // The far edge may touch the screen's edge: a widget 100 wide at Left 700 fits a
            // screen 800 wide, as 700 + 100 <= 800.
            EXPECT_LE(widget->Left + widget->Width, screen.Width) << widget->Name;
            EXPECT_LE(widget->Top + widget->Height, screen.Height) << widget->Name;
        }
        for (std::size_t a = 0; a < widgets.size(); ++a)
            for (std::size_t b = a + 1; b < widgets.size(); ++b) {
                // Each pair comes up once, with the widget that stands earlier in the list as one.
                const WidgetInfo& one = *widgets[a];
                const WidgetInfo& two = *widgets[b];
                // A frame lies beneath the controls it frames.
                if (one.WidgetType == WIDGETTYPE_SHAPE || two.WidgetType == WIDGETTYPE_SHAPE) {
                    // This holds for a frame and any control of the page, whether they overlap or
                    // not. When both are frames, the earlier one is taken as the frame and needs
                    // the lower ZOrder.
                    const WidgetInfo& frame = one.WidgetType == WIDGETTYPE_SHAPE ? one : two;
                    const WidgetInfo& other = one.WidgetType == WIDGETTYPE_SHAPE ? two : one;
                    EXPECT_LT(frame.ZOrder, other.ZOrder) << other.Name << " on page " << id;
                    continue;
                }
                // Two rectangles are apart when one ends at or before the start of the other on
                // either axis. Spans 0 to 100 and 100 to 200 are apart, as 100 <= 100; 0 to 100
                // and 90 to 190 overlap and must then be apart vertically.
                const bool apart = one.Left + one.Width <= two.Left || two.Left + two.Width <= one.Left
                                   || one.Top + one.Height <= two.Top || two.Top + two.Height <= one.Top;
                EXPECT_TRUE(apart) << one.Name << " and " << two.Name << " on page " << id;
            }
    }
}

TEST(DemoProject, WritingIntoAMissingFolderFails)
{
    TemporaryFolder folder("demofile_test");
    int code = -1;
    // The writer must return false and, as the next check asks, must not create the missing folder
    // on the way.
    EXPECT_FALSE(DemoProject::writeControllerFile(folder.path() / "missing" / "demo.kqzc", code));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
}

// The bound parameters exist in the demo model file, on input channel 1, at
// the device addresses the widgets carry.
class DemoBindingsTest : public ::testing::Test
{
protected:
    // Runs once for the suite, so its tests share one loaded set of models and must not alter it.
    // The system log is turned off before the load can report anything.
    static void SetUpTestSuite()
    {
        Device::ErrorReport::setSystemLogEnabled(false);
        s_specs = std::make_unique<Device::CSpecManager>(KIOSK_DEMO_SPEC_FOLDER);
        s_specs->loadAll();
    }
    // Frees the models when the suite's last test ends, instead of leaving them to the destruction
    // of static objects at program exit.
    static void TearDownTestSuite() { s_specs.reset(); }

    // The model file's address of a widget address: the key prefix (of
    // meters) and the address indexes taken away.
    static std::string modelAddressOf(std::string widgetAddress)
    {
        // "@SCPMTR:DZM:InCh/Level 0" loses its prefix and then everything from the first space,
        // which gives "DZM:InCh/Level". In an address without a space, find returns npos and
        // substr keeps the whole text.
        const std::string meterKey = "@SCPMTR:";
        if (widgetAddress.rfind(meterKey, 0) == 0)
            widgetAddress.erase(0, meterKey.size());
        return widgetAddress.substr(0, widgetAddress.find(' '));
    }

    // Checks three things for index 0: the parameter exists, its address is the widget's without
    // the indexes, and the node numbering, which is one higher, calls it channel 1.
    static void expectChannelOne(const std::string& identifier, const std::string& widgetAddress)
    {
        const Device::CSpec* model = s_specs->findSpec("DZM-16");
        ASSERT_NE(model, nullptr);
        const Device::InternalParamKey key(identifier, 0, -1, std::string());
        // Comes first because the address and the channel mean something only for an entry that
        // exists.
        ASSERT_TRUE(model->hasEntry(key)) << identifier;
        EXPECT_EQ(model->getAddress(key), modelAddressOf(widgetAddress)) << identifier;
        EXPECT_EQ(model->toNodeKey(key).channelX, 1) << identifier << " address 0 is channel 1";
    }

    static std::unique_ptr<Device::CSpecManager> s_specs;
};

std::unique_ptr<Device::CSpecManager> DemoBindingsTest::s_specs;

TEST_F(DemoBindingsTest, ParametersExistInTheModelFile)
{
    // The ids and addresses come from DemoProject's constants, whereas the file tests spell their
    // expected texts out. A changed constant is measured here against the model file.
    expectChannelOne(DemoProject::ChannelOnId, DemoProject::ChannelOnAddress);
    expectChannelOne(DemoProject::ChannelLevelId, DemoProject::ChannelLevelAddress);
    expectChannelOne(DemoProject::ChannelMeterId, DemoProject::ChannelMeterAddress);
}

// The recall button's parameter is the mixer's scene recall: its scene form
// sends the widget's address without its key, "scene 2", the bank the
// kiosk asks for the current scene and the number of the button's scene,
// which is the scene its parameter names.
TEST_F(DemoBindingsTest, TheRecallButtonRecallsAMixerScene)
{
    const SubController models(*s_specs->getExtract());
    // The index counts from zero: index 1 in the key is the scene with the caption "2", as in the
    // widget address "@SCENE:scene 2".
    const std::string key =
        DemoWidgets::parameterKey(DemoProject::SceneRecallId, DemoProject::SceneRecallIndex, -1);
    EXPECT_EQ(models.getCommForm(DemoProject::DeviceModel, key), "Recall_ex");
    EXPECT_EQ(models.getBehavior(DemoProject::DeviceModel, key), "Recall");
    EXPECT_EQ(models.getCommandAddress(DemoProject::DeviceModel, key), "@SCENE:scene");
    Device::ChannelCaptionList captions;
    models.getChannelCaptions(captions, DemoProject::DeviceModel, key);
    // front() below needs an element, and more than one caption would leave the button's scene
    // unclear.
    ASSERT_EQ(captions.size(), 1u);
    EXPECT_EQ(captions.front().second, "2");
}

// Every widget of the family pages is bound to a device of the project and
// to a parameter its model file holds (so the kiosk keeps the binding when
// it opens the file), at a device address that starts with the parameter's
// address in the model file.
TEST_F(DemoBindingsTest, FamilyPagesBindParametersOfTheirDevicesModels)
{
    // The project is built in memory, so a failure here points to the builder or the model files
    // and not to writing or reading.
    const auto config = DemoProject::build();
    const SubController models(*s_specs->getExtract());
    const PanelInfo& panel = *config->Controllers->findPanelInfo(DemoProject::ControllerId);
    for (const std::int32_t pageId : {3, 4, 5, 6, 7}) {
        const PageInfo& page = *panel.Pages->findPageInfo(pageId);
        std::size_t bound = 0;
        for (const auto& widget : page.Widgets->widgets) {
            // Widgets without an assigned first slot are passed over. The count after the loop
            // keeps a page from passing with none bound.
            if (!widget->Parameter || !widget->Parameter->slot(0).isAssigned())
                continue;
            ++bound;
            const WidgetParamInfoPerParam& slot = widget->Parameter->slot(0);
            // The slot stores only a device id; the model name comes from the project's device
            // list. A binding to a device the project lacks therefore stops the test here.
            const DeviceInfo* device = config->Devices->findDeviceInfo(slot.DeviceId);
            ASSERT_NE(device, nullptr) << widget->Name;
            EXPECT_NE(models.getBehavior(device->ModelName, slot.ParameterId), "")
                << widget->Name << ": " << slot.ParameterId << " of " << device->ModelName;
            const std::string address = models.getCommandAddress(device->ModelName, slot.ParameterId);
            // The prefix check that follows depends on this: an empty text is a prefix of any
            // address and would let every binding through.
            EXPECT_FALSE(address.empty()) << widget->Name;
            EXPECT_EQ(slot.Address.rfind(address, 0), 0u) << widget->Name << ": " << slot.Address;
        }
        EXPECT_GT(bound, 0u) << "page " << pageId << " works its devices";
    }
}

namespace {

struct ToolRun
{
    // The tool's exit code, or -1 when it did not end by exiting, for instance when a signal ended
    // it.
    int exitCode;
    std::string output;
};

// Runs the demofile executable with `arguments`, standard error joined to
// the output.
ToolRun runTool(const std::string& arguments)
{
    // popen hands this line to the shell. The tool's path is quoted here, while the arguments go
    // in unchanged, so callers put their own quotes around a path.
    const std::string command = std::string("'") + KIOSK_DEMOFILE_TOOL + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot start " + command);
    std::string output;
    char buffer[256];
    // fread returns 0 at the end of the output. Reading it all before pclose lets the tool finish
    // its writing instead of meeting a closed pipe.
    while (std::size_t read = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, read);
    const int status = ::pclose(pipe);
    // pclose returns a wait status and not the exit code itself: on Linux, exit code 2 arrives as
    // 512, and WEXITSTATUS takes the 2 out.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

} // namespace

TEST(DemoFileTool, WritesTheFileSilently)
{
    TemporaryFolder folder("demofile_test");
    const auto path = folder.path() / "demo.kqzc";
    const ToolRun run = runTool("'" + path.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "");
    ProjectRoot root;
    // runTool has waited for the tool to end, so the file is closed by its writer before it is
    // opened here.
    std::ifstream stream(path, std::ios::binary);
    int code = -1;
    EXPECT_TRUE(ProjectFile::readProject(ProjectFile::ControllerFileCaller, stream, root, code)) << code;
}

TEST(DemoFileTool, FailsWithAMessage)
{
    TemporaryFolder folder("demofile_test");
    const ToolRun unwritable = runTool("'" + (folder.path() / "missing" / "demo.kqzc").string() + "'");
    EXPECT_EQ(unwritable.exitCode, 1);
    // The wording of the message is left open; only its presence is asked for.
    EXPECT_NE(unwritable.output, "");
    // A command line without a path is refused, as the project's programs
    // refuse theirs.
    const ToolRun noPath = runTool("");
    // 2 tells a wrong command line from a failed write, which gives 1.
    EXPECT_EQ(noPath.exitCode, 2);
    EXPECT_NE(noPath.output.find("usage"), std::string::npos);
}

// scripts/run starts a simulator per line: one for every device of the demo
// file, at the device's address under its model name.
TEST(DemoFileTool, ListsASimulatorForEveryDeviceOfTheFile)
{
    const ToolRun run = runTool("--devices");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Keyed by address, so the order of the lines plays no part and a second simulator at the same
    // address is noticed.
    std::map<std::uint32_t, std::string> simulated;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::map<std::string, std::string> options; // a flag without a value maps to ""
        std::string last;
        for (std::string word; words >> word;) {
            if (word.rfind("--", 0) == 0)
                options[last = word];
            else
                options[last] = word;
        }
        const std::optional<std::uint32_t> address = Platform::IPv4Address::parse(options["--address"]);
        ASSERT_TRUE(address) << line;
        // The top byte is the first octet: 0x7F000002 >> 24 is 0x7F, or 127, the loopback network.
        EXPECT_EQ((*address >> 24), 127u) << line;
        EXPECT_TRUE(simulated.emplace(*address, options["--product"]).second) << "one simulator per address: " << line;
    }
    const auto config = DemoProject::build();
    std::map<std::uint32_t, std::string> devices;
    for (const auto& device : config->Devices->devices)
        devices.emplace(device->DevId, device->ModelName);
    // Equal maps mean that neither side has a device the other lacks and that each address goes
    // with the same model name on both.
    EXPECT_EQ(simulated, devices);
}
