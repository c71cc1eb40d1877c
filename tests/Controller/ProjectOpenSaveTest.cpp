/*
 * Runs the controller through opening, saving and checking kiosk files in a temporary folder, and
 * watches the result through its getters and through an observer that logs the events. The
 * projects are built in code, written with the ProjectFiles helpers and then opened by path or
 * from memory. An open is accepted only in mode 1 and leaves the controller in mode 3, so a test
 * that opens twice has to go back to mode 1 in between. Table-driven tests cover the failure codes
 * and the file versions, and the last tests follow single upgrade steps on ids, keys and texts.
 */
#include "Model/Designs/DialWidgetInfo.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Controller/ProjectFileSupport.h"

#include <QByteArray>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace ControllerTest;
using ProjectFiles::Binding;
using ProjectFiles::bindingsOf;

// In decimal this is 2130706434, the number that the DamagedDevices row looks for as a DevId.
constexpr std::uint32_t kMixer = 0x7F000002u;
constexpr std::uint32_t kUnknownModelDevice = 0x7F000003u;
const char* const kLevelKey = R"(internal,"InCh.Level",0,-1)";
const char* const kLevelAddress = "DZM:InCh/Fader/Level 0 0";

// Slot 0 gets its device from the fixture's slider. Only the parameter key and the address are set
// here, and neither is checked, so a key the specification lacks can be stored as well.
std::unique_ptr<WidgetInfo> boundSlider(std::uint32_t deviceId, const std::string& key, const std::string& address)
{
    auto widget = ProjectFixture::slider("Fader", deviceId);
    widget->Parameter->slot(0).ParameterId = key;
    widget->Parameter->slot(0).Address = address;
    return widget;
}

// One controller of two pages: a binding the specification knows, one to a
// device whose model the specification lacks, one to a device the project
// lacks, and one to an unknown parameter of a known model.
std::unique_ptr<ProjectRoot> projectWithUnservableBindings()
{
    auto root = loopbackProject({{kMixer, "DZM-16"}, {kUnknownModelDevice, "DZX-99"}});
    ProjectConfig& config = *root->Config;
    // Version 10 passes through the upgrade chain unchanged, so differences after an open come
    // from the binding repair and not from an upgrade.
    config.FileFormatVersion = 10;
    // These are the codes the tests pass to openProjectFile: the administrator code goes with
    // level 1 and the power user code with level 2.
    config.Global->AdminCode = "1111";
    config.Global->PowerUserCode = "2222";
    PanelInfo& panel = ProjectFixture::addController(config, 1, "Main");
    auto first = ProjectFixture::page(1, "First");
    first->Widgets->append(boundSlider(kMixer, kLevelKey, kLevelAddress));
    first->Widgets->append(boundSlider(kUnknownModelDevice, "internal,\"X.Gain\",0,-1", "DZX:Gain 0 0"));
    ProjectFixture::addPage(panel, std::move(first));
    auto second = ProjectFixture::page(2, "Second");
    // This id is missing from the device list given to loopbackProject above, which makes it the
    // binding to a device the project lacks.
    second->Widgets->append(boundSlider(0x7F000044u, kLevelKey, kLevelAddress));
    second->Widgets->append(boundSlider(kMixer, "internal,\"No.Such\",0,-1", "DZM:Nothing 0 0"));
    ProjectFixture::addPage(panel, std::move(second));
    // The home page is deliberately not the first page, so a test can tell going to the home page
    // from going to the first one.
    panel.Pages->HomePage = 2;
    config.Controllers->ControllerOrder = {1};
    return root;
}

// Gives each test its own folder, controller and event log, with the controller in mode 1, where
// an open is accepted. The reference to the controller must stay declared after the rig it is
// taken from. The recorder is destroyed before the rig, so it has to be taken off the controller
// in TearDown.
class ProjectOpenTest : public testing::Test
{
protected:
    void SetUp() override
    {
        controller.addGlobalObserver(&global);
        controller.setMode(1);
    }
    void TearDown() override
    {
        // Going back to mode 1 also ends communication that an open has started, while the
        // observer is still registered.
        controller.setMode(1);
        controller.removeGlobalObserver(&global);
    }

    TemporaryFolder folder;
    Rig rig;
    QZCController& controller = *rig.controller;
    GlobalRecorder global;
};

TEST_F(ProjectOpenTest, OpensSwitchesToItsModeAndShowsTheHomePage)
{
    const auto path = ProjectFiles::writeKioskFile(folder, "three.kqzc", *ProjectFixture::threeControllers()->Config);
    ASSERT_TRUE(controller.openProjectFile("2222", 2, path.string(), 10));
    // Nothing here sets a mode after SetUp, so the open itself has to move the controller from 1
    // to 3.
    EXPECT_EQ(controller.getMode(), 3);
    EXPECT_EQ(controller.getProjectPath(), path.string());
    EXPECT_EQ(controller.getOpenType(), 2);
    EXPECT_EQ(controller.getCurrentPanelAndPage(), std::make_pair(3, 10)) << "the first controller's home page";
    // The order is the stored controller order and not a sorted one, which is why controller 3
    // counts as the first.
    EXPECT_EQ(controller.getPanelIds(), (std::vector<int>{3, 1, 7}));
    EXPECT_FALSE(controller.isModified());
    EXPECT_TRUE(global.log.count("projectPathChanged 0"));
    EXPECT_TRUE(global.log.count("modeChanged 3"));
    EXPECT_FALSE(controller.isFileOperationInProgress());
}

// With a start gate an open hands its communication start to the gate
// instead of starting; the start handed on starts communication when run,
// unless communication was stopped, or the project closed and opened again,
// in between.
TEST_F(ProjectOpenTest, AGatedOpenCommunicatesOnlyWhenItsStillCurrentStartRuns)
{
    const auto path = ProjectFiles::writeKioskFile(folder, "gated.kqzc", *projectWithUnservableBindings()->Config);
    const struct
    {
        const char* name;
        // Runs after the open and before the handed start. A failed ASSERT inside one of these
        // functions leaves only that function, so the loop checks the number of starts again
        // before it indexes the list.
        std::function<void(QZCController&)> between;
        // Index 0 is the start from the loop's own open; index 1 exists only when the step in
        // between has opened the file again.
        std::size_t runStart; // which handed start runs
        bool communicates;
    } cases[] = {
        {"nothing between", [](QZCController&) {}, 0, true},
        {"stopped between", [](QZCController& c) { c.stopCommunication(); }, 0, false},
        {"closed and opened again, the first start runs",
         [&](QZCController& c) {
             c.setMode(1);
             ASSERT_TRUE(c.openProjectFile("2222", 2, path.string(), 10));
         },
         0, false},
        {"closed and opened again, the second start runs",
         [&](QZCController& c) {
             c.setMode(1);
             ASSERT_TRUE(c.openProjectFile("2222", 2, path.string(), 10));
         },
         1, true},
    };
    for (const auto& c : cases) {
        std::vector<std::function<void()>> handed;
        // The gate only collects the starts, so the test decides when one runs. It holds a
        // reference to this round's list and therefore must not outlive the round.
        controller.setCommunicationStartGate([&handed](std::function<void()> start) { handed.push_back(start); });
        ASSERT_TRUE(controller.openProjectFile("2222", 2, path.string(), 10)) << c.name;
        ASSERT_EQ(handed.size(), 1u) << c.name;
        EXPECT_FALSE(controller.isCommunicating()) << c.name << ": not before the start runs";
        c.between(controller);
        ASSERT_GT(handed.size(), c.runStart) << c.name;
        // In the third case two starts have been handed over and the older one runs. The project
        // is open at that moment, yet nothing may start, because that start belongs to the open
        // that was closed.
        handed[c.runStart]();
        EXPECT_EQ(controller.isCommunicating(), c.communicates) << c.name;
        // Removes the gate before its list goes out of scope, and leaves the controller without a
        // gate for the open after the loop.
        controller.setCommunicationStartGate(nullptr);
        // The next round can open only from mode 1, and leaving the project this way must also
        // stop communication.
        controller.setMode(1);
        EXPECT_FALSE(controller.isCommunicating()) << c.name;
    }
    // Without a gate an open starts communication itself.
    ASSERT_TRUE(controller.openProjectFile("2222", 2, path.string(), 10));
    EXPECT_TRUE(controller.isCommunicating());
}

// Each failure reports exactly one code and leaves the open project, its
// path and its level as they were.
struct OpenFailure
{
    const char* name;
    // Called inside the test and not when the table is built, because the temporary folder belongs
    // to the fixture and does not exist before then.
    std::function<std::string(TemporaryFolder&)> makeFile;
    const char* code;
    int level;
    // The number the observer receives behind "error ", so 202 is logged as "error 202".
    int expected;
};

// Lets GoogleTest name the row when it prints the parameter, since the function in it has no
// readable form.
std::ostream& operator<<(std::ostream& out, const OpenFailure& row)
{
    return out << row.name;
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in that base a second time.
class OpenFailureTest : public ProjectOpenTest, public testing::WithParamInterface<OpenFailure>
{
};

// Has the signature of OpenFailure::makeFile, so rows whose file is fine and whose code or level
// is wrong can name it directly.
std::string goodFile(TemporaryFolder& folder)
{
    return ProjectFiles::writeKioskFile(folder, "good.kqzc", *ProjectFixture::threeControllers()->Config).string();
}

// The kiosk file with `from` replaced by `to` (same length, so the header
// stays valid).
std::string damagedFile(TemporaryFolder& folder, const std::string& from, const std::string& to)
{
    // The search runs over the stored bytes, so it finds only text from sections that are not
    // scrambled, such as images and devices. Only the first match is replaced. If nothing matches,
    // the expectation fails and the file is written undamaged.
    std::string bytes = ProjectFiles::kioskFileBytes(*ProjectFixture::threeControllers()->Config);
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return folder.writeFile("damaged.kqzc", bytes).string();
}

TEST_P(OpenFailureTest, ReportsOneCodeAndKeepsTheOpenProject)
{
    const std::string before = goodFile(folder);
    ASSERT_TRUE(controller.openProjectFile("1111", 1, before, 10));
    controller.setMode(1); // the project stays current until another open commits
    const std::string path = GetParam().makeFile(folder);
    // Drops the events of the successful open and the mode change, so the log below holds only
    // what the failing open causes.
    global.log.clear();
    EXPECT_FALSE(controller.openProjectFile(GetParam().code, GetParam().level, path, 10));
    // Comparing the whole log also proves that no path or mode change was announced along with the
    // error.
    EXPECT_EQ(global.log.calls(), std::vector<std::string>{"error " + std::to_string(GetParam().expected)});
    EXPECT_EQ(controller.getProjectPath(), before);
    EXPECT_EQ(controller.getOpenType(), 1);
    EXPECT_EQ(controller.getPanelIds(), (std::vector<int>{3, 1, 7}));
}

// A wrong code gives error 0 at level 1 and error 1 at level 2, while a level that does not exist
// gives 205. The two damaged rows keep the header and the table readable, so the open gets as far
// as the section content and reports 222 for images and 223 for devices. The row names become part
// of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, OpenFailureTest,
    testing::Values(
        OpenFailure{"Missing", [](TemporaryFolder& f) { return (f.path() / "none.kqzc").string(); }, "1111", 1, 202},
        OpenFailure{"BadHeader", [](TemporaryFolder& f) { return f.writeFile("bad.kqzc", "not a container at all").string(); },
                    "1111", 1, 203},
        OpenFailure{"EditorFile",
                    [](TemporaryFolder& f) {
                        auto root = ProjectFixture::threeControllers();
                        // The container itself is well formed; only the application recorded in it
                        // makes the kiosk turn the file down.
                        root->Config->Application = QZCController::kEditorApplication;
                        return ProjectFiles::writeKioskFile(f, "editor.qzcpj", *root->Config).string();
                    },
                    "1111", 1, 204},
        OpenFailure{"WrongAdministratorCode", goodFile, "2222", 1, 0},
        OpenFailure{"PowerUserWithAdministratorCode", goodFile, "1111", 2, 1},
        OpenFailure{"UnknownLevel", goodFile, "1111", 3, 205},
        OpenFailure{"DamagedImages", [](TemporaryFolder& f) { return damagedFile(f, "<Data>AQID</Data>", "<Data>!!!!</Data>"); },
                    "1111", 1, 222},
        OpenFailure{"DamagedDevices", [](TemporaryFolder& f) { return damagedFile(f, "DevId=\"2130706434\"", "DevId=\"x130706434\""); },
                    "1111", 1, 223}),
    [](const testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

TEST_F(ProjectOpenTest, WrongCodesAtTheOpenPromptBackOffLikeEveryOtherCode)
{
    const std::string path = goodFile(folder);
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    // The clock reads the local variable by reference, so assigning to now moves the guard's time
    // without waiting.
    controller.unlockGuard().setClock([&now] { return now; });
    // 2222 is a valid code in this file, but for level 2, so at level 1 it counts as a failure.
    for (int wrong = 0; wrong < UnlockGuard::kFailuresBeforeLockout; ++wrong)
        EXPECT_FALSE(controller.openProjectFile("2222", 1, path, 10));
    EXPECT_EQ(controller.unlockGuard().waitLeft(), std::chrono::seconds(30));
    // 30 s less 29.001 s leaves 0.999 s. The wait must be rounded up to 1 s, because 0 would say
    // that a code is accepted again while it is still refused.
    now = start + std::chrono::milliseconds(29001);
    global.log.clear();
    EXPECT_FALSE(controller.openProjectFile("1111", 1, path, 10)) << "the right code while refused";
    EXPECT_EQ(global.log.calls(), std::vector<std::string>{"error 0"});
    // The refused attempt has not lengthened the wait either.
    EXPECT_EQ(controller.unlockGuard().waitLeft(), std::chrono::seconds(1));
    // The limit itself is already free: exactly 30 s after the failures the right code opens the
    // file.
    now = start + std::chrono::seconds(30);
    EXPECT_EQ(controller.unlockGuard().waitLeft(), std::chrono::seconds(0));
    EXPECT_TRUE(controller.openProjectFile("1111", 1, path, 10));
}

TEST_F(ProjectOpenTest, OpenWhileShownInAWindowIsRefused)
{
    const std::string path = goodFile(folder);
    ASSERT_TRUE(controller.openProjectFile("1111", 1, path, 10));
    ASSERT_EQ(controller.getMode(), 3);
    // Forgets the events of the first open, so the 201 can only come from the second one, made
    // while the controller is still in mode 3.
    global.log.clear();
    EXPECT_FALSE(controller.openProjectFile("1111", 1, path, 10));
    EXPECT_EQ(global.log.calls(), std::vector<std::string>{"error 201"});
    EXPECT_EQ(controller.getProjectPath(), path);
}

TEST_F(ProjectOpenTest, RepairsOnlyWhileOpenAndSavesEveryBindingAsRead)
{
    // The specification must be loaded before the open, because the repair decides by it which
    // bindings can be served.
    controller.setDeviceSpec(loadSpec());
    auto original = projectWithUnservableBindings();
    const std::vector<Binding> asWritten = bindingsOf(*original->Config);
    ASSERT_EQ(asWritten.size(), 4u);
    const auto path = ProjectFiles::writeKioskFile(folder, "bindings.kqzc", *original->Config);
    // Taken before the controller touches the file, since the save further down writes to the same
    // path. The raw bytes would not do for the comparison, as they change with each scrambling.
    const auto originalSections = ProjectFiles::plainSectionsOfFile(path);

    ASSERT_TRUE(controller.openProjectFile("1111", 1, path.string(), 10));
    // The first binding is the level of the known mixer on page 1. The other three lose their
    // assignment in the open project only.
    EXPECT_EQ(bindingsOf(*controller.getProjectConfig()), std::vector<Binding>{asWritten.front()})
        << "while open, only the binding this computer can serve is left";

    ASSERT_TRUE(controller.saveControllerFile(1, path.string(), 10));
    // The comparison includes the table, so a changed section size or position would show up too.
    EXPECT_EQ(ProjectFiles::plainSectionsOfFile(path), originalSections) << "the file is written back unchanged";
    EXPECT_EQ(bindingsOf(*ProjectFiles::readKioskFile(path)->Config), asWritten);
    EXPECT_EQ(bindingsOf(*controller.getProjectConfig()).size(), 1u) << "the repair still applies after the save";

    // The second round starts from the file that was just saved, with the project closed in
    // between, so bindings kept only in memory cannot hide a loss.
    controller.setMode(1);
    controller.closeProject();
    ASSERT_TRUE(controller.openProjectFile("1111", 1, path.string(), 10));
    ASSERT_TRUE(controller.saveControllerFile(1, path.string(), 10));
    EXPECT_EQ(bindingsOf(*ProjectFiles::readKioskFile(path)->Config), asWritten) << "a second round loses nothing";
}

TEST_F(ProjectOpenTest, SavingAMultiControllerFileKeepsEveryControllerAndPage)
{
    const auto written = ProjectFixture::threeControllers();
    const auto path = ProjectFiles::writeKioskFile(folder, "three.kqzc", *written->Config);
    const auto originalSections = ProjectFiles::plainSectionsOfFile(path);
    ASSERT_TRUE(controller.openProjectFile("1111", 1, path.string(), 10));
    // Marks the project first; otherwise the unmodified state after the save would prove nothing.
    controller.setModified();
    ASSERT_TRUE(controller.saveControllerFile(3, path.string(), 10));
    EXPECT_FALSE(controller.isModified());
    EXPECT_EQ(ProjectFiles::plainSectionsOfFile(path), originalSections);
    const auto reread = ProjectFiles::readKioskFile(path);
    // Neither the controller order nor the page orders may be rebuilt by the save. The order 3, 1,
    // 7 would show sorting by id.
    EXPECT_EQ(reread->Config->Controllers->ControllerOrder, (std::vector<std::int32_t>{3, 1, 7}));
    EXPECT_EQ(reread->Config->Controllers->findPanelInfo(3)->Pages->PageOrder, (std::vector<std::int32_t>{10, 11}));
    EXPECT_EQ(reread->Config->Controllers->findPanelInfo(7)->Pages->PageOrder, (std::vector<std::int32_t>{20}));
    EXPECT_EQ(bindingsOf(*reread->Config), bindingsOf(*written->Config));
}

TEST_F(ProjectOpenTest, EverySaveFailureReachesTheObserversWithACode)
{
    const std::string path = goodFile(folder);
    // No project has been opened yet, so there is nothing to save even though the path is good.
    EXPECT_FALSE(controller.saveControllerFile(3, path, 10));
    ASSERT_TRUE(controller.openProjectFile("1111", 1, path, 10));
    controller.setModified();
    // The parent folders do not exist, so the save fails before a file is made, and the project
    // must stay marked as modified.
    const std::string unwritable = (folder.path() / "no" / "such" / "folder.kqzc").string();
    EXPECT_FALSE(controller.saveControllerFile(3, unwritable, 10));
    EXPECT_TRUE(controller.isModified());
    EXPECT_FALSE(controller.saveProjectAs((folder.path() / "project.qzcpj").string(), 10));
    // The log is not cleared between the three saves, so each code is counted over the whole test.
    // Failed saves arrive as "fileFailed", failed opens as "error".
    EXPECT_EQ(global.log.count("fileFailed 201"), 1u) << "no save before a file is open";
    EXPECT_EQ(global.log.count("fileFailed 203"), 1u) << "the temporary file cannot be made";
    EXPECT_EQ(global.log.count("fileFailed 102"), 1u) << "the kiosk writes no project files";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "project.qzcpj"));
}

TEST_F(ProjectOpenTest, OpenFromMemoryGivesItsRealResult)
{
    const std::string bytes = ProjectFiles::kioskFileBytes(*projectWithUnservableBindings()->Config);
    // The size is passed explicitly because the container is binary and may hold zero bytes, at
    // which a plain C string would end.
    const QByteArray data(bytes.data(), static_cast<int>(bytes.size()));
    const auto* raw = reinterpret_cast<const unsigned char*>(data.constData());

    // Ten bytes do not even cover the 16 bytes in front of the sections.
    EXPECT_FALSE(controller.openProjectFromData(raw, 10)) << "a cut-off image";
    EXPECT_FALSE(controller.isExitAfterClose()) << "a failed open does not end the program later";
    ASSERT_TRUE(controller.openProjectFromData(raw, bytes.size()));
    EXPECT_TRUE(controller.isExitAfterClose());
    EXPECT_EQ(controller.getMode(), 3);
    // No code and no level are passed for an image in memory; the project opens at level 1.
    EXPECT_EQ(controller.getOpenType(), 1);
    EXPECT_EQ(controller.getCurrentPanelAndPage(), std::make_pair(1, 2));
    global.log.clear();
    // The controller is in mode 3 by now. Unlike openProjectFile, which reports 201 in this state,
    // this call refuses without an event.
    EXPECT_FALSE(controller.openProjectFromData(raw, bytes.size())) << "only in mode 1";
    EXPECT_TRUE(global.log.calls().empty());
    // Cleared before TearDown takes the controller back to mode 1, so the request to exit does not
    // reach into the teardown.
    controller.setExitAfterClose(false);
}

TEST_F(ProjectOpenTest, CheckAnswersTheVersionOrReportsTheCode)
{
    auto root = ProjectFixture::threeControllers();
    root->Config->FileFormatVersion = 9;
    const auto path = ProjectFiles::writeKioskFile(folder, "nine.kqzc", *root->Config);
    // The answer is the version written in the file, not the one an open would raise it to. A
    // failed check answers 0.
    EXPECT_EQ(controller.checkProjectFile(path.string()), 9);
    const std::string garbage = folder.writeFile("x", "garbage").string();
    global.log.clear();
    // The basic check and the controller file check report the same damage 100 apart, 117 and 217,
    // so the code also tells which check was asked.
    EXPECT_EQ(controller.checkProjectFileBasic(garbage), 0);
    EXPECT_EQ(global.log.calls(), std::vector<std::string>{"error 117"});
    global.log.clear();
    EXPECT_EQ(controller.checkProjectFile(garbage), 0);
    EXPECT_EQ(global.log.calls(), std::vector<std::string>{"error 217"}) << "a controller file's code";
}

// ---- The upgrade chain on files crafted at older versions ----------------------

struct VersionCase
{
    // The version stored in the file before the open.
    int written;
    // The version the open project carries afterwards.
    int opened;
};

class UpgradeChainTest : public ProjectOpenTest, public testing::WithParamInterface<VersionCase>
{
};

TEST_P(UpgradeChainTest, OlderFilesComeOutAsTheChainSays)
{
    auto root = ProjectFixture::threeControllers();
    root->Config->FileFormatVersion = GetParam().written;
    const auto path = ProjectFiles::writeKioskFile(folder, "old.kqzc", *root->Config);
    ASSERT_TRUE(controller.openProjectFile("1111", 1, path.string(), 10));
    EXPECT_EQ(controller.getProjectConfig()->FileFormatVersion, GetParam().opened);
}

// Versions 1 to 7 are raised to 10, but 8 and 9 stay as they are, so an open project is not bound
// to be at 10. Versions 0 and 11, outside the chain at either end, open unchanged too.
INSTANTIATE_TEST_SUITE_P(Versions, UpgradeChainTest,
                         testing::Values(VersionCase{1, 10}, VersionCase{2, 10}, VersionCase{3, 10},
                                         VersionCase{4, 10}, VersionCase{5, 10}, VersionCase{6, 10},
                                         VersionCase{7, 10}, VersionCase{8, 8}, VersionCase{9, 9},
                                         VersionCase{10, 10}, VersionCase{0, 0}, VersionCase{11, 11}));

// A version-5 file of the first matrix processors: bare SDP unit ids get
// their model index, the old channel order of parameter keys is turned
// round, component labels go except on the component-addressed processor,
// and the later filter-slope texts are renamed.
TEST_F(ProjectOpenTest, VersionFiveStepsRewriteIdsKeysAndTexts)
{
    // The model index goes in front of the two hex digits of the unit id: QRV3 has index 1, so
    // 0x12 becomes 0x112, and QJW7-D has index 3, so 0x34 becomes 0x334.
    auto root = loopbackProject({{0x12u, "QRV3"}, {0x34u, "QJW7-D"}});
    ProjectConfig& config = *root->Config;
    config.FileFormatVersion = 5;
    config.Global->AdminCode = "1111";
    PanelInfo& panel = ProjectFixture::addController(config, 1, "Main");
    auto page = ProjectFixture::page(1, "Page");
    // The last two parts of the key change places, so "5,-1,2" becomes "5,2,-1". The dial's key
    // "7,-1,-1" reads the same after the exchange.
    auto slider = boundSlider(0x12u, "5,-1,2", "");
    slider->Parameter->slot(0).ComponentLabel = "Label";
    page->Widgets->append(std::move(slider));
    auto dial = std::make_unique<WidgetInfo>(WIDGETTYPE_DIAL);
    dial->Parameter->slot(0).DeviceId = 0x34u;
    dial->Parameter->slot(0).ParameterId = "7,-1,-1";
    dial->Parameter->slot(0).ComponentLabel = "Kept";
    // The text is there twice so that a step replacing only the first occurrence would fail.
    dial->design<DialWidgetInfo>()->BaseValue = "32dB/Oct 32dB/Oct";
    page->Widgets->append(std::move(dial));
    ProjectFixture::addPage(panel, std::move(page));
    config.Controllers->ControllerOrder = {1};
    const auto path = ProjectFiles::writeKioskFile(folder, "five.kqzc", config);

    ASSERT_TRUE(controller.openProjectFile("1111", 1, path.string(), 10));
    const ProjectConfig& opened = *controller.getProjectConfig();
    EXPECT_EQ(opened.FileFormatVersion, 10);
    // The new ids must reach the device order as well as the widget slots, or the slots would
    // point at devices the project does not list.
    EXPECT_EQ(opened.Devices->DeviceOrder, (std::vector<std::uint32_t>{0x112u, 0x334u}));
    const auto& widgets = opened.Controllers->findPanelInfo(1)->Pages->findPageInfo(1)->Widgets->widgets;
    const WidgetParamInfoPerParam& sliderSlot = widgets[0]->Parameter->slot(0);
    EXPECT_EQ(sliderSlot.DeviceId, 0x112u);
    EXPECT_EQ(sliderSlot.ParameterId, "5,2,-1");
    EXPECT_EQ(sliderSlot.ComponentLabel, "");
    const WidgetParamInfoPerParam& dialSlot = widgets[1]->Parameter->slot(0);
    EXPECT_EQ(dialSlot.DeviceId, 0x334u);
    EXPECT_EQ(dialSlot.ParameterId, "7,-1,-1");
    EXPECT_EQ(dialSlot.ComponentLabel, "Kept");
    EXPECT_EQ(widgets[1]->design<DialWidgetInfo>()->BaseValue, "36dB/Oct 36dB/Oct");
}

// Written by the editor at version 6: the device order still holds a bare
// unit id; the kiosk repairs it and goes on to 10.
TEST_F(ProjectOpenTest, VersionSixRepairsTheDeviceOrderAndGoesOn)
{
    auto root = loopbackProject({{0x312u, "QJW7-D"}});
    ProjectConfig& config = *root->Config;
    config.FileFormatVersion = 6;
    config.Global->AdminCode = "1111";
    // Overwrites the order with the unit id alone, while the device itself is already stored as
    // 0x312.
    config.Devices->DeviceOrder = {0x12u};
    PanelInfo& panel = ProjectFixture::addController(config, 1, "Main");
    auto page = ProjectFixture::page(1, "Page");
    auto button = ProjectFixture::button("Filter", 0x312u, -1);
    // The slope texts are renamed in button values as well as in the dial's base value, and files
    // that start at version 6 still pass through that step.
    button->design<OnOffButtonWidgetInfo>()->OnValue[0] = "32dB/Oct";
    page->Widgets->append(std::move(button));
    ProjectFixture::addPage(panel, std::move(page));
    config.Controllers->ControllerOrder = {1};
    const auto path = ProjectFiles::writeKioskFile(folder, "six.kqzc", config);

    ASSERT_TRUE(controller.openProjectFile("1111", 1, path.string(), 10));
    const ProjectConfig& opened = *controller.getProjectConfig();
    EXPECT_EQ(opened.FileFormatVersion, 10);
    EXPECT_EQ(opened.Devices->DeviceOrder, (std::vector<std::uint32_t>{0x312u}));
    const auto& widget = opened.Controllers->findPanelInfo(1)->Pages->findPageInfo(1)->Widgets->widgets[0];
    EXPECT_EQ(widget->design<OnOffButtonWidgetInfo>()->OnValue[0], "36dB/Oct");
}

} // namespace
