/*
 * Drives the setup dialog through its controls and checks what reaches the project. The fixture
 * gives the rig three network cards and an open project, and a test adjusts these before it
 * constructs a dialog, because the dialog takes its starting state from them. The tests then set
 * widgets or call the dialog's handlers directly, end with OK or a rejection, and read the outcome
 * through the facade and a counter of change notices. OK writes the edits of several tabs
 * together, while a rejection must leave the project alone.
 */
#include "View/Dialogs/CSetup.h"
#include "View/Dialogs/DialogEditPassCode.h"
#include "View/Dialogs/QZIPAddressParts.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Controls/ClickableLabel.h"
#include "tests/Dialogs/DialogTestSupport.h"
#include "tests/Support/PicturesLanded.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace DialogTest;

// The facade reports the destination as a resource id and not as translated text, so the
// comparison needs the id. It belongs to the destination number 1 that setupProject stores.
const std::string otherPc = "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC";
const std::string thisPc = "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_THISPC";

// A card with `up` false is still listed by the dialog, but its item is not enabled.
Network::AdapterEntry adapter(const std::string& address, const std::string& mask, const std::string& mac,
                              const std::string& name, bool up = true)
{
    return {address, mask, mac, name, up};
}

// The project of the setup tests: its network setting names the loopback
// card; screen lock on after 300 s in a red tint with image 3 (shown by
// nothing else) filled to the screen; power-user and administrator codes;
// the monitoring service on another PC.
std::unique_ptr<ProjectRoot> setupProject()
{
    auto project = ProjectFixture::threeControllers();
    // The references config, global and lock point into the project's own objects, so all edits
    // are made here, before the project is handed to the caller.
    ProjectConfig& config = *project->Config;
    // A fresh image list makes the ids exactly 1, 2 and 3, which the tests compare against after
    // images are dropped or kept.
    config.Images = makeOwned<ImagesInfo>();
    for (int id : {1, 2, 3})
        addPicture(config, id);
    ProjectGlobal& global = *config.Global;
    // Address, MAC and subnet are parallel lists: entry 0 of each describes the same card.
    global.IPAddress = {"127.0.0.1"};
    global.MACAddress = {"00:00:00:00:00:00"};
    global.Subnet = {"255.0.0.0"};
    ScreenLockInfo& lock = *global.ScreenLock;
    lock.Enable = true;
    lock.ScreenLockTime = 300;
    *lock.Color = ColorInfo(200, 10, 10, 255);
    lock.Image->ImageId = 3;
    lock.Image->Enable = true;
    // The number is the index in the dialog's expansion mode box, which therefore opens at index
    // 1.
    lock.Image->ExpansionMode = 1;
    global.QZMonitoringServiceDestination = 1;
    global.QZMonitoringServiceIPAddress = "10.0.0.5";
    global.QZMonitoringServicePortNo = 50090;
    return project;
}

struct SetupFixture : ::testing::Test
{
    SetupFixture()
    {
        // The loopback card equals the project's stored address and MAC, so a dialog opens with it
        // selected. The second card is free to be added, and the third is down.
        rig.network->setAdapters({adapter("127.0.0.1", "255.0.0.0", "00:00:00:00:00:00", "lo"),
                                  adapter("10.1.2.3", "255.255.255.0", "52:54:00:12:34:56", "eth0"),
                                  adapter("192.168.5.7", "255.255.255.0", "52:54:00:ab:cd:ef", "eth1", false)});
        rig.open(setupProject());
        rig.controller().setMode(ControllerMode::NoFile);
        // Controller 7 becomes the current one, and the full-screen choice of the dialog applies
        // to it and not to controller 3.
        rig.facade->jumpToPage(7, 20);
    }

    // Pairs address and MAC by index. The result keeps the stored order and any repeated entry, so
    // comparing it with a full list also catches duplicates.
    std::vector<std::pair<std::string, std::string>> networkSettings() const
    {
        std::vector<std::pair<std::string, std::string>> settings;
        for (int i = 0; i < rig.facade->getNetworkAddressCount(); ++i)
            settings.emplace_back(rig.facade->getNetworkIPAddress(i), rig.facade->getNetworkMACAddress(i));
        return settings;
    }

    // The link and the counter take the rig's facade, so the rig has to be declared first: it is
    // then built before them and destroyed after them.
    FacadeRig rig;
    FacadeLink link {*rig.facade};
    GlobalCounter counter {*rig.facade};
};

// Shows the project's values in the dialog and cancels it while communication runs. The stored MAC
// is changed first, so a dialog that wrote this PC's card back on its own would be noticed.
TEST_F(SetupFixture, OpeningShowsTheProjectAndChangesNothing)
{
    // The stored card's address is this PC's but its MAC is another's: no
    // card matches, and communication runs all the same.
    rig.controller().project()->Config->Global->MACAddress = {"aa:bb:cc:dd:ee:ff"};
    rig.controller().setMode(ControllerMode::OperateWindow);
    rig.facade->retryConnection();
    // Taken before the dialog exists, so that a failure tells communication that never started
    // from communication the dialog stopped.
    const bool communicating = rig.controller().isCommunicating();
    {
        CSetup setup(nullptr, false, true, *rig.facade);
        EXPECT_TRUE(setup.selectedAddresses().isEmpty()) << "no card of this PC matches";
        EXPECT_TRUE(setup.lockEnabledBox()->isChecked());
        EXPECT_EQ(setup.timeoutSlider()->value(), 300);
        EXPECT_EQ(setup.timeoutLabel()->text(), QStringLiteral("300 sec"));
        EXPECT_EQ(setup.swatchColor(), QColor(200, 10, 10, 255));
        EXPECT_EQ(setup.screenLockImageId(), 3);
        // Decoded off the GUI thread: shown once it lands.
        EXPECT_TRUE(PicturesLanded::wait());
        EXPECT_FALSE(setup.imageThumbnail()->pixmap(Qt::ReturnByValue).isNull());
        EXPECT_EQ(setup.expansionModeBox()->currentIndex(), 1);
        EXPECT_TRUE(setup.otherPcButton()->isChecked());
        EXPECT_EQ(setup.addressEditor()->address(), QStringLiteral("10.0.0.5"));
        EXPECT_EQ(setup.portEdit()->text(), QStringLiteral("50090"));
        EXPECT_NE(setup.adminCodeButton(), nullptr) << "opened as administrator";
        setup.reject();
    }
    EXPECT_FALSE(rig.facade->isModified());
    EXPECT_TRUE(communicating);
    EXPECT_TRUE(rig.controller().isCommunicating()) << "opening and cancelling stops nothing";
    EXPECT_EQ(networkSettings(), (std::vector<std::pair<std::string, std::string>>{{"127.0.0.1", "aa:bb:cc:dd:ee:ff"}}));
    EXPECT_EQ(counter.setups, 0);
}

// Changes something on each of several tabs, presses OK once and checks both the new values and
// those that must stay, such as the port and the codes.
TEST_F(SetupFixture, OkAppliesExactlyTheChangesOfEveryTab)
{
    CSetup setup(nullptr, false, true, *rig.facade);
    ASSERT_EQ(setup.selectedAddresses(), QStringList{QStringLiteral("127.0.0.1")});
    ASSERT_FALSE(setup.cardItem(QStringLiteral("192.168.5.7"))->flags() & Qt::ItemIsEnabled) << "a card that is down";
    // This adds to the selection, since the loopback card stays selected. Two cards are therefore
    // stored afterwards.
    setup.cardItem(QStringLiteral("10.1.2.3"))->setSelected(true);
    setup.timeoutSlider()->setValue(60);
    // The chooser has to be set before the click handler runs, which asks it for the colour. The
    // image chooser below works the same way and answers with image 1.
    setup.setColorChooser([](const QColor&) { return QColor(1, 2, 3, 128); });
    setup.clickedScreenlockColorSelect();
    setup.setImageChooser([] { return Common::projectImageReference(1); });
    setup.clickedScreenlockImageSelect();
    setup.expansionModeBox()->setCurrentIndex(3);
    setup.fullScreenBox()->setChecked(true);
    setup.addressEditor()->setAddress(QStringLiteral("10.0.0.6"));
    // OK is pressed with the network tab in front, so the monitoring address edited on another tab
    // shows that OK does not stop at the visible tab.
    ASSERT_EQ(setup.tabs()->currentIndex(), CSetup::NetworkTab);
    setup.clickedOk();

    EXPECT_EQ(networkSettings(), (std::vector<std::pair<std::string, std::string>>{
                                     {"10.1.2.3", "52:54:00:12:34:56"}, {"127.0.0.1", "00:00:00:00:00:00"}}));
    EXPECT_EQ(setup.selectedSubnetMasks(), (QStringList{QStringLiteral("255.255.255.0"), QStringLiteral("255.0.0.0")}));
    EXPECT_TRUE(rig.facade->isScreenLockEnabled());
    EXPECT_EQ(rig.facade->getScreenLockTime(), 60);
    int red = 0, green = 0, blue = 0, alpha = 0;
    rig.facade->getScreenLockColor(red, green, blue, alpha);
    EXPECT_EQ(std::vector<int>({red, green, blue, alpha}), std::vector<int>({1, 2, 3, 128}));
    EXPECT_EQ(rig.facade->getScreenLockImageId(), 1);
    // Index 3 of the expansion mode box comes back as the id for the aspect-fit mode.
    EXPECT_EQ(rig.facade->getScreenLockImageText(), "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT");
    EXPECT_EQ(rig.facade->getImageIds(), (std::vector<int>{1, 2})) << "image 3 was shown by the screen lock only";
    EXPECT_TRUE(rig.facade->isFullScreenStyle(7)) << "the current controller's";
    EXPECT_FALSE(rig.facade->isFullScreenStyle(3));
    EXPECT_EQ(rig.facade->getMonitoringServiceDestinationText(), otherPc);
    EXPECT_EQ(rig.facade->getMonitoringServiceIPAddress(), "10.0.0.6");
    EXPECT_EQ(rig.facade->getMonitoringServicePortNo(), 50090);
    EXPECT_EQ(rig.facade->getProjectAdminCode(), "1111") << "codes change only through their dialogs";
    EXPECT_EQ(rig.facade->getScreenUnlockCode(), "9999");
    EXPECT_EQ(counter.networkChanges, 1) << "monitoring changed on another tab is applied too";
    EXPECT_EQ(counter.setups, 1);
    EXPECT_EQ(setup.result(), QDialog::Accepted);
}

// Runs the dialog several times on the same project, each time starting from what the previous OK
// stored.
TEST_F(SetupFixture, RepeatedOkNeverDuplicatesTheNetworkSettings)
{
    for (int round = 0; round < 3; ++round) {
        CSetup setup(nullptr, false, true, *rig.facade);
        // Round 0 selects the second card, round 1 deselects it and round 2 selects it again,
        // while the loopback card stays selected. Appending instead of replacing would leave more
        // than the two expected entries.
        setup.cardItem(QStringLiteral("10.1.2.3"))->setSelected(round != 1);
        setup.clickedOk();
    }
    EXPECT_EQ(networkSettings(), (std::vector<std::pair<std::string, std::string>>{
                                     {"10.1.2.3", "52:54:00:12:34:56"}, {"127.0.0.1", "00:00:00:00:00:00"}}));
    // This dialog finds both cards selected from the stored settings and confirms them untouched.
    CSetup unchanged(nullptr, true, false, *rig.facade);
    unchanged.clickedOk();
    EXPECT_EQ(unchanged.selectedAddresses().size(), 2);
    EXPECT_TRUE(unchanged.selectedSubnetMasks().isEmpty()) << "an unchanged selection reports no masks";
    EXPECT_EQ(counter.networkChanges, 0) << "nothing of the monitoring settings changed";
}

TEST_F(SetupFixture, DeselectingEveryCardClearsTheSettingsAndStopsCommunication)
{
    rig.controller().setMode(ControllerMode::OperateWindow);
    rig.facade->retryConnection();
    // Without this check the last expectation would also hold if communication had never started.
    ASSERT_TRUE(rig.controller().isCommunicating());
    CSetup setup(nullptr, true, true, *rig.facade);
    // The loopback card is the only one selected at opening, so this empties the selection.
    setup.cardItem(QStringLiteral("127.0.0.1"))->setSelected(false);
    setup.clickedOk();
    EXPECT_TRUE(networkSettings().empty());
    EXPECT_FALSE(rig.controller().isCommunicating());
}

TEST_F(SetupFixture, ANinthCardIsDeselectedAtOnce)
{
    std::vector<Network::AdapterEntry> adapters;
    // One digit is appended to the last MAC group, so the loop can't go beyond 9: a 10 would give
    // a group of three digits.
    for (int i = 1; i <= 9; ++i)
        adapters.push_back(adapter("10.0.0." + std::to_string(i), "255.0.0.0", "52:54:00:00:00:0" + std::to_string(i),
                                   "eth" + std::to_string(i)));
    // Replaces the fixture's cards before the dialog is built. None of the new ones matches the
    // stored loopback card, so the selection starts empty.
    rig.network->setAdapters(adapters);
    CSetup setup(nullptr, true, false, *rig.facade);
    for (int i = 1; i <= 9; ++i) {
        QTreeWidgetItem* item = setup.cardItem(QStringLiteral("10.0.0.%1").arg(i));
        item->setSelected(true);
        // Selecting an item in code is no click, so the click handler, which enforces the limit,
        // is called by hand. The first eight cards stay selected and the ninth is taken back.
        setup.cardItemClicked(item, 0);
    }
    EXPECT_EQ(setup.cardTree()->selectedItems().size(), CSetup::maximumSelectedCards);
    EXPECT_FALSE(setup.cardItem(QStringLiteral("10.0.0.9"))->isSelected());
}

TEST_F(SetupFixture, DestinationButtonsFillAddressAndPort)
{
    // The destination stays on the other PC and the port at 50090; only the address is emptied,
    // which makes the dialog offer the loopback address.
    rig.controller().project()->Config->Global->QZMonitoringServiceIPAddress.clear();
    CSetup setup(nullptr, false, true, *rig.facade);
    EXPECT_EQ(setup.addressEditor()->address(), QStringLiteral("127.0.0.1")) << "other PC without an address";
    // Choosing this PC empties the address and puts a fixed port in a disabled field. Going back
    // to the other PC offers the loopback address again and frees the port for editing.
    setup.thisPcButton()->click();
    EXPECT_TRUE(setup.addressEditor()->address().isEmpty());
    EXPECT_EQ(setup.portEdit()->text(), QStringLiteral("50081"));
    EXPECT_FALSE(setup.portEdit()->isEnabled());
    setup.otherPcButton()->click();
    EXPECT_EQ(setup.addressEditor()->address(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(setup.portEdit()->isEnabled());
    setup.addressEditor()->setAddress(QStringLiteral("224.1.1.1"));
    setup.setCurrentTab(CSetup::LogTab);
    setup.clickedOk();
    EXPECT_EQ(rig.facade->getMonitoringServiceIPAddress(), "") << "an address that is no unicast one is not kept";
    // The project had 50090, but the switch to this PC and back replaced it with 50081, and OK
    // stores what the field holds.
    EXPECT_EQ(rig.facade->getMonitoringServicePortNo(), 50081);
    EXPECT_EQ(counter.networkChanges, 1);
}

TEST_F(SetupFixture, AScreenLockImageShownElsewhereIsKept)
{
    // Image 2 is also shown by a button of the third controller.
    rig.controller().project()->Config->Global->ScreenLock->Image->ImageId = 2;
    CSetup setup(nullptr, false, true, *rig.facade);
    setup.clickedScreenlockImageClear();
    setup.clickedOk();
    // An id of -1 means that the screen lock has no image. The picture itself stays, unlike image
    // 3 in the test of OK, which nothing else showed.
    EXPECT_EQ(rig.facade->getScreenLockImageId(), -1);
    EXPECT_EQ(rig.facade->getImageIds(), (std::vector<int>{1, 2, 3}));
}

TEST_F(SetupFixture, LockControlsFollowTheEnableBoxAndTheAdminButtonTheAccessLevel)
{
    // The open type has to be set before the dialog is built. The constructor arguments are those
    // of the first test, where the button exists, so the open type alone makes the difference.
    rig.controller().setOpenType(2);
    CSetup setup(nullptr, false, true, *rig.facade);
    EXPECT_EQ(setup.adminCodeButton(), nullptr) << "passed the check with the power-user code";
    setup.lockEnabledBox()->setChecked(false);
    // The accessors return pointers to different widget classes, so the list needs its element
    // type written out; it can't be deduced.
    for (QWidget* control : std::initializer_list<QWidget*>{setup.timeoutSlider(), setup.timeoutLabel(),
                                                           setup.colorSwatch(), setup.imageThumbnail(),
                                                           setup.imageClearButton(), setup.expansionModeBox()})
        EXPECT_FALSE(control->isEnabled());
    setup.lockEnabledBox()->setChecked(true);
    EXPECT_TRUE(setup.timeoutSlider()->isEnabled());
}

// The code dialogs are kept while setup is open; OK writes what they
// accepted, Cancel nothing.
TEST_F(SetupFixture, PassCodesChangedInTheirDialogsAreWrittenOnOk)
{
    // The handler is registered before the click that opens the code dialog. It fills in the
    // current code and the new one twice, then presses OK there, which does not yet write to the
    // project.
    const auto changeUnlockCode = [](CSetup& setup, const char* current, const char* code) {
        onNextDialog<DialogEditPassCode>([current, code](DialogEditPassCode& dialog) {
            dialog.currentCodeEdit()->setText(QString::fromLatin1(current));
            dialog.newCodeEdit()->setText(QString::fromLatin1(code));
            dialog.repeatCodeEdit()->setText(QString::fromLatin1(code));
            dialog.clickedOk();
        });
        setup.clickedEditUnlockPassCode();
    };
    {
        CSetup setup(nullptr, false, true, *rig.facade);
        changeUnlockCode(setup, "9999", "1357");
        setup.reject();
    }
    EXPECT_EQ(rig.facade->getScreenUnlockCode(), "9999");
    CSetup setup(nullptr, false, true, *rig.facade);
    changeUnlockCode(setup, "9999", "1357");
    // The current code given here is the one accepted a moment ago and not the stored 9999: setup
    // passes its pending code on to the next code dialog.
    changeUnlockCode(setup, "1357", "2468");
    EXPECT_EQ(rig.facade->getScreenUnlockCode(), "9999");
    setup.clickedOk();
    EXPECT_EQ(rig.facade->getScreenUnlockCode(), "2468");
}

// The full application runs under the editor's name while it lives.
struct FullApplicationRole
{
    FullApplicationRole() { QCoreApplication::setApplicationName(QStringLiteral("ID_RESSTR_APPLICATION_DODAZEVUV")); }
    ~FullApplicationRole() { QCoreApplication::setApplicationName(m_previous); }

private:
    // A default member initializer runs before the constructor body, so this holds the name from
    // before the change, and the destructor can put it back even when an assertion leaves the test
    // early.
    QString m_previous = QCoreApplication::applicationName();
};

// Only the full application has the measurement unit; OK stores the unit and
// announces it only when it changed. The kiosk's full-screen box is absent
// there, and a replaced screen-lock image stays in the project.
TEST_F(SetupFixture, TheFullApplicationChoosesTheMeasurementUnit)
{
    {
        CSetup kiosk(nullptr, false, true, *rig.facade);
        EXPECT_EQ(kiosk.tabs()->count(), 3);
        EXPECT_EQ(kiosk.inchesButton(), nullptr);
        kiosk.reject();
    }
    // The role has to start before the dialogs below are built; the kiosk dialog above was built
    // without it and has three tabs instead of four.
    FullApplicationRole role;
    Common::setSettingsValue(QString::fromLatin1(Common::measurementUnitSetting), QString::fromLatin1(Common::unitInches));
    // The first round opens with inches and changes to centimetres, which is announced once. The
    // second opens with the centimetres just stored and chooses them again, so nothing is
    // announced.
    for (const bool change : {true, false}) {
        CSetup setup(nullptr, false, true, *rig.facade);
        ASSERT_EQ(setup.tabs()->count(), 4);
        EXPECT_EQ(setup.fullScreenBox(), nullptr);
        EXPECT_EQ(setup.inchesButton()->isChecked(), change);
        EXPECT_EQ(setup.centimetresButton()->isChecked(), !change);
        int announced = 0;
        QObject::connect(&setup, &CSetup::changedSizePositionMeasurementUnit, [&announced] { ++announced; });
        setup.centimetresButton()->setChecked(true);
        setup.clickedScreenlockImageClear();
        setup.clickedOk();
        EXPECT_EQ(Common::settingsValue(QString::fromLatin1(Common::measurementUnitSetting)).toString(),
                  QString::fromLatin1(Common::unitCentimetres));
        EXPECT_EQ(announced, change ? 1 : 0);
    }
    EXPECT_EQ(rig.facade->getScreenLockImageId(), -1);
    EXPECT_EQ(rig.facade->getImageIds(), (std::vector<int>{1, 2, 3})) << "the full application keeps its images";
    Common::setSettingsValue(QString::fromLatin1(Common::measurementUnitSetting), QString::fromLatin1(Common::unitPoints));
}

} // namespace
