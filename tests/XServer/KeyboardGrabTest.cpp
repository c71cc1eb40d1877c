// The keyboard grab of full-screen operation against a real X server: while
// the kiosk is in full screen no other client (the window manager with its
// shortcuts included) gets the keyboard; in window mode it is free again;
// the grab moves to the kiosk's own dialogs and steps aside while another
// program's window has the focus.
#include "Controller/ControllerMode.h"
#include "View/Shell/MainWindow.h"
#include "View/Utility/Access/KeyboardGrab.h"
#include "tests/Shell/ShellTestSupport.h"

#include <QCursor>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

// Xlib last: its macros clash with names in the headers above.
#include "tests/XServer/XServerTestSupport.h"

using namespace ShellTest;
using namespace XServerTest;

namespace {

struct KeyboardGrabOnX : ::testing::Test
{
    void SetUp() override
    {
        SKIP_WITHOUT_X_SERVER("xdotool");
        ASSERT_TRUE(other.isConnected());
        ASSERT_TRUE(rig.written);
        answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
        window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk"), rig.demoPath});
        window->show();
        window->activateWindow();
        ASSERT_TRUE(processEventsUntil([this] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    }
    void TearDown() override { window.reset(); }

    // Whether the other client could take the keyboard, once this program's
    // requests so far have reached the server (a round trip).
    bool otherCanGrab()
    {
        QCursor::pos();
        return other.canGrabKeyboard();
    }

    OtherClient other;
    ShellRig rig;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(KeyboardGrabOnX, FullScreenHoldsTheKeyboardAndWindowModeLetsGo)
{
    ASSERT_EQ(rig.facade.getMode(), ControllerMode::OperateWindow);
    EXPECT_TRUE(otherCanGrab());
    rig.facade.setMode(ControllerMode::OperateFullScreen);
    EXPECT_FALSE(otherCanGrab()) << "full screen holds the keyboard";
    rig.facade.setMode(ControllerMode::OperateWindow);
    EXPECT_TRUE(otherCanGrab()) << "window mode lets it go";
    rig.facade.setMode(ControllerMode::OperateFullScreen);
    EXPECT_FALSE(otherCanGrab());
    rig.facade.setMode(ControllerMode::NoFile);
    EXPECT_TRUE(otherCanGrab()) << "closing the file lets it go";
}

// The window manager's Alt+Tab reaches it in window mode, and not in full
// screen, where the key goes to the kiosk instead. A plain key typed after
// it shows when the kiosk has had everything before it.
TEST_F(KeyboardGrabOnX, TheWindowManagersShortcutNeverLeavesTheFullScreenKiosk)
{
    Display* manager = other.display();
    const Window root = DefaultRootWindow(manager);
    const int tab = XKeysymToKeycode(manager, XK_Tab);
    XGrabKey(manager, tab, Mod1Mask, root, True, GrabModeAsync, GrabModeAsync);
    XSync(manager, False);
    const auto shortcutsSeen = [manager, tab] {
        XSync(manager, False);
        int seen = 0;
        while (XPending(manager) > 0) {
            XEvent event;
            XNextEvent(manager, &event);
            seen += event.type == KeyPress && event.xkey.keycode == static_cast<unsigned>(tab) ? 1 : 0;
        }
        return seen;
    };
    QLineEdit* field = new QLineEdit(window.get());
    field->show();
    field->setFocus();
    int typed = 0;
    const auto typeMarker = [&] {
        ++typed;
        ASSERT_EQ(xdotool("key z"), 0);
        ASSERT_TRUE(processEventsUntil([&] { return field->text().size() == typed; })) << "the marker key";
    };

    ASSERT_EQ(xdotool("key alt+Tab"), 0);
    typeMarker();
    EXPECT_EQ(shortcutsSeen(), 1) << "window mode: the shortcut reaches the window manager";

    rig.facade.setMode(ControllerMode::OperateFullScreen);
    ASSERT_TRUE(processEventsUntil([this] { return QGuiApplication::focusWindow() == window->windowHandle(); }));
    ASSERT_EQ(xdotool("key alt+Tab"), 0);
    typeMarker();
    EXPECT_EQ(shortcutsSeen(), 0) << "full screen: the kiosk keeps it";
    XUngrabKey(manager, tab, Mod1Mask, root);
    rig.facade.setMode(ControllerMode::OperateWindow);
}

TEST_F(KeyboardGrabOnX, TheGrabFollowsOwnDialogsAndStepsAsideForAnotherProgram)
{
    rig.facade.setMode(ControllerMode::OperateFullScreen);
    KeyboardGrab& grab = window->keyboardGrab();
    ASSERT_EQ(grab.holder(), window->windowHandle());

    // One of the kiosk's own dialogs: it takes the grab and can be typed in.
    QDialog dialog(window.get());
    auto* code = new QLineEdit(&dialog);
    (new QVBoxLayout(&dialog))->addWidget(code);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return grab.holder() == dialog.windowHandle(); }));
    EXPECT_FALSE(otherCanGrab());
    code->setFocus();
    ASSERT_EQ(xdotool("type 42"), 0);
    EXPECT_TRUE(processEventsUntil([&] { return code->text() == QStringLiteral("42"); }));
    dialog.hide();
    ASSERT_TRUE(processEventsUntil([&] { return grab.holder() == window->windowHandle(); }));

    // Another program's window gets the focus: the grab steps aside until
    // the focus comes back.
    Display* program = other.display();
    const Window own = XCreateSimpleWindow(program, DefaultRootWindow(program), 0, 0, 200, 100, 0, 0, 0);
    XSelectInput(program, own, StructureNotifyMask);
    XMapRaised(program, own);
    XEvent mapped;
    do
        XNextEvent(program, &mapped);
    while (mapped.type != MapNotify);
    XSetInputFocus(program, own, RevertToParent, CurrentTime);
    XSync(program, False);
    ASSERT_TRUE(processEventsUntil([&] { return grab.holder() == nullptr; }));
    EXPECT_TRUE(otherCanGrab()) << "the other program can be answered";
    XSetInputFocus(program, static_cast<Window>(window->winId()), RevertToParent, CurrentTime);
    XSync(program, False);
    ASSERT_TRUE(processEventsUntil([&] { return grab.holder() == window->windowHandle(); }));
    EXPECT_FALSE(otherCanGrab());
    XDestroyWindow(program, own);
    XSync(program, False);
    rig.facade.setMode(ControllerMode::OperateWindow);
}
