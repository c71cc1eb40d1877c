// The kiosk window on the demo controller file: start-up shows page 1 with
// its widgets, the page list and page jumps, Escape from full screen behind
// the access code, the failure boxes, and what the window draws.
#include "ShellTestSupport.h"

#include "Controller/ControllerMode.h"
#include "Model/PropertyKeys.h"
#include "View/Documents/CRecentFilesModel.h"
#include "View/Page/Background.h"
#include "View/Page/ControllerArea.h"
#include "View/Page/Page.h"
#include "View/Shell/CentralWidget.h"
#include "View/Shell/ControlArea.h"
#include "View/Shell/InitialArea.h"
#include "View/Shell/MainWindow.h"
#include "View/Shell/TitleBar.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include "View/Widgets/IWidget.h"

#include <QAction>
#include <QStackedWidget>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <iterator>

using namespace ShellTest;

namespace {

// The demo's page widgets that this program can build.
int buildableWidgets(const DictionaryType& page)
{
    // The pointer form of any_cast gives null when the property holds another type, so a page
    // without a widget list counts 0 instead of throwing.
    const auto* widgets = boost::any_cast<DictionaryTypeList>(&page.get(PAGE_WIDGETS));
    int count = 0;
    for (const DictionaryType& widget : widgets ? *widgets : DictionaryTypeList())
        count += createWidget(widget, true) ? 1 : 0;
    return count;
}

// items() lists child items along with top-level ones, so an item of this type nested inside
// another is counted as well.
int itemsOfType(const Page& page, int type)
{
    int count = 0;
    for (const QGraphicsItem* item : page.items())
        count += item->type() == type ? 1 : 0;
    return count;
}

// Each test gets its own rig and a window that has already opened the demo file. The accessors
// dereference without a check, so they are usable only once SetUp has built the window.
struct KioskWindow : ::testing::Test
{
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs with a null window.
        ASSERT_TRUE(rig.written);
        // The answer has to be ready before the window is built: the constructor opens the file
        // and asks for the access code on the way, and nothing later in SetUp could reply to that
        // dialog.
        answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
        window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk"), rig.demoPath});
    }
    // Runs even when SetUp stopped at its assertion; resetting a null pointer does nothing.
    void TearDown() override { window.reset(); }

    CentralWidget& central() const { return *window->centralArea(); }
    ControllerArea& pageView() const { return *central().controlArea()->controllerArea(); }
    TitleBar& titleBar() const { return *central().controlArea()->titleBar(); }

    // Declared before the window so that it outlives it: members are destroyed in reverse order,
    // and the window works on the rig's facade.
    ShellRig rig;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(KioskWindow, StartsOnTheDemoFileWithPageOneAndItsWidgets)
{
    ASSERT_EQ(rig.facade.getMode(), ControllerMode::OperateWindow);
    const auto [panel, page] = rig.facade.getCurrentPanelAndPage();
    EXPECT_EQ(page, DemoProject::MixerPageId);
    EXPECT_EQ(central().pageStack()->currentWidget(), central().controlArea());

    // The model's own description of the page is what the drawn scene is compared with, so the
    // widget count is not written into the test.
    const DictionaryType dictionary = rig.facade.getPageProperties(panel, page);
    const Page& shown = *pageView().page();
    EXPECT_EQ(shown.sceneRect(), QRectF(0, 0, 1024, 768)) << "the demo's page size";
    EXPECT_EQ(itemsOfType(shown, Background::kItemType), 1);
    int widgetItems = 0;
    // Only items without a parent count, since a widget may be built of several child items. The
    // background is top-level too and is left out by its type.
    for (const QGraphicsItem* item : shown.items())
        widgetItems += !item->parentItem() && item->type() != Background::kItemType ? 1 : 0;
    EXPECT_EQ(widgetItems, buildableWidgets(dictionary));

    EXPECT_EQ(titleBar().fileNameLabel()->toolTip(), QStringLiteral("Demo.kqzc"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Demo.kqzc - Halcyra Control KIOSK"));
    // Row 0 is the head of the recent-file list, where the file just opened belongs.
    EXPECT_EQ(central().startPage()->recentFilesModel().indexOf(rig.demoPath), 0);
    EXPECT_FALSE(DocumentsManager::instance().workingFolders().ownName().empty());
}

TEST_F(KioskWindow, ThePageListShowsThePagesAndJumps)
{
    // Filled by a direct call, so the entries can be read without popping up the menu.
    titleBar().fillPageMenu();
    const QList<QAction*> entries = titleBar().pageMenu().actions();
    const char* const titles[] = {DemoProject::MixerPageTitle,    DemoProject::MetersPageTitle,
                                  DemoProject::PlayerPageTitle,   DemoProject::ReceiverPageTitle,
                                  DemoProject::SwitcherPageTitle, DemoProject::ConferencePageTitle,
                                  DemoProject::WirelessPageTitle};
    // Fatal, because the loop indexes titles by the entry count and the lines below it read
    // entries 0 and 1.
    ASSERT_EQ(entries.size(), static_cast<int>(std::size(titles)));
    for (int i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i]->text(), QString::fromLatin1(titles[i]));
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());

    // trigger() runs the connected slots before it returns, so the new page can be checked without
    // an event-loop pass.
    entries[1]->trigger();
    EXPECT_EQ(rig.facade.getCurrentPanelAndPage().second, DemoProject::MetersPageId);

    // A page widget's jump arrives queued, never inside its own handler.
    QMetaObject::invokeMethod(&pageView(), [this] { pageView().jumpToPageID(DemoProject::MixerPageId); },
                              Qt::QueuedConnection);
    // Still the Meters page: the queued call waits in the event queue until processEvents()
    // delivers it, and only then does the Mixer page come back.
    EXPECT_EQ(rig.facade.getCurrentPanelAndPage().second, DemoProject::MetersPageId);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.facade.getCurrentPanelAndPage().second, DemoProject::MixerPageId);
}

// One answer to the access-code prompt and the mode it must lead to. A modeAfter of
// OperateFullScreen also stands for a refusal, and the test then expects the failure message.
struct EscapeCase
{
    int level;
    const char* code;
    int modeAfter;
};

// KioskWindow already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EscapeFromFullScreen : public KioskWindow, public ::testing::WithParamInterface<EscapeCase>
{
};

TEST_P(EscapeFromFullScreen, NeedsTheCodeOfTheChosenLevel)
{
    const EscapeCase& row = GetParam();
    rig.facade.setMode(ControllerMode::OperateFullScreen);
    ASSERT_TRUE(titleBar().isHidden());
    int prompts = 0;
    // The hook answers in place of a dialog, so the key press below returns with the outcome
    // settled, and the counter shows how often the window asked.
    ShellHooks::instance().promptForAccessCode = [&](QWidget*) {
        ++prompts;
        return std::optional<AccessRequest>(AccessRequest{row.level, row.code});
    };
    QString message;
    // Set up before the key press, because the refusal is reported while the key is being handled.
    // Accepted rows show no message, so nothing is recorded for them.
    if (row.modeAfter == ControllerMode::OperateFullScreen)
        recordNextMessage(message);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(rig.facade.getMode(), row.modeAfter);
    if (row.modeAfter == ControllerMode::OperateFullScreen)
        EXPECT_EQ(message, QStringLiteral("Failed to authenticate"));
    else
        EXPECT_FALSE(titleBar().isHidden());

    // The last argument marks the event as an auto-repeat. The refused rows matter most here: the
    // window is still in full screen, where a fresh Escape would ask again.
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(window.get(), &repeated);
    EXPECT_EQ(prompts, 1) << "an auto-repeated Escape asks nothing";
}

// A code counts only together with its own level: the power user's code passes at level 2 and is
// refused at level 1. An empty code is refused, and level 0 is refused even with the
// administrator's code.
INSTANTIATE_TEST_SUITE_P(Table, EscapeFromFullScreen,
                         ::testing::Values(EscapeCase{1, DemoProject::AdministratorCode, ControllerMode::OperateWindow},
                                           EscapeCase{2, DemoProject::PowerUserCode, ControllerMode::OperateWindow},
                                           EscapeCase{1, DemoProject::PowerUserCode,
                                                      ControllerMode::OperateFullScreen},
                                           EscapeCase{2, "", ControllerMode::OperateFullScreen},
                                           EscapeCase{0, DemoProject::AdministratorCode,
                                                      ControllerMode::OperateFullScreen}));

TEST_F(KioskWindow, ClosingIsRefusedUntilTheFirstEventAndClosesTheWorkingFolder)
{
    EXPECT_FALSE(window->close()) << "before the first event-loop pass";
    EXPECT_FALSE(DocumentsManager::instance().workingFolders().ownName().empty());
    // Called directly rather than through the event loop, so the same window can be tested on both
    // sides of this step.
    window->firstTimeEvent();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(DocumentsManager::instance().workingFolders().ownName().empty());
}

TEST_F(KioskWindow, DrawsTheTitleBarThePageAndItsWidgets)
{
    window->resize(1280, 840);
    window->show();
    QCoreApplication::processEvents();
    QImage image(window->size(), QImage::Format_ARGB32);
    // Pixels that nothing paints stay magenta, so they cannot pass for the black or grey expected
    // below.
    image.fill(Qt::magenta);
    window->render(&image);

    // geometry() is relative to the bar's parent. Taking away pos() and adding the mapped origin
    // leaves the same rectangle in window coordinates, which are those of the image.
    const QRect bar = titleBar().geometry().translated(titleBar().mapTo(window.get(), QPoint(0, 0)) - titleBar().pos());
    ASSERT_GT(bar.height(), 10);
    QWidget* fileGroup = titleBar().fileNameLabel()->parentWidget();
    // Four pixels right of the file-name group, at the bar's mid-height. Only x is taken from the
    // mapped point, so its y of 2 has no effect.
    const QPoint stretch(fileGroup->mapTo(window.get(), QPoint(fileGroup->width() + 4, 2)).x(), bar.center().y());
    EXPECT_EQ(QColor(image.pixel(stretch)), QColor(Qt::black)) << "the title bar's empty stretch";

    QGraphicsView* view = pageView().view();
    const QPoint pageBottomRight = view->mapTo(window.get(), view->mapFromScene(QPointF(1024, 768)));
    // Right of the row of page buttons and below it: no widget there.
    const QPoint blank = view->mapTo(window.get(), view->mapFromScene(QPointF(1005, 755)));
    const DictionaryType page = rig.facade.getPageProperties(rig.facade.getCurrentPanelAndPage().first,
                                                             DemoProject::MixerPageId);
    // A spare background given the same page properties works out the expected colour, so the test
    // follows the demo page if its colour changes.
    Background expected(QRectF(0, 0, 1, 1));
    expected.applyProperties(page);
    EXPECT_EQ(QColor(image.pixel(blank)), expected.backgroundColor(nullptr)) << "the page background";

    const QPoint belowPage(view->mapTo(window.get(), QPoint(view->width() / 2, view->height() - 2)));
    // The band exists only where the view is taller than the page. With the page at the top of a
    // view 790 high, it ends at 768 and the sample at 788 lies below it; in a view 760 high there
    // is nothing to check.
    if (pageBottomRight.y() < belowPage.y()) {
        EXPECT_EQ(QColor(image.pixel(belowPage)), QColor(192, 192, 192)) << "the view's grey band";
    }

    // The channel's on/off button (left 40, top 40, 160 x 80 on the demo
    // page) draws its own face over the page background.
    const QPointF buttonCentre(40 + 160 / 2, 40 + 80 / 2);
    ASSERT_FALSE(pageView().page()->items(buttonCentre).isEmpty()) << "the on/off button is built";
    // The button's centre is at 40 + 80 = 120 across and 40 + 40 = 80 down in the scene.
    const QPoint centre = view->mapTo(window.get(), view->mapFromScene(buttonCentre));
    EXPECT_NE(QColor(image.pixel(centre)), expected.backgroundColor(nullptr)) << "the on/off button's face";
}

// The full-screen button's question opens over the window, below the title
// bar it is asked from, at the sizes of the screens the kiosk runs on.
TEST_F(KioskWindow, TheFullScreenQuestionOpensBelowTheTitleBar)
{
    window->show();
    for (const QSize size : {QSize(1920, 1040), QSize(1366, 728)}) {
        SCOPED_TRACE(size.width());
        window->setGeometry(QRect(QPoint(0, 0), size));
        QCoreApplication::processEvents();
        QRect box;
        // Set up before the trigger because the question is modal: the handler notes the box's
        // frame and rejects it, which lets trigger() return. If no dialog shows, box stays null
        // and the assertion below stops the test.
        onNextModalDialog([&box](QDialog* shown) {
            box = shown->frameGeometry();
            shown->reject();
        });
        titleBar().action("fullScreen")->trigger();
        ASSERT_FALSE(box.isNull()) << "the question showed";
        // The dialog's frame is in screen coordinates, so the bar is converted to them before the
        // two are compared.
        const QRect bar(titleBar().mapToGlobal(QPoint(0, 0)), titleBar().size());
        EXPECT_GE(box.top(), bar.bottom()) << "the box's top at " << box.top();
        EXPECT_TRUE(window->frameGeometry().contains(box));
        EXPECT_EQ(rig.facade.getMode(), ControllerMode::OperateWindow) << "No keeps the window";
    }
}

// The open flag picks which of the two text functions gets the code, since the same number can
// read differently for opening and saving.
struct FailureCase
{
    bool open;
    int code;
    const char* text;
};

class FailureBoxes : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(FailureBoxes, SayWhatFailedWithTheCode)
{
    const FailureCase& row = GetParam();
    const QString text = row.open ? CentralWidget::openFailureText(row.code) : CentralWidget::saveFailureText(row.code);
    EXPECT_EQ(text, QString::fromUtf8(row.text));
}

// Opening turns codes 0 and 1 into the authentication message, while saving gives no text for 0.
// The exception line appears for 206 and 220 when opening and for 207 when saving; the other rows
// show only the number.
INSTANTIATE_TEST_SUITE_P(
    Table, FailureBoxes,
    ::testing::Values(FailureCase{true, 0, "Failed to authenticate"}, FailureCase{true, 1, "Failed to authenticate"},
                      FailureCase{true, 2, "Failed to open file.\nError code : 2"},
                      FailureCase{true, 203, "Failed to open file.\nError code : 203"},
                      FailureCase{true, 206, "Failed to open file.\nException : bad allocation\nError code : 206"},
                      FailureCase{true, 220, "Failed to open file.\nException : bad allocation\nError code : 220"},
                      FailureCase{false, 202, "Failed to save file.\nError code : 202"},
                      FailureCase{false, 207, "Failed to save file.\nException : bad allocation\nError code : 207"},
                      FailureCase{false, 2, "Failed to save file.\nError code : 2"},
                      FailureCase{false, 101, "Failed to save file.\nError code : 101"},
                      FailureCase{false, 0, ""}));

TEST(KioskStartUp, AFileThatIsNoControllerFileIsRefusedOnTheStartPage)
{
    ShellRig rig;
    QString message;
    // The message appears inside the window's constructor, so the recorder has to be in place
    // first.
    recordNextMessage(message);
    MainWindow window(QStringList{QStringLiteral("kiosk"), QStringLiteral("notes.txt")});
    EXPECT_EQ(message, QStringLiteral("Failed to open file.\nError code : 2"));
    EXPECT_EQ(rig.facade.getMode(), ControllerMode::NoFile);
    EXPECT_FALSE(window.quitAtOnce());
}

TEST(KioskStartUp, AFailedHandOverSaysSoAndQuits)
{
    ShellRig rig;
    QString message;
    recordNextMessage(message);
    MainWindow window(QStringList{QStringLiteral("kiosk"), QStringLiteral("/no-such-mapping"), QStringLiteral("64")});
    // Unlike the refused file above, which leaves the kiosk on its start page, this start with a
    // second argument asks the program to end.
    EXPECT_TRUE(window.quitAtOnce());
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(rig.facade.getMode(), ControllerMode::NoFile);
}

// A stored window geometry is restored as it is when it fits the screen;
// one stored on a larger screen, or off this one, is brought onto it whole.
TEST(KioskStartUp, TheStoredWindowGeometryIsRestoredWithinTheScreen)
{
    ShellRig rig;
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();
    // Every case is built from the available area, so the table holds for different screens. On
    // one of 1920 x 1080 at the origin, bottomRight() is (1919, 1079): the third case is stored at
    // (1820, 1030) with 100 x 50 pixels showing, and must move to (1520, 780), where its 400 x 300
    // just fit.
    const struct
    {
        const char* name;
        QRect stored;
        QRect expected;
    } cases[] = {
        {"fits", QRect(available.topLeft() + QPoint(10, 20), QSize(400, 300)),
         QRect(available.topLeft() + QPoint(10, 20), QSize(400, 300))},
        {"larger than the screen", QRect(available.topLeft() + QPoint(100, 50), available.size() + QSize(600, 400)),
         available},
        {"reaching past the right and bottom", QRect(available.bottomRight() - QPoint(99, 49), QSize(400, 300)),
         QRect(available.bottomRight() - QPoint(399, 299), QSize(400, 300))},
        {"off the screen", QRect(available.topLeft() - QPoint(5000, 5000), QSize(400, 300)),
         QRect(available.topLeft(), QSize(400, 300))},
    };
    for (const auto& c : cases) {
        // Stored before the window is built, as the constructor restores it. Each window is gone
        // by the end of its pass, so whatever it saves is overwritten by the next case.
        Common::setSettingsValue(QStringLiteral("GeometryMainWindow"), c.stored);
        Common::setSettingsValue(QStringLiteral("StateMainWindowMaximized"), false);
        MainWindow window(QStringList{QStringLiteral("kiosk")});
        EXPECT_EQ(window.geometry(), c.expected) << c.name;
    }
}

// What a run that SIGTERM or SIGINT ends does: no save question even with
// changes, the settings on disk, the working folder gone. The recent-file
// list is on disk from the moment the file opened, so a run that is killed
// outright keeps it too.
TEST_F(KioskWindow, QuittingOnASignalOffersNothingAndLeavesTheSettingsOnDisk)
{
    const auto stored = [](const QString& key) {
        return QSettings(Common::settingsFilePath(), QSettings::IniFormat).value(key);
    };
    EXPECT_TRUE(stored(QStringLiteral("RecentlyUsedFiles")).toString().contains(QStringLiteral("Demo.kqzc")));
    // The name is copied now because it reads as empty once the working folder is closed, and the
    // path is still needed to check that the folder is gone.
    const std::string ownFolder = DocumentsManager::instance().workingFolders().ownName();
    // With an empty name the path below would be the root of all working folders instead of this
    // run's own.
    ASSERT_FALSE(ownFolder.empty());
    const std::filesystem::path folder = DocumentsManager::instance().workingFolders().root() / ownFolder;
    ASSERT_TRUE(std::filesystem::exists(folder));
    // Without unsaved changes there would be nothing to offer, and the check that no question came
    // would prove nothing.
    rig.facade.setModified();
    // A save question would show modally inside the call: it is noted and
    // closed.
    bool offered = false;
    QTimer watch;
    // A modal question runs its own event loop, in which this timer still fires. Rejecting the
    // dialog ends that loop, so a question fails the test instead of hanging it.
    QObject::connect(&watch, &QTimer::timeout, [&offered] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            offered = true;
            dialog->reject();
        }
    });
    watch.start(5);
    // The window stays alive until TearDown, so what is checked below is the work of this call and
    // not of the window's destruction.
    window->prepareQuitWithoutOffer();
    EXPECT_FALSE(offered);
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(stored(QStringLiteral("GeometryMainWindow")).isValid());
}
