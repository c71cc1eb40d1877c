// The screen lock of an open controller: it locks after the lock time,
// disables the page and the title bar, and unlocks with the project's code
// of whatever length; a wrong code keeps it locked.
#include "ShellTestSupport.h"

#include "Controller/ControllerMode.h"
#include "View/Page/CScreenLockArea.h"
#include "View/Page/ControllerArea.h"
#include "View/Page/Page.h"
#include "View/Shell/CentralWidget.h"
#include "View/Shell/ControlArea.h"
#include "View/Shell/MainWindow.h"
#include "View/Shell/TitleBar.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QTouchDevice>
#include <QWindow>

#include <gtest/gtest.h>

using namespace ShellTest;

namespace {

// Each test gets its own main window on the demo project with the lock time cut to milliseconds.
// The tests then wait for the idle lock, touch the overlay to open the keypad and type by calling
// the overlay's slots. SetUp does not show the window, so a test that needs real window events
// shows it itself.
struct ScreenLock : ::testing::Test
{
    void SetUp() override
    {
        ASSERT_TRUE(rig.written);
        // Armed before the window is built, so that the answer is ready whenever opening the demo
        // asks for the code.
        answerAuthentication(2, QString::fromLatin1(DemoProject::PowerUserCode));
        window = std::make_unique<MainWindow>(QStringList{QStringLiteral("kiosk"), rig.demoPath});
        area().setLockTimeUnit(1); // the demo's 20 s lock time becomes 20 ms
        // The page is rebuilt after the unit changes, so that the count the tests wait for uses
        // the short unit.
        area().rebuildCurrentPage();
    }
    void TearDown() override { window.reset(); }

    ControllerArea& area() const { return *window->centralArea()->controlArea()->controllerArea(); }
    TitleBar& titleBar() const { return *window->centralArea()->controlArea()->titleBar(); }
    CScreenLockArea& overlay() const { return *area().lockArea(); }

    bool waitForLock() const
    {
        return ControllerTest::waitUntil([this] { return area().isLocked(); }, std::chrono::seconds(5));
    }
    // The click goes straight to the overlay widget, so the window need not be on screen. A left
    // touch on the locked overlay opens the keypad when a code is set.
    void touchOverlay() const { QTest::mouseClick(&overlay(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5)); }
    void type(const QString& digits) const
    {
        // Calls the slot named after each digit, so "25" runs insert2 and then insert5. The calls
        // are direct within this thread, so the effect of the last digit can be checked as soon as
        // this returns. A character without such a slot is passed over, because the result of
        // invokeMethod is not looked at.
        for (const QChar digit : digits)
            QMetaObject::invokeMethod(&overlay(), QStringLiteral("insert%1").arg(digit).toLatin1().constData());
    }
    // True only when every item is enabled, and so also for a page without items; one disabled
    // item is enough to make it false.
    bool itemsEnabled() const
    {
        const QList<QGraphicsItem*> items = area().page()->items();
        return std::all_of(items.begin(), items.end(), [](QGraphicsItem* item) { return item->isEnabled(); });
    }

    ShellRig rig;
    std::unique_ptr<MainWindow> window;
};

} // namespace

TEST_F(ScreenLock, LocksAfterTheLockTimeAndUnlocksWithTheCode)
{
    ASSERT_TRUE(area().lockTimer()->isActive());
    ASSERT_TRUE(waitForLock());
    EXPECT_FALSE(itemsEnabled());
    EXPECT_FALSE(titleBar().action("closeFile")->isEnabled()) << "no way out of a locked controller";
    EXPECT_FALSE(titleBar().action("fullScreen")->isEnabled());
    EXPECT_TRUE(titleBar().action("minimize")->isEnabled());
    // isHidden() tells the keypad's own state, whereas isVisible() would also be false merely
    // because the window is not shown.
    EXPECT_TRUE(overlay().keypad()->isHidden());

    touchOverlay();
    ASSERT_FALSE(overlay().keypad()->isHidden());
    // The field's length follows the project's code, and the digit that fills it submits the code
    // without an enter key.
    EXPECT_EQ(overlay().codeField()->maxLength(), 4);
    type(QStringLiteral("258"));
    EXPECT_TRUE(area().isLocked()) << "three digits of four send nothing";
    type(QStringLiteral("0"));
    EXPECT_FALSE(area().isLocked());
    EXPECT_TRUE(itemsEnabled());
    EXPECT_TRUE(titleBar().action("closeFile")->isEnabled());
    EXPECT_TRUE(area().lockTimer()->isActive()) << "the count starts anew";
}

TEST_F(ScreenLock, AWrongCodeKeepsItLockedWithAnEmptyKeypadForTheNextTry)
{
    ASSERT_TRUE(waitForLock());
    touchOverlay();
    QString message;
    // Armed before typing, because the fourth digit submits the code and brings up the message
    // while type() is still running.
    recordNextMessage(message);
    type(QStringLiteral("1234"));
    EXPECT_EQ(message, QStringLiteral("Failed to authenticate"));
    EXPECT_TRUE(area().isLocked());
    EXPECT_TRUE(overlay().keypad()->isHidden());
    // The wrong code closed the keypad, so a second touch is needed to see that its digits are
    // gone.
    touchOverlay();
    EXPECT_TRUE(overlay().codeField()->text().isEmpty());
}

TEST_F(ScreenLock, FiveWrongCodesRefuseEvenTheRightOneAndSayHowLongToWait)
{
    const auto start = std::chrono::steady_clock::now();
    auto now = start;
    // The guard reads the local `now` by reference, so assigning to it moves the guard's time
    // without any waiting.
    rig.facade.controller().unlockGuard().setClock([&now] { return now; });
    ASSERT_TRUE(waitForLock());
    QString message;
    for (int wrong = 0; wrong < UnlockGuard::kFailuresBeforeLockout; ++wrong) {
        // Each refusal hides the keypad and uses up the message recorder, so both are set up again
        // for every try. `message` ends up holding the text of the last one.
        touchOverlay();
        recordNextMessage(message);
        type(QStringLiteral("1234"));
    }
    EXPECT_EQ(message, QStringLiteral("Too many wrong codes.\nPlease wait 30 s before trying again."));
    // The clock stood still during the wrong tries, so the 30 s wait runs from `start`: at 20 s
    // the right code is refused with 10 s left. That refusal does not lengthen the wait, as the
    // same code is accepted at exactly 30 s.
    now = start + std::chrono::seconds(20);
    touchOverlay();
    recordNextMessage(message);
    type(QString::fromLatin1(DemoProject::ScreenUnlockCode));
    EXPECT_TRUE(area().isLocked());
    EXPECT_EQ(message, QStringLiteral("Too many wrong codes.\nPlease wait 10 s before trying again."));
    now = start + std::chrono::seconds(30);
    touchOverlay();
    type(QString::fromLatin1(DemoProject::ScreenUnlockCode));
    EXPECT_FALSE(area().isLocked());
}

TEST_F(ScreenLock, DeleteAndBackEditAndHideTheKeypad)
{
    ASSERT_TRUE(waitForLock());
    touchOverlay();
    type(QStringLiteral("25"));
    QMetaObject::invokeMethod(&overlay(), "backspacePassword");
    EXPECT_EQ(overlay().codeField()->text(), QStringLiteral("2"));
    // Hiding the keypad also drops the digit still in the field, but leaves the screen locked.
    QMetaObject::invokeMethod(&overlay(), "keepLockScreen");
    EXPECT_TRUE(overlay().keypad()->isHidden());
    EXPECT_TRUE(overlay().codeField()->text().isEmpty());
    EXPECT_TRUE(area().isLocked());
}

TEST_F(ScreenLock, ACodeOfAnotherLengthCanBeTyped)
{
    rig.facade.setScreenUnlockCode("135790");
    ASSERT_TRUE(waitForLock());
    touchOverlay();
    EXPECT_EQ(overlay().codeField()->maxLength(), 6);
    // Four digits would complete the demo's own code; here the field waits for six, so only "90"
    // submits.
    type(QStringLiteral("1357"));
    EXPECT_TRUE(area().isLocked());
    type(QStringLiteral("90"));
    EXPECT_FALSE(area().isLocked());
}

TEST_F(ScreenLock, WithoutACodeALeftTouchUnlocksAndARightTouchDoesNot)
{
    rig.facade.setScreenUnlockCode("");
    ASSERT_TRUE(waitForLock());
    // The right button goes first, since the left touch ends the lock that this check needs.
    QTest::mouseClick(&overlay(), Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(area().isLocked());
    touchOverlay();
    EXPECT_FALSE(area().isLocked());
}

TEST_F(ScreenLock, ActivityRestartsTheCountOnlyWhileUnlocked)
{
    // Back to real seconds: the lock time is 20 s again, so the timer cannot run out during the
    // test.
    area().setLockTimeUnit(1000);
    area().rebuildCurrentPage();
    // Stopped by hand, so that an active timer afterwards can only come from the reported
    // activity.
    area().lockTimer()->stop();
    rig.facade.notifyUserActivity();
    EXPECT_TRUE(area().lockTimer()->isActive());
    rig.facade.lockScreen();
    ASSERT_TRUE(area().isLocked());
    // Stopped again whatever locking did to it, so that the check below sees only whether activity
    // starts it.
    area().lockTimer()->stop();
    rig.facade.notifyUserActivity();
    EXPECT_FALSE(area().lockTimer()->isActive());
}

namespace {

// The keypad's key of one digit.
QPushButton* keyOf(CScreenLockArea& overlay, QChar digit)
{
    // Searches the keypad's whole widget tree and matches by label; the result is null when no key
    // carries the digit.
    for (QPushButton* key : overlay.keypad()->findChildren<QPushButton*>()) {
        if (key->text() == digit)
            return key;
    }
    return nullptr;
}

// Where a key's middle is in its top-level window.
QPoint middleInWindow(QWidget* key)
{
    return key->mapTo(key->window(), key->rect().center());
}

} // namespace

// Each tap on a key, by touch or by mouse, enters exactly one digit, also at
// four taps a second: taps on different keys 250 ms apart come within the
// double-click interval, and a touch is followed by the mouse events made
// from it. The mouse taps carry their own time stamps, so no real time
// passes.
TEST_F(ScreenLock, EachTapOnAKeyEntersOneDigitAtFourTapsASecond)
{
    window->resize(1200, 1000); // room for the whole keypad
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QWindow* handle = window->windowHandle();
    ASSERT_NE(handle, nullptr);
    // With a shorter interval, taps 250 ms apart would not count as possible double clicks and the
    // test would prove nothing.
    ASSERT_GT(QGuiApplication::styleHints()->mouseDoubleClickInterval(), 250);
    QTouchDevice* touchScreen = QTest::createTouchDevice();
    enum class Tap { Mouse, Touch };
    for (const Tap way : {Tap::Mouse, Tap::Touch}) {
        SCOPED_TRACE(way == Tap::Mouse ? "mouse" : "touch");
        // Locked by the idle timer, so that no armed timer locks again
        // halfway through the code.
        ASSERT_TRUE(waitForLock());
        touchOverlay();
        ASSERT_FALSE(overlay().keypad()->isHidden());
        // The idle lock comes back 20 ms after the unlock: the unlock is
        // caught as it happens.
        QSignalSpy lockChanges(&area(), &ControllerArea::lockedChanged);
        // Static, so that time keeps rising from tap to tap and over repeated runs in one process.
        // Presses come at 1000000, 1000250, 1000500 and so on, each released 80 ms later.
        static int timestamp = 1000000;
        const QString code = QString::fromLatin1(DemoProject::ScreenUnlockCode);
        for (int i = 0; i < code.size(); ++i) {
            QPushButton* key = keyOf(overlay(), code[i]);
            ASSERT_NE(key, nullptr);
            const QPoint at = middleInWindow(key);
            ASSERT_TRUE(window->rect().contains(at)) << "key " << code[i].toLatin1() << " inside the window";
            if (way == Tap::Mouse) {
                // Enters through the window, as input from the platform does, so Qt itself picks
                // the key and judges double clicks from the time stamps.
                qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                                    QEvent::MouseButtonPress, Qt::NoModifier, timestamp);
                qt_handleMouseEvent(handle, at, handle->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                                    QEvent::MouseButtonRelease, Qt::NoModifier, timestamp + 80);
                timestamp += 250;
            } else {
                // Each touchEvent() temporary sends its points when its statement ends, so press
                // and release arrive as two separate events.
                QTest::touchEvent(handle, touchScreen).press(0, at, handle);
                QTest::touchEvent(handle, touchScreen).release(0, at, handle);
            }
            QCoreApplication::processEvents();
            // A tap counted twice would already show as two digits after the first tap. The last
            // tap is left out because it submits the code; the unlock is checked instead.
            if (i + 1 < code.size()) {
                EXPECT_EQ(overlay().codeField()->text().size(), i + 1) << "after tap " << i + 1;
            }
        }
        ASSERT_FALSE(lockChanges.isEmpty()) << "the code unlocked";
        // The first change is read, not the last, because the idle lock may already have followed
        // the unlock.
        EXPECT_FALSE(lockChanges.first().at(0).toBool());
    }
}
