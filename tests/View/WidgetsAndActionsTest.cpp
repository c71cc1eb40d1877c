/*
 * Exercises the actions, the start page's menu and tool bars, small controls, the window resize
 * handles and the application's activity reporting. The bars draw their entries from one Actions
 * object, so their tests compare action pointers rather than texts. The controls are driven by
 * synthetic mouse and key events, and the outcome is read from signals, counters or geometry. For
 * activity, a FakeControllerLink has to exist before the events are sent, because it counts the
 * reports.
 */
#include "View/Actions.h"
#include "View/MenuBar.h"
#include "View/QZCApplication.h"
#include "View/ToolBarArea.h"
#include "View/Utility/Controls/ClickableLabel.h"
#include "View/Utility/Controls/CustomToolBar.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Controls/ResizeHandle.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QGraphicsSceneMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

TEST(Actions, BuiltOnceByIdAndNullWithoutADefinition)
{
    Actions actions;
    QAction* exit = actions.action(Actions::FileExit);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(actions.action(Actions::FileExit), exit);
    EXPECT_EQ(exit->text(), QStringLiteral("E&xit"));
    EXPECT_EQ(exit->shortcut(), QKeySequence(Qt::ALT + Qt::Key_F4));
    EXPECT_FALSE(exit->icon().isNull());
    EXPECT_EQ(exit->parent(), nullptr);
    // Each id is asked for twice, so that a failed first lookup may not leave anything behind that
    // changes the second answer.
    for (const int undefined : {26, 27, 28, 29, -1, 90, 1000}) {
        EXPECT_EQ(actions.action(undefined), nullptr) << undefined;
        EXPECT_EQ(actions.action(undefined), nullptr) << undefined;
    }
    struct Case { int id; const char* text; bool icon; bool enabled; };
    const Case cases[] = {
        {2, "&Open Controller File...", true, true}, {8, "Transfer Controller File", false, true},
        {54, "&About Halcyra Control KIOSK", false, true}, {55, "&Legal", false, true},
        {15, "&Paste", true, false}, {79, "Run", true, false}, {88, "Create Master Slider", false, true},
    };
    for (const Case& c : cases) {
        QAction* action = actions.action(c.id);
        ASSERT_NE(action, nullptr) << c.id;
        EXPECT_EQ(action->text(), QString::fromLatin1(c.text)) << c.id;
        EXPECT_EQ(!action->icon().isNull(), c.icon) << c.id;
        EXPECT_EQ(action->isEnabled(), c.enabled) << c.id;
    }
    EXPECT_EQ(actions.action(2)->shortcut(), QKeySequence(QKeySequence::Open));
    // Action 32 starts switched on and action 30 switched off; both can be toggled.
    EXPECT_TRUE(actions.action(32)->isCheckable() && actions.action(32)->isChecked());
    EXPECT_TRUE(actions.action(30)->isCheckable() && !actions.action(30)->isChecked());
    EXPECT_EQ(actions.action(72)->shortcut(), QKeySequence(Qt::Key_F2));
}

namespace {

// A class with Q_OBJECT in a .cpp file needs the generated .moc included at the end of that file,
// or its meta-object code is missing at link time.
class ExitReceiver : public QObject
{
    Q_OBJECT
public:
    int exits = 0;
public Q_SLOTS:
    void triggeredExit() { ++exits; }
};

} // namespace

TEST(Actions, ConnectTriggeredToAMemberFunction)
{
    Actions actions;
    ExitReceiver receiver;
    actions.connectTriggered(Actions::FileExit, &receiver, &ExitReceiver::triggeredExit);
    // Id 27 has no definition, so there is no action to connect; the call must pass without
    // effect.
    actions.connectTriggered(27, &receiver, &ExitReceiver::triggeredExit);
    actions.action(Actions::FileExit)->trigger();
    EXPECT_EQ(receiver.exits, 1);
}

TEST(StartPageBars, MenuBarHasFileAndAboutAndTheToolBarOneButton)
{
    Actions actions;
    MenuBar menuBar(actions, MenuBar::StartPage);
    // Comparing the lists below checks the order of the entries and that they are the very objects
    // Actions hands out, so a state set on an action shows wherever it appears.
    const QList<QAction*> menus = menuBar.menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&About"));
    EXPECT_EQ(menus[0]->menu()->actions(),
              (QList<QAction*> {actions.action(2), actions.action(8), actions.action(9)}));
    EXPECT_EQ(menus[1]->menu()->actions(), (QList<QAction*> {actions.action(54), actions.action(55)}));

    ToolBarArea toolBarArea(actions, false);
    EXPECT_EQ(toolBarArea.toolBar()->actions(), QList<QAction*> {actions.action(2)});
    EXPECT_EQ(toolBarArea.palette().color(QPalette::Window), QColor(51, 51, 51));
}

TEST(StartPageBars, ToolBarDoubleClickNeverReachesTheWindow)
{
    class Window : public QWidget
    {
    public:
        int doubleClicks = 0;
    protected:
        void mouseDoubleClickEvent(QMouseEvent*) override { ++doubleClicks; }
    } window;
    // The window deletes the tool bar as its child. Qt passes a mouse event that a widget ignores
    // on to its parent, so the count stays 0 only if the tool bar accepts the double click itself.
    auto* toolBar = new CustomToolBar(&window);
    toolBar->resize(100, 30);
    window.show();
    QTest::mouseDClick(toolBar, Qt::LeftButton, Qt::NoModifier, QPoint(90, 10));
    EXPECT_EQ(window.doubleClicks, 0);
    // Proves that the counter works, without which the 0 above would mean little.
    QTest::mouseDClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(window.doubleClicks, 1);
}

TEST(ClickableLabel, PressEmitsClicked)
{
    ClickableLabel label(QStringLiteral("Back"));
    QSignalSpy clicked(&label, &ClickableLabel::clicked);
    // There is no release: the signal belongs to the press.
    QTest::mousePress(&label, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

namespace {

// Drags a handle of a 400 x 300 window at (100, 100) with minimum size
// 200 x 150 from (0, 0) to (dx, dy).
QRect drag(ResizeHandle::Type type, int dx, int dy)
{
    QWidget target;
    target.setMinimumSize(200, 150);
    target.move(100, 100);
    target.resize(400, 300);
    ResizeHandle handle(nullptr, &target, type);
    // The local position stays at (1, 1) while the global one moves, so the drag distance can come
    // only from the global points. A move event names no button of its own; the held left button
    // is in the buttons argument.
    const auto send = [&handle](QEvent::Type kind, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(kind, QPointF(1, 1), QPointF(global), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(&handle, &event);
    };
    send(QEvent::MouseButtonPress, QPoint(1000, 1000), Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(1000 + dx, 1000 + dy), Qt::NoButton, Qt::LeftButton);
    return QRect(target.pos(), target.size());
}

} // namespace

// The edge opposite the handle stays put. Dragging TopLeft by (300, 50) leaves a width of 100,
// which is raised to 200, so x becomes 500 - 200 = 300, while the height becomes 250. A right edge
// stops at the minimum, but a left or top handle dragged past it alone changes nothing: Left by
// 250 would leave 150. A corner stops in one direction as long as the other still has room.
TEST(ResizeHandle, DraggingResizesWithinTheMinimumSize)
{
    struct Case { ResizeHandle::Type type; int dx; int dy; QRect expected; };
    const Case cases[] = {
        {ResizeHandle::BottomRight, 50, 20, {100, 100, 450, 320}},
        {ResizeHandle::Bottom, 50, -20, {100, 100, 400, 280}},
        {ResizeHandle::Right, -30, 0, {100, 100, 370, 300}},
        {ResizeHandle::Right, -350, 0, {100, 100, 200, 300}},      // right edge stops at the minimum
        {ResizeHandle::Left, 30, 0, {130, 100, 370, 300}},
        {ResizeHandle::Left, 250, 0, {100, 100, 400, 300}},        // left edge past the minimum: nothing changes
        {ResizeHandle::Top, 0, -40, {100, 60, 400, 340}},
        {ResizeHandle::Top, 0, 200, {100, 100, 400, 300}},
        {ResizeHandle::TopLeft, 300, 50, {300, 150, 200, 250}},    // bottom-right corner stays at (500, 400)
        {ResizeHandle::TopLeft, 50, 300, {150, 250, 350, 150}},
        {ResizeHandle::TopLeft, 300, 300, {100, 100, 400, 300}},   // into the minimum both ways: nothing changes
        {ResizeHandle::TopRight, -300, -50, {100, 50, 200, 350}},
        {ResizeHandle::TopRight, -10, 10, {100, 110, 390, 290}},
        {ResizeHandle::BottomLeft, -20, 20, {80, 100, 420, 320}},
        {ResizeHandle::TitleRowLeft, -10, 0, {90, 100, 410, 300}},
        {ResizeHandle::TitleRowRight, 10, 0, {100, 100, 410, 300}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drag(c.type, c.dx, c.dy), c.expected) << c.type << " by " << c.dx << "," << c.dy;
}

TEST(ResizeHandle, AppearanceAndNullTarget)
{
    // A corner handle is black whatever colour it is given; a side handle takes the colour.
    ResizeHandle corner(nullptr, nullptr, ResizeHandle::TopLeft, Qt::red, 2);
    EXPECT_EQ(corner.palette().color(QPalette::Window), QColor(Qt::black));
    ResizeHandle side(nullptr, nullptr, ResizeHandle::Bottom, Qt::red, 2);
    EXPECT_EQ(side.palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(side.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(side.minimumSize(), QSize(Common::scaledSize(2), Common::scaledSize(2)));
    QSignalSpy resized(&side, &ResizeHandle::resized);
    // With no target, pressing and moving must neither crash nor emit resized.
    QTest::mousePress(&side, Qt::LeftButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 50), QPointF(5, 50), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&side, &move);
    EXPECT_EQ(resized.count(), 0);
}

TEST(QZCApplication, UserActivityTypes)
{
    // Each number from 0 to 999 is checked both ways, so a type reported by mistake fails just as
    // a missed one does. Application-defined events start at QEvent::User, which is 1000, and stay
    // outside.
    const std::set<int> reported {2, 3, 4, 5, 6, 7, 31, 51, 129, 156, 157, 168};
    for (int type = 0; type < 1000; ++type)
        EXPECT_EQ(QZCApplication::isUserActivity(static_cast<QEvent::Type>(type)), reported.count(type) > 0) << type;
}

TEST(QZCApplication, ActivityIsReportedAndTheEventStillArrives)
{
    FakeControllerLink link;
    QLineEdit edit;
    edit.show();
    // Key input needs an active window and a focused widget, which showing alone may not provide.
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QTest::keyClick(&edit, Qt::Key_X);
    EXPECT_EQ(edit.text(), QStringLiteral("x"));
    EXPECT_GE(link.activityReports, 2); // press and release at least

    // Taken after the key click, whose number of reports is only bounded from below. From here
    // each event is sent directly, so exact differences can be checked: the scene move adds none,
    // the scene press and the hover move one each.
    const int before = link.activityReports;
    QGraphicsSceneMouseEvent sceneMove(QEvent::GraphicsSceneMouseMove);
    QCoreApplication::sendEvent(&edit, &sceneMove);
    EXPECT_EQ(link.activityReports, before);
    QGraphicsSceneMouseEvent scenePress(QEvent::GraphicsSceneMousePress);
    QCoreApplication::sendEvent(&edit, &scenePress);
    EXPECT_EQ(link.activityReports, before + 1);
    QHoverEvent hover(QEvent::HoverMove, QPointF(1, 1), QPointF(0, 0));
    QCoreApplication::sendEvent(&edit, &hover);
    EXPECT_EQ(link.activityReports, before + 2);
}

#include "WidgetsAndActionsTest.moc"
