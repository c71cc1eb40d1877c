// Wrong access codes on every road out of or into operation: the open
// prompt, the screen-unlock keypad, the setup, Escape from full screen and a
// page's Close button. Every road says the same on the same try: "Failed to
// authenticate" until the wrong code that starts the back-off, which already
// says how long to wait, as does every try while it lasts.
#include "ShellTestSupport.h"

#include "Controller/ControllerMode.h"
#include "Controller/UnlockGuard.h"
#include "Model/PropertyKeys.h"
#include "View/Page/CScreenLockArea.h"
#include "View/Page/ControllerArea.h"
#include "View/Page/Page.h"
#include "View/Shell/CentralWidget.h"
#include "View/Shell/ControlArea.h"
#include "View/Shell/MainWindow.h"
#include "View/Shell/TitleBar.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <QAction>
#include <QGraphicsItem>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// Runs one scenario, six wrong codes in a row, over a table of five entry points and compares the
// text shown after each try. The fixture brings a real main window into the state its entry point
// needs, then replaces the unlock guard's clock with a fixed time. The test body makes a try
// through the window's own controls, while a timer-driven responder answers the dialogs that open
// meanwhile and records their messages. The responder must start after the fixture's set-up,
// because it would answer the set-up's own code prompt wrongly.
const QString failed = QStringLiteral("Failed to authenticate");
const QString wait30 = QStringLiteral("Too many wrong codes.\nPlease wait 30 s before trying again.");

// While it lives, answers every modal dialog: the code prompt with the
// administrator level and a wrong code, a message box by keeping its text
// and closing it.
class ModalResponder
{
public:
    // A modal dialog blocks its caller in a nested event loop, so the answers come from a timer
    // that keeps firing there. A tick handles one dialog: the prompt first, and a message box that
    // follows it on a later tick. With no modal widget both casts give null and the tick does
    // nothing.
    ModalResponder()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* shown = QApplication::activeModalWidget();
            if (auto* prompt = qobject_cast<DialogAuthenticate*>(shown)) {
                ++prompts;
                prompt->administratorButton()->setChecked(true);
                prompt->codeEdit()->setText(QStringLiteral("0000"));
                prompt->accept();
            } else if (auto* box = qobject_cast<CustomMessageBox*>(shown)) {
                messages << box->textLabel()->text();
                box->reject();
            }
        });
        m_timer.start();
    }

    int prompts = 0;
    QStringList messages;

private:
    QTimer m_timer;
};

enum class Road { OpenPrompt, UnlockKeypad, Setup, EscapeFromFullScreen, CloseButton };

struct RoadCase
{
    // Becomes the suffix of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Road road;
};

class WrongCodeRoads : public ::testing::TestWithParam<RoadCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.written);
        // The tries use 0000, so neither demo code may equal it, or a try would succeed.
        ASSERT_NE(QStringLiteral("0000"), QString::fromLatin1(DemoProject::AdministratorCode));
        ASSERT_NE(std::string("0000"), std::string(DemoProject::ScreenUnlockCode));
        const Road road = GetParam().road;
        if (road == Road::OpenPrompt) {
            window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk")});
        } else {
            // Must be armed before the window is built: the constructor opens the demo file given
            // as argument and meets the prompt there.
            answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
            window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk"), rig.demoPath});
            ASSERT_EQ(rig.facade.getMode(), ControllerMode::OperateWindow);
        }
        // The clock reads a member that nothing advances, so the back-off never runs down and
        // tries five and six both say 30 s.
        rig.facade.controller().unlockGuard().setClock([this] { return now; });
        if (road == Road::UnlockKeypad) {
            rig.facade.lockScreen();
            ASSERT_TRUE(ControllerTest::waitUntil([this] { return area().isLocked(); }, std::chrono::seconds(5)));
        } else if (road == Road::EscapeFromFullScreen) {
            rig.facade.setMode(ControllerMode::OperateFullScreen);
        } else if (road == Road::CloseButton) {
            buildCloseButton();
        }
    }
    void TearDown() override
    {
        // The button's item sits on the window's page, so the button goes before the window.
        closeButton.reset();
        window.reset();
    }

    ControllerArea& area() const { return *window->centralArea()->controlArea()->controllerArea(); }

    void buildCloseButton()
    {
        DictionaryType properties =
            DefaultWidgetProperties::defaultWidgetProperties("ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON");
        // The button covers x 900 to 1000 and y 700 to 750, so the press at (910, 710) in
        // tryWrongCode falls inside it.
        properties.set(WIDGET_APPEARANCE_POSITIONX, 0, 900);
        properties.set(WIDGET_APPEARANCE_POSITIONY, 0, 700);
        properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 100);
        properties.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 50);
        properties.set(WIDGET_CONTROL_PAGECONTROLACTION, 0, std::string("ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE"));
        closeButton = createWidget(properties, true);
        ASSERT_TRUE(closeButton && closeButton->widgetControl());
        area().page()->addItem(closeButton->graphicsItem());
    }

    // One try with a wrong code on the road.
    void tryWrongCode()
    {
        switch (GetParam().road) {
        case Road::OpenPrompt:
            DocumentsManager::instance().openControllerFile(window.get(), rig.demoPath);
            break;
        case Road::UnlockKeypad: {
            CScreenLockArea& overlay = *area().lockArea();
            QTest::mouseClick(&overlay, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
            // Invokes the overlay's insert0 by name four times; no separate confirming call
            // follows.
            for (const QChar digit : QStringLiteral("0000"))
                QMetaObject::invokeMethod(&overlay, QStringLiteral("insert%1").arg(digit).toLatin1().constData());
            break;
        }
        case Road::Setup:
            window->centralArea()->controlArea()->titleBar()->action("setup")->trigger();
            break;
        case Road::EscapeFromFullScreen:
            QTest::keyClick(window.get(), Qt::Key_Escape);
            break;
        case Road::CloseButton:
            closeButton->widgetControl()->handlePress({910, 710});
            closeButton->widgetControl()->handleRelease({910, 710});
            break;
        }
    }

    // The mode the road leaves alone when the code is refused.
    int modeBefore() const
    {
        const Road road = GetParam().road;
        if (road == Road::OpenPrompt)
            return ControllerMode::NoFile;
        return road == Road::EscapeFromFullScreen ? ControllerMode::OperateFullScreen : ControllerMode::OperateWindow;
    }

    // Declared first and so destroyed last: the window and the button need the facade it installs.
    ShellRig rig;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<IWidget> closeButton;
    std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
};

} // namespace

TEST_P(WrongCodeRoads, SayTheSameOnTheSameTry)
{
    const int mode = rig.facade.getMode();
    // Without a file, any mode but OperateWindow is accepted; the mode read here is then the
    // reference for every try.
    ASSERT_TRUE(mode == modeBefore() || (modeBefore() == ControllerMode::NoFile && mode != ControllerMode::OperateWindow))
        << mode;
    ModalResponder responder;
    const QString expected[] = {failed, failed, failed, failed, wait30, wait30};
    // Ties the table to the guard's limit: six entries mean a limit of five, so the fifth failure
    // starts the back-off and the sixth try meets it. Another limit stops the build until the
    // table is adapted.
    static_assert(std::size(expected) == UnlockGuard::kFailuresBeforeLockout + 1);
    for (std::size_t attempt = 0; attempt < std::size(expected); ++attempt) {
        SCOPED_TRACE(testing::Message() << "try " << attempt + 1);
        responder.messages.clear();
        tryWrongCode();
        // Joining the messages also catches a wrong number of boxes: two give a text with a bar in
        // it, none gives an empty one.
        EXPECT_EQ(responder.messages.join(QStringLiteral(" | ")).toStdString(), expected[attempt].toStdString());
        EXPECT_EQ(rig.facade.getMode(), mode) << "a refused code changes nothing";
    }
    // The keypad opens no code dialog, so its prompts are not counted. Elsewhere six tries must
    // give five prompts, the sixth being refused before asking.
    if (GetParam().road == Road::UnlockKeypad)
        EXPECT_TRUE(area().isLocked());
    else
        EXPECT_EQ(responder.prompts, UnlockGuard::kFailuresBeforeLockout) << "nothing is asked while refused";
}

INSTANTIATE_TEST_SUITE_P(Table, WrongCodeRoads,
                         ::testing::Values(RoadCase{"OpenPrompt", Road::OpenPrompt},
                                           RoadCase{"UnlockKeypad", Road::UnlockKeypad},
                                           RoadCase{"Setup", Road::Setup},
                                           RoadCase{"EscapeFromFullScreen", Road::EscapeFromFullScreen},
                                           RoadCase{"CloseButton", Road::CloseButton}),
                         [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });
