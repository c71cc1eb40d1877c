/*
 * Tests the import of controllers from another project file through DialogSelectController, run
 * against a facade that already has a project open. The fixture assembles a small source project,
 * writes it to a temporary folder and opens a target project; open() then loads the file into a
 * dialog and selects controllers, after which a test edits the device rows and calls clickedOk().
 * Three sets of data are compared: the open project, which an accepted import extends, the loaded
 * project, which must keep its ids, and the addresses typed in the rows, which link the two. The
 * refusals and the limits test approach the same bounds from either side.
 */
#include "Model/Container/ProjectFileWriter.h"
#include "Model/Container/SectionErrorCode.h"
#include "View/Dialogs/DialogSelectController.h"
#include "View/Dialogs/DialogSelectControllerTreeItems.h"
#include "View/Utility/Text/StringConversions.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Support/DialogLooks.h"
#include "tests/Support/TemporaryFolder.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

// An address is packed with its first octet in the highest byte: 0x0A, 0x00, 0x00, 0x14 reads
// 10.0.0.20. The tests type the dotted form and compare with these numbers, so both must change
// together.
constexpr std::uint32_t stageIp = 0x0A000014;  // 10.0.0.20, a DZR-8
constexpr std::uint32_t spareIp = 0x0A000015;  // 10.0.0.21, a DZR-8
constexpr std::uint32_t otherIp = 0x0A00001E;  // 10.0.0.30, a model without a specification

std::unique_ptr<WidgetInfo> bound(const std::string& name, std::uint32_t deviceId, int imageId = -1)
{
    return ProjectFixture::button(name, deviceId, imageId);
}

// The project file to import from: "Stage" (3) uses the mixer, the two
// DZR-8 and image 4; "Hall" (5) uses the mixer and a device without
// specification; "Empty" (6) uses nothing.
std::unique_ptr<ProjectRoot> sourceProject(std::uint32_t mixer)
{
    auto root = std::make_unique<ProjectRoot>();
    ProjectConfig& config = *root->Config;
    config.FileFormatVersion = 10;
    config.Application = QZCController::kEditorApplication;
    // open() passes this same code to loadProject(), so the two have to agree.
    config.Global->AdminCode = "1111";
    ProjectFixture::addDevice(config, mixer, "DZM-16");
    ProjectFixture::addDevice(config, stageIp, "DZR-8");
    ProjectFixture::addDevice(config, spareIp, "DZR-8");
    ProjectFixture::addDevice(config, otherIp, "XYZ-1");
    // Image 4 is bound to the "Mute" button below, image 8 to no widget, which lets the import
    // test see that an unused image stays behind.
    addPicture(config, 4);
    addPicture(config, 8);
    PanelInfo& stage = ProjectFixture::addController(config, 3, "Stage");
    auto page = ProjectFixture::page(30, "Main");
    page->Widgets->append(bound("Mute", mixer, 4));
    page->Widgets->append(bound("Left", stageIp));
    page->Widgets->append(bound("Right", spareIp));
    // The page is moved into the controller here, so its widgets have to be appended before this
    // call.
    ProjectFixture::addPage(stage, std::move(page));
    PanelInfo& hall = ProjectFixture::addController(config, 5, "Hall");
    auto hallPage = ProjectFixture::page(50, "Hall");
    hallPage->Widgets->append(bound("Mixer", mixer));
    hallPage->Widgets->append(bound("Other", otherIp));
    ProjectFixture::addPage(hall, std::move(hallPage));
    ProjectFixture::addController(config, 6, "Empty");
    // The order fixes the rows the tests select by: row 0 is controller 3, row 1 is controller 5,
    // row 2 is controller 6.
    config.Controllers->ControllerOrder = {3, 5, 6};
    return root;
}

// A struct, so its members are public: the free helpers and the lambdas of the refusal cases reach
// rig, row() and setAddress() from outside the class.
struct SelectionFixture : ::testing::Test
{
    SelectionFixture()
        : rig(QZCController::kKioskApplication, true)
    {
        rig.controller().setMode(ControllerMode::NoFile);
        // The mixer's id comes from the facade for unit ID "2" rather than from a constant, and
        // must be known before sourceProject() is called with it below.
        mixer = rig.facade->checkAddressText("DZM-16", "2", 0);
        auto target = ProjectFixture::threeControllers();
        target->Config->Images = makeOwned<ImagesInfo>();
        // The target holds images 1 to 3. The image count after an import and the case without
        // free image ids both build on these three.
        for (int id : {1, 2, 3})
            addPicture(*target->Config, id);
        rig.open(std::move(target));
        ProjectFile::Bytes bytes;
        int code = 0;
        // The source goes through the real file format, so the dialog reads it as it would a
        // user's file. EXPECT is used because googletest's ASSERT macros return from the function,
        // which a constructor does not allow.
        EXPECT_TRUE(ProjectFile::assembleProjectFile(ProjectFile::ProjectFileCaller, *sourceProject(mixer)->Config,
                                                     bytes, code))
            << code;
        path = folder.writeFile("source.qzcpj", std::string(bytes.begin(), bytes.end()));
    }

    // Loads and builds the dialog; the controllers at the given rows are
    // selected.
    void open(DialogSelectController& dialog, const std::vector<int>& rows = {0})
    {
        // A failed ASSERT leaves this helper but not the test that called it, so later failures in
        // a test may only follow from one reported here.
        ASSERT_TRUE(dialog.loadProject("1111", 1, path.string()));
        ASSERT_EQ(dialog.setUp(nullptr), 0u);
        QItemSelectionModel* selection = dialog.controllersView()->selectionModel();
        // Drops whatever setUp() may have selected. Each select() below adds a row to the
        // selection, and an empty list of rows leaves nothing selected.
        selection->clearSelection();
        for (int row : rows)
            selection->select(dialog.controllersView()->model()->index(row, 0), QItemSelectionModel::Select);
    }

    DialogSelectControllerTreeItems& row(DialogSelectController& dialog, std::size_t index)
    {
        return *dialog.rows().at(index);
    }

    static void setAddress(DialogSelectControllerTreeItems& item, const QString& address)
    {
        // value() yields an empty string for a part that is not there, so a null QString empties
        // the four editors; the "EmptyOctets" case relies on that.
        const QStringList parts = address.split(QLatin1Char('.'));
        for (int i = 0; i < 4; ++i)
            item.octetEdit(i)->setText(parts.value(i));
    }

    // The controller imported last whose title starts with the text (an
    // imported title already in use gets a number).
    const PanelInfo* imported(const std::string& title)
    {
        // Searches from the back, where the newest controllers stand, because the target may hold
        // an older one with the same beginning. The pointer belongs to the open project; it is
        // null when no title matches.
        const auto& panels = rig.controller().project()->Config->Controllers->panels;
        for (auto at = panels.rbegin(); at != panels.rend(); ++at) {
            // rfind() with position 0 can match only at the start, which makes it a prefix test:
            // "Stage" also finds a title with a number after it.
            if ((*at)->Title.rfind(title, 0) == 0)
                return at->get();
        }
        return nullptr;
    }

    // Reads slot 0 of the widgets on the first page, in the order they were appended. The panel
    // needs at least one page, since front() on an empty list is undefined.
    std::vector<std::uint32_t> slotDevices(const PanelInfo& panel) const
    {
        std::vector<std::uint32_t> ids;
        for (const auto& widget : panel.Pages->pages.front()->Widgets->widgets)
            ids.push_back(widget->Parameter->slot(0).DeviceId);
        return ids;
    }

    // Members are built in the order declared: link needs the facade of rig, so rig comes first
    // and is also destroyed after it.
    FacadeRig rig;
    FacadeLink link {*rig.facade};
    TemporaryFolder folder {"controller_import"};
    std::filesystem::path path;
    std::uint32_t mixer = 0;
};

TEST_F(SelectionFixture, RowsListEachDeviceOfTheChosenControllersOnce)
{
    DialogSelectController dialog(nullptr, *rig.facade);
    open(dialog, {0, 1});
    ASSERT_EQ(dialog.rows().size(), 4u);
    EXPECT_EQ(dialog.selectedControllerIds(), (std::vector<int>{3, 5}));

    DialogSelectControllerTreeItems& unit = row(dialog, 0);
    EXPECT_EQ(unit.modelText(), QStringLiteral("DZM-16"));
    EXPECT_EQ(unit.matchBox()->count(), 2);
    EXPECT_EQ(unit.matchBox()->currentIndex(), 0);
    EXPECT_EQ(unit.unitIdBox()->count(), 15) << "the model's automatic range 01..0F";
    EXPECT_EQ(unit.unitIdBox()->currentText(), QStringLiteral("2"));
    EXPECT_EQ(unit.deviceIdentifier(), mixer);

    DialogSelectControllerTreeItems& address = row(dialog, 1);
    EXPECT_EQ(address.matchBox()->currentIndex(), 1) << "an IP-address id switches to Manual IP";
    EXPECT_EQ(address.deviceIdentifier(), stageIp);
    EXPECT_EQ(address.statusLabel()->text(), QStringLiteral("New"));
    // Typing the octets is enough to bring the status up to date; nothing else is called between
    // the edit and the check.
    setAddress(address, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(address.statusLabel()->text(), QStringLiteral("Registered")) << "the open project has that device";

    DialogSelectControllerTreeItems& manual = row(dialog, 3);
    // Without a specification there is no automatic range to offer, so manual entry is the one
    // choice left and no unit ID box is created.
    EXPECT_FALSE(manual.hasAutomaticEntry());
    EXPECT_EQ(manual.matchBox()->count(), 1);
    EXPECT_EQ(manual.unitIdBox(), nullptr);
    EXPECT_EQ(manual.deviceIdentifier(), otherIp);
}

// Two devices exchange their identifiers: each widget follows its own
// device, and the loaded project keeps the ids it was read with.
// The dialog as it shows, with the rows of two controllers and with those
// of one: its title, and every column of the device list whole (the
// address editors included), nothing behind a horizontal scroll bar.
TEST_F(SelectionFixture, ShowsATitleAndEveryColumnOfTheDevicesWhole)
{
    DialogSelectController dialog(nullptr, *rig.facade);
    open(dialog, {0, 1});
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    DialogLooks::expectTitled(dialog);
    DialogLooks::expectRoomForChildren(dialog);
    // Taking Hall out of the selection leaves Stage's three devices, so the list is laid out anew
    // while the dialog is showing.
    dialog.controllersView()->selectionModel()->select(dialog.controllersView()->model()->index(1, 0),
                                                       QItemSelectionModel::Deselect);
    // Lets pending layout and resize events run, so that the second check measures the new layout
    // and not the one before it.
    QCoreApplication::processEvents();
    SCOPED_TRACE("one controller");
    DialogLooks::expectRoomForChildren(dialog);
}

TEST_F(SelectionFixture, OkImportsWithTheIdentifiersExchanged)
{
    DialogSelectController dialog(nullptr, *rig.facade);
    open(dialog, {0});
    ASSERT_EQ(dialog.rows().size(), 3u);
    // Until the next line runs, two rows hold 10.0.0.21. That must do no harm: duplicates count
    // when OK is clicked, not while typing.
    setAddress(row(dialog, 1), QStringLiteral("10.0.0.21"));
    setAddress(row(dialog, 2), QStringLiteral("10.0.0.20"));
    EXPECT_TRUE(messagesDuring([&] { dialog.clickedOk(); }).empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    const PanelInfo* stage = imported("Stage");
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(slotDevices(*stage), (std::vector<std::uint32_t>{mixer, spareIp, stageIp}));
    EXPECT_TRUE(rig.facade->isDeviceInProject(stageIp));
    EXPECT_TRUE(rig.facade->isDeviceInProject(spareIp));
    EXPECT_EQ(rig.facade->getDeviceModelText(mixer), "DZM-16");
    // Three images of the target plus image 4 make four; image 8 would make it five.
    EXPECT_EQ(rig.facade->getImageIds().size(), 4u) << "the one image the controller shows came along";
    // The import must work on a copy: the "Left" button of the loaded controller still has its
    // first address.
    const auto& widgets = dialog.loadedController(3)->Pages->pages.front()->Widgets->widgets;
    EXPECT_EQ(widgets[1]->Parameter->slot(0).DeviceId, stageIp);
}

TEST_F(SelectionFixture, WithNothingSelectedOkImportsTheFirstController)
{
    DialogSelectController dialog(nullptr, *rig.facade);
    open(dialog, {});
    // With an empty selection this call falls back to the first controller, so the click on OK has
    // something to import.
    dialog.clickedController();
    EXPECT_EQ(dialog.selectedControllerIds(), std::vector<int>{3});
    dialog.clickedOk();
    // Three controllers were open and one was added.
    EXPECT_EQ(rig.facade->getPanelIds().size(), 4u);
    EXPECT_NE(imported("Stage")->Title, "Stage") << "the title in use gets a number";
}

// One way to make OK refuse: prepare spoils the open project, the loaded one or a row, and
// messageId names the text expected in return.
struct RefusalCase
{
    const char* name;
    std::function<void(SelectionFixture&, DialogSelectController&)> prepare;
    const char* messageId;
};

// googletest prints a failing parameter through this operator; without it the output would be the
// raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RefusalCase& c)
{
    return out << c.name;
}

class SelectionRefusals : public SelectionFixture, public ::testing::WithParamInterface<RefusalCase>
{
};

// Every refusal names its reason, keeps the dialog open and changes
// neither the open project nor the loaded one.
TEST_P(SelectionRefusals, LeaveEverythingAsItWas)
{
    DialogSelectController dialog(nullptr, *rig.facade);
    open(dialog, {0, 1});
    // Runs before the ids are noted, so that what the case itself adds to the open project counts
    // as the state to be kept.
    GetParam().prepare(*this, dialog);
    const std::vector<int> panels = rig.facade->getPanelIds();
    const std::vector<int> images = rig.facade->getImageIds();
    const auto messages = messagesDuring([&] { dialog.clickedOk(); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], Common::tr(QString::fromLatin1(GetParam().messageId)));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(rig.facade->getPanelIds(), panels);
    EXPECT_EQ(rig.facade->getImageIds(), images);
    // The source's devices must not be registered ahead of a refusal, or the open project would be
    // left half changed.
    EXPECT_FALSE(rig.facade->isDeviceInProject(stageIp));
    const auto& widgets = dialog.loadedController(3)->Pages->pages.front()->Widgets->widgets;
    EXPECT_EQ(widgets[1]->Parameter->slot(0).DeviceId, stageIp) << "the loaded project is as read";
}

// Extends the open project, not the file to import. Ids start at 100, clear of the small ids used
// in the source, and are entered in the order list too.
void addControllers(SelectionFixture& fixture, int count)
{
    ProjectConfig& config = *fixture.rig.controller().project()->Config;
    for (int i = 0; i < count; ++i) {
        ProjectFixture::addController(config, 100 + i, "Extra " + std::to_string(i));
        config.Controllers->ControllerOrder.push_back(100 + i);
    }
}

// Extends the controller as loaded in the dialog, so it has to run after open().
void addPages(DialogSelectController& dialog, int controllerId, int count)
{
    PanelInfo& panel = *dialog.loadedController(controllerId);
    for (int i = 0; i < count; ++i)
        ProjectFixture::addPage(panel, ProjectFixture::page(1000 + i, "Page " + std::to_string(i)));
}

// The totals lie one past each limit: 3 open + 16 extra + 2 selected controllers are 21, and
// Hall's own page + 50 are 51. The case names become part of the test names, so they must be
// unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectionRefusals,
    ::testing::Values(
        RefusalCase{"TwentyOneControllers", [](SelectionFixture& f, DialogSelectController&) { addControllers(f, 16); },
                    "ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGECONTROLLERSMAXCOUNTREACHED"},
        RefusalCase{"FiftyOnePages", [](SelectionFixture&, DialogSelectController& d) { addPages(d, 5, 50); },
                    "ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEPAGESMAXCOUNTREACHED"},
        RefusalCase{"TooManyWidgets",
                    [](SelectionFixture&, DialogSelectController& d) {
                        // Hall has two widgets of its own, so 29,999 more make 30,001.
                        WidgetsInfo& widgets = *d.loadedController(5)->Pages->pages.front()->Widgets;
                        for (int i = 0; i < 29999; ++i)
                            widgets.append(std::make_unique<WidgetInfo>(WIDGETTYPE_ONOFFBUTTON));
                    },
                    "ID_RESSTR_SUBWINDOWCONTROLLERS_MESSAGEWIDGETSMAXCOUNTREACHED"},
        RefusalCase{"EmptyOctets",
                    [](SelectionFixture& f, DialogSelectController& d) { f.setAddress(f.row(d, 1), QString()); },
                    "ID_RESSTR_SUBWINDOWDEVICES_MESSAGEINVALIDDEVICEIDENTIFIER"},
        RefusalCase{"OneIdForTwoModels",
                    [](SelectionFixture& f, DialogSelectController& d) {
                        // Row 3 is the XYZ-1, which here takes the address of a DZR-8.
                        f.setAddress(f.row(d, 3), QStringLiteral("10.0.0.20"));
                    },
                    "ID_RESSTR_SUBWINDOWDEVICES_MESSAGEDEVICEIDALREADYUSED"},
        RefusalCase{"OneIdForTwoDevicesOfAModel",
                    [](SelectionFixture& f, DialogSelectController& d) {
                        // Row 2 takes the address of row 1. The models agree this time, yet two
                        // source devices may not merge into one.
                        f.setAddress(f.row(d, 2), QStringLiteral("10.0.0.20"));
                    },
                    "ID_RESSTR_SUBWINDOWDEVICES_MESSAGEDEVICEIDALREADYUSED"},
        RefusalCase{"NoFreeImageIds",
                    [](SelectionFixture& f, DialogSelectController&) {
                        ProjectConfig& config = *f.rig.controller().project()->Config;
                        for (int id = 0; id < 1000; ++id) {
                            // Skips the ids the target already has. With 997 added, 0 to 999 are
                            // taken and Stage's image has nowhere to go.
                            if (id < 1 || id > 3)
                                ProjectFixture::addImage(config, id, {1});
                        }
                    },
                    "ID_RESSTR_DIALOGSELECTCONTROLLER_MESSAGEIMPORTFAILED"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limits themselves are allowed: 20 controllers, 50 pages, 30,000 widgets.
TEST_F(SelectionFixture, TheLimitsThemselvesAreAccepted)
{
    // 3 open + 15 extra + 2 selected make exactly 20 controllers.
    addControllers(*this, 15);
    DialogSelectController dialog(nullptr, *rig.facade);
    open(dialog, {0, 1});
    // Hall reaches 50 pages here and 30,000 widgets below, while Stage brings a page and three
    // widgets more. The import still passes, so these limits hold for each controller and not for
    // the sum.
    addPages(dialog, 5, 49);
    WidgetsInfo& widgets = *dialog.loadedController(5)->Pages->pages.front()->Widgets;
    for (int i = 0; i < 29998; ++i)
        widgets.append(std::make_unique<WidgetInfo>(WIDGETTYPE_ONOFFBUTTON));
    EXPECT_TRUE(messagesDuring([&] { dialog.clickedOk(); }).empty());
    EXPECT_EQ(rig.facade->getPanelIds().size(), 20u);
}

} // namespace
