// The value display and the line edit against a recording controller link:
// the nearest table entry, the shown text, stepping by keys and wheel, the
// double tap that opens the keypad or the value list; the keypad's key rules
// and its conversion of typed numbers through the demo specification.

#include "Controller/ControllerFacade.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Dialogs/CustomDialogTitleBar.h"
#include "View/Dialogs/CustomMessageBox.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/DialogControlModeList.h"
#include "View/Widgets/InputValueDialog.h"
#include "View/Widgets/KeyButton.h"
#include "View/Widgets/LineEdit.h"
#include "View/Widgets/NearestValueIndex.h"
#include "View/Widgets/Value.h"
#include "View/Widgets/ValueListPopup.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetKeys.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/NextModalDialog.h"
#include "tests/Widgets/ListPopupChecks.h"
#include "tests/Widgets/WidgetTestSupport.h"
#include "tools/demofile/DemoProject.h"

#include <QGraphicsScene>
#include <QAction>
#include <QApplication>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace WidgetTest;

namespace {

using Events = std::vector<std::string>;

// Each row goes through both lookups, the walk and the halving one, and must give the same index.
// On a tie the later entry wins whichever way the table runs: 25 is as near to 0 as to 50 and
// gives index 1, and 75 in {100, 50, 0} gives index 1 too.
TEST(NearestValueIndex, PicksTheNearerEntryTheLaterOnATieAndTheEndsBeyond)
{
    struct Row
    {
        std::vector<int> values;
        int value;
        int index;
    };
    // The INT32_MIN rows pin the distance arithmetic: the gap between INT32_MIN and 0 does not fit
    // a 32-bit int, so a distance taken in int would overflow and pick the wrong entry. In the
    // last row -60 is 60 away from 0 and 40 away from -100, hence index 1.
    for (const Row& row : {Row {{0, 50, 100}, 25, 1}, Row {{0, 50, 100}, 26, 1}, Row {{0, 50, 100}, 24, 0},
                           Row {{0, 50, 100}, 500, 2}, Row {{0, 50, 100}, -500, 0}, Row {{100, 50, 0}, 60, 1},
                           Row {{100, 50, 0}, 75, 1}, Row {{100, 50, 0}, 80, 0}, Row {{7}, 3, 0},
                           Row {{INT32_MIN, 0}, INT32_MIN, 0}, Row {{0, INT32_MIN}, INT32_MIN, 1},
                           Row {{0, -100, INT32_MIN}, -60, 1}}) {
        // Kept so that the last check of the loop can tell whether a lookup reordered or changed
        // the table it was given.
        const std::vector<int> before = row.values;
        EXPECT_EQ(nearestValueIndex(row.value, row.values), row.index) << row.value;
        EXPECT_EQ(nearestValueIndex(row.value, row.values, true), row.index) << row.value << ", by halving";
        EXPECT_EQ(row.values, before);
    }
    // Neither lookup may fall back to index 0 here, because a caller would then read an entry that
    // does not exist.
    EXPECT_FALSE(nearestValueIndex(5, {})) << "an empty table places nothing";
    EXPECT_FALSE(nearestValueIndex(5, {}, true));
}

// Halving finds what the walk finds on every table that runs one way, for
// every value around its entries; a table that does not is walked.
TEST(NearestValueIndex, HalvingFindsWhatTheWalkFinds)
{
    // Rises to 300, drops to 100 and rises again, so halving could discard the half that holds the
    // nearest entry.
    const std::vector<int> neitherWay {0, 300, 100, 200, 400};
    // The repeated entries matter as much as the directions: with {0, 0, 10, 10, 10, 20} both
    // lookups have to settle on the same one of several equal entries, and {5, 5, 5} has no
    // direction at all yet still counts as running one way.
    const std::vector<std::vector<int>> tables = {
        {-32768, -3000, -2000, -1000, 0, 500, 1000}, {1000, 500, 0, -1000, -2000}, {0, 0, 10, 10, 10, 20},
        {5, 5, 5},                                   {-7, 3},                      neitherWay,
    };
    for (const std::vector<int>& table : tables) {
        // The answer is handed on as the halving flag. For neitherWay it is false, both sides of
        // the comparison below then walk, and the check that counts for that table is the one on
        // runsOneWay itself.
        const bool oneWay = runsOneWay(table);
        EXPECT_EQ(oneWay, table != neitherWay);
        for (const int entry : table) {
            // 600 to each side in steps of 25 reaches past the ends and onto exact ties: around
            // entry 0 of the first table the value 250 is hit, midway between 0 and 500.
            for (int value = entry - 600; value <= entry + 600; value += 25) {
                EXPECT_EQ(nearestValueIndex(value, table, oneWay), nearestValueIndex(value, table))
                    << value << " in a table of " << table.size();
            }
        }
    }
}

// Holds one widget at a time in a visible view and plays both sides of it: report() acts as the
// device, the key, wheel() and doubleTap() input acts as the operator, and sent() reads back what
// the widget asked the link to set. Device 7 and address P0 tie these together; properties() and
// report() must name the same pair or the widget never hears a report.
class ValueBoxFixture : public ::testing::Test
{
protected:
    ValueBoxFixture()
    {
        link.deviceModels[7] = "DZM";
        RecordingControllerLink::Parameter level;
        level.behavior = "Standard";
        level.means = "Input";
        level.unit = "dB";
        // values and contactValues run in parallel: entry i is shown as values[i] and travels as
        // contactValues[i], so "-10.0" is -1000 on the device. Adding an entry means adding to
        // both.
        level.values = {"-inf", "-10.0", "0.0", "10.0"};
        level.contactValues = {-32768, -1000, 0, 1000};
        link.parameters[{"DZM", "Level"}] = level;
        // The device values are neither the row numbers nor all positive. A widget that sent the
        // row, or took -1 to mean "nothing chosen", would fail the value list test.
        RecordingControllerLink::Parameter source;
        source.behavior = "Standard";
        source.means = "List";
        source.values = {"Mic", "Line", "USB"};
        source.contactValues = {-1, 0, 7};
        link.parameters[{"DZM", "Source"}] = source;
        // A text parameter has no table; what it shows is its name or the text the device reports.
        RecordingControllerLink::Parameter name;
        name.behavior = "Text";
        name.name = "Channel Name";
        link.parameters[{"DZM", "Name"}] = name;
        // A standard parameter without entries, for the lookup that finds nothing.
        RecordingControllerLink::Parameter empty;
        empty.behavior = "Standard";
        empty.means = "Input";
        link.parameters[{"DZM", "Empty"}] = empty;
        // View and scene rectangle have the same size, so the scene point that wheel() and
        // doubleTap() aim at is certain to be visible.
        view.setFixedSize(400, 300);
        view.setSceneRect(0, 0, 400, 300);
        view.show();
    }

    // Starts from the defaults of the widget type and overrides what the tests rely on. The
    // rectangle covers 20 to 220 across and 20 to 80 down, so the scene point (100, 50) used for
    // wheel and mouse lies inside the widget.
    DictionaryType properties(const std::string& type, const std::string& parameter) const
    {
        DictionaryType p = DefaultWidgetProperties::defaultWidgetProperties(type);
        p.set(WIDGET_APPEARANCE_POSITIONX, 0, 20);
        p.set(WIDGET_APPEARANCE_POSITIONY, 0, 20);
        p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 200);
        p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 60);
        p.set(WIDGET_CONTROL_DEVICEID, 0, 7);
        p.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("P0"));
        p.set(WIDGET_CONTROL_PARAMETERID, 0, parameter);
        p.set(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string());
        return p;
    }

    // Replaces the widget built before, which is destroyed by the assignment: a reference returned
    // by an earlier call must not be used after the next one. With operate false the widget is
    // built as in the design view.
    template <class Kind>
    Kind& build(const DictionaryType& p, bool operate = true)
    {
        widget = createWidget(p, operate);
        scene.addItem(widget->graphicsItem());
        // Lets the calls queued while building run first and only then empties the record, so that
        // nothing from the construction shows up later in sent().
        processQueuedCalls();
        link.clearEvents();
        // The reference form throws std::bad_cast when the factory made another kind, which fails
        // the test at once instead of handing on a null pointer.
        return dynamic_cast<Kind&>(*widget);
    }

    // Gives the item the focus because the scene passes key events to its focus item; without it
    // the key clicks on the viewport would not reach the line edit.
    LineEdit& lineEdit(const std::string& parameter)
    {
        LineEdit& edit = build<LineEdit>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", parameter));
        edit.setFocus();
        return edit;
    }

    // Stands in for a message from the device. The queued calls have to run before a test looks at
    // the widget, as the shown text may be updated through them.
    void report(int value, const std::string& text = std::string())
    {
        link.registry.forEachObserver(7, "P0", [&](IParamObserver& o) { o.notifyRawValue(0, value, text); });
        processQueuedCalls();
    }

    // Returns the values of the recorded set events in the order they were sent and skips other
    // events. From a line starting "set 1000 " it takes the four characters from position 4 up to
    // the next space, giving "1000".
    Events sent() const
    {
        Events values;
        for (const std::string& line : link.events())
            if (line.rfind("set ", 0) == 0)
                values.push_back(line.substr(4, line.find(' ', 4) - 4));
        return values;
    }

    // The delta is an angle in eighths of a degree, so 120 is one notch of a common wheel and the
    // sign gives the direction. The event goes to the viewport, as a real one would, and the view
    // finds the item under the point.
    void wheel(int delta)
    {
        const QPoint point = view.mapFromScene(100, 50);
        QWheelEvent event(point, view.viewport()->mapToGlobal(point), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    // A double click, then the release that ends it.
    void doubleTap()
    {
        const QPoint point = view.mapFromScene(100, 50);
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // widget goes while the view, the scene and the link still stand.
    RecordingControllerLink link;
    QGraphicsScene scene;
    QGraphicsView view {&scene};
    std::unique_ptr<IWidget> widget;
};

TEST_F(ValueBoxFixture, TheValueDisplayFollowsTheDeviceWithTheUnit)
{
    Value& value = build<Value>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", "Level"));
    struct Row
    {
        int reported;
        const char* shown;
    };
    // With entries at -32768, -1000, 0 and 1000, a reported -400 is 400 away from 0 and 600 away
    // from -1000 and shows "0.0dB", while -600 is nearer to -1000. Values beyond either end show
    // the end entry, and the unit is appended even to "-inf".
    for (const Row& row : {Row {0, "0.0dB"}, Row {-400, "0.0dB"}, Row {-600, "-10.0dB"}, Row {5000, "10.0dB"},
                           Row {-40000, "-infdB"}}) {
        report(row.reported);
        EXPECT_EQ(value.displayedText(), row.shown) << row.reported;
    }
    EXPECT_FALSE(value.isSelectable());
    // Focus is given on purpose, so that a display that did handle keys would get the key and be
    // caught by the check below.
    value.setFocus();
    QTest::keyClick(view.viewport(), Qt::Key_Up);
    wheel(120);
    EXPECT_EQ(sent(), Events {}) << "a display never sends";
}

TEST_F(ValueBoxFixture, TextsEmptyTablesAndTheDesignView)
{
    Value& named = build<Value>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", "Name"));
    EXPECT_EQ(named.displayedText(), "Channel Name") << "the parameter's name until the device sends its text";
    // The text comes from the device's message and is shown as it stands; the raw value 0 sent
    // with it plays no part, as there is no table to look it up in.
    report(0, "Stage box");
    EXPECT_EQ(named.displayedText(), "Stage box");

    Value& empty = build<Value>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", "Empty"));
    // There is no nearest entry to a value in an empty table, so the text stays empty instead of
    // showing the raw 5.
    report(5);
    EXPECT_EQ(empty.displayedText(), QString()) << "an empty table shows nothing";

    // Built for the design view, the widget has had no report and shows none of the Level table's
    // texts, nor the unit.
    Value& design = build<Value>(properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_VALUE", "Level"), false);
    EXPECT_EQ(design.displayedText(), "100");
}

// A line edit of the design view loads its parameter as it is built and
// again at every assignment: a text parameter shows its name, a standard one
// the designer's text.
TEST_F(ValueBoxFixture, TheDesignViewsLineEditLoadsItsParameterAtEveryAssignment)
{
    const char* const lineEditType = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT";
    LineEdit& named = build<LineEdit>(properties(lineEditType, "Name"), false);
    EXPECT_EQ(named.displayedText(), "Channel Name");
    EXPECT_EQ(named.behavior(), "Text");

    LineEdit& level = build<LineEdit>(properties(lineEditType, "Level"), false);
    EXPECT_EQ(level.behavior(), "Standard");
    EXPECT_EQ(level.displayedText(), "100") << "no device value in the design view";
    // An assignment carries device, address and parameter together as one property value, so the
    // widget never sees a new parameter paired with an old address.
    DictionaryType assignment;
    assignment.set(WIDGET_CONTROL_DEVICEID, 0, 7);
    assignment.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("P1"));
    assignment.set(WIDGET_CONTROL_PARAMETERID, 0, std::string("Name"));
    // No queued calls are run before the next check: the widget has to load the new parameter
    // within this call.
    level.propertyChanged(WIDGET_PARAMETERASSIGNMENT, 0, assignment);
    EXPECT_EQ(level.displayedText(), "Channel Name");
}

// Starting from -1000, the entry one up is 0 and the one down is -32768. The device never answers
// in this test, and three upward keys in a row each send 0: the step is taken from the last
// reported value, not from the last sent one.
TEST_F(ValueBoxFixture, KeysAndWheelStepTheLineEditThroughItsTable)
{
    lineEdit("Level");
    report(-1000);
    struct Row
    {
        Qt::Key key;
        Events sent;
    };
    for (const Row& row : {Row {Qt::Key_Up, {"0"}}, Row {Qt::Key_PageUp, {"0"}}, Row {Qt::Key_Plus, {"0"}},
                           Row {Qt::Key_Down, {"-32768"}}, Row {Qt::Key_PageDown, {"-32768"}},
                           Row {Qt::Key_Minus, {"-32768"}}, Row {Qt::Key_Left, {}}}) {
        link.clearEvents();
        QTest::keyClick(view.viewport(), row.key);
        EXPECT_EQ(sent(), row.sent) << row.key;
    }
    struct Turn
    {
        int delta;
        Events sent;
    };
    // The direction comes from the sign of the delta; a delta of 0, as a purely sideways turn has,
    // must not count as a step either way.
    for (const Turn& turn : {Turn {120, {"0"}}, Turn {-120, {"-32768"}}, Turn {0, {}}}) {
        link.clearEvents();
        wheel(turn.delta);
        EXPECT_EQ(sent(), turn.sent) << turn.delta;
    }
    // 1000 is the last entry, so there is none to step to and the widget must neither wrap round
    // nor send the same value again.
    report(1000);
    link.clearEvents();
    QTest::keyClick(view.viewport(), Qt::Key_Up);
    EXPECT_EQ(sent(), Events {}) << "nothing beyond the last entry";
}

TEST_F(ValueBoxFixture, AReadOnlyLineEditTakesNoInputButShowsValues)
{
    DictionaryType p = properties("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_LINEEDIT", "Level");
    // Set among the properties before the widget is built, so the line edit is read-only from the
    // start.
    p.set(WIDGET_GENERAL_READONLY, 0, true);
    LineEdit& edit = build<LineEdit>(p);
    edit.setFocus();
    report(0);
    QTest::keyClick(view.viewport(), Qt::Key_Up);
    wheel(120);
    doubleTap();
    EXPECT_EQ(sent(), Events {});
    // The dialog is made when it is first opened, so a null pointer shows that the double tap got
    // nowhere.
    EXPECT_EQ(edit.inputDialog(), nullptr);
    EXPECT_EQ(edit.displayedText(), "0.0dB");
}

TEST_F(ValueBoxFixture, ADoubleTapOpensTheKeypadOnTheReleaseAndReturnSendsTheTypedEntry)
{
    LineEdit& edit = lineEdit("Level");
    report(0);
    const QPoint point = view.mapFromScene(100, 50);
    // The double click and its release are sent apart here, unlike in doubleTap(), to show which
    // of the two opens the keypad.
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    EXPECT_EQ(edit.inputDialog(), nullptr) << "the double click alone opens nothing";
    bool shown = false;
    // Has to be set up before the release: the keypad runs modally inside that event, and the call
    // returns only once the keypad is closed. What the handler sees is kept in a flag and checked
    // afterwards.
    onNextDialog<InputValueDialog>([&](InputValueDialog& dialog) {
        shown = dialog.input()->text() == "0.0dB" && dialog.input()->selectedText() == "0.0dB";
        dialog.input()->setText("-10.0");
        QTest::keyClick(&dialog, Qt::Key_Return);
    });
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    // The line edit keeps its keypad after it closes, which is why the pointer can be asked for
    // visibility below.
    ASSERT_TRUE(edit.inputDialog());
    EXPECT_TRUE(shown) << "the keypad opens with the shown value selected";
    EXPECT_EQ(sent(), Events {"-1000"});
    EXPECT_FALSE(edit.inputDialog()->isVisible());

    link.clearEvents();
    onNextDialog<InputValueDialog>([&](InputValueDialog& dialog) {
        // "10" would be a valid entry, so the empty record below is owed to Escape and not to a
        // refused text.
        dialog.input()->setText("10");
        QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    doubleTap();
    EXPECT_EQ(sent(), Events {}) << "Escape closes without sending";
}

// A refused text sends nothing: the keypad stays open, says why under the
// input line, and the next text that the table takes goes out as usual.
TEST_F(ValueBoxFixture, ARefusedTextKeepsTheKeypadOpenAndSaysWhy)
{
    LineEdit& edit = lineEdit("Level");
    report(0);
    struct Step
    {
        const char* typed;
        const char* said; // nullptr: sent, and the keypad closed
    };
    // The accepted text stands last because it closes the keypad and ends the loop. "11" shows
    // that typed numbers are not pulled to the nearest end as reported ones are, and the stated
    // range begins at -10.0dB because the "-inf" entry is no number.
    const Step steps[] = {{"1e999", "Not a number."},
                          {"11", "Out of range: -10.0dB to 10.0dB."},
                          {"0x5", "Not a number."},
                          {"-", "Not a number."},
                          {"10.0", nullptr}};
    std::vector<QString> said;
    std::vector<bool> stayedOpen;
    onNextDialog<InputValueDialog>([&](InputValueDialog& dialog) {
        for (const Step& step : steps) {
            dialog.input()->setText(QString::fromLatin1(step.typed));
            EXPECT_TRUE(dialog.message()->isHidden()) << "a new text clears the last refusal";
            QTest::keyClick(&dialog, Qt::Key_Return);
            // A hidden message is stored as an empty string, which is what the steps without a
            // refusal are compared with below.
            said.push_back(dialog.message()->isHidden() ? QString() : dialog.message()->text());
            stayedOpen.push_back(dialog.isVisible());
            // If the keypad closes too early, the list of results stays shorter than the steps and
            // the size check after doubleTap() reports it.
            if (!dialog.isVisible())
                break;
        }
        dialog.hide(); // a keypad that stayed open fails below instead of waiting here
    });
    doubleTap();
    // Fatal on purpose: the loop below pairs results and steps by index, and pairs from a run cut
    // short would mislead.
    ASSERT_EQ(said.size(), std::size(steps));
    for (std::size_t i = 0; i < said.size(); ++i) {
        EXPECT_EQ(said[i], steps[i].said ? QString::fromLatin1(steps[i].said) : QString()) << steps[i].typed;
        EXPECT_EQ(stayedOpen[i], steps[i].said != nullptr) << steps[i].typed;
    }
    EXPECT_EQ(sent(), Events {"1000"}) << "only the number inside the table";
    EXPECT_FALSE(edit.inputDialog()->isVisible());
}

namespace {

// What a held-down key sends to the window that has the focus: auto-repeated
// presses and releases.
void sendHeldEscape(QWidget* focus)
{
    // The last constructor argument marks each event as auto-repeat. No first press without that
    // mark is sent, as the key went down before this window had the focus.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(focus, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(focus, &release);
    }
}

// The text has to match the key's caption exactly; the result is null when no key bears it.
KeyButton* keyNamed(QDialog& dialog, const QString& text)
{
    for (KeyButton* button : dialog.findChildren<KeyButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

// One value for each way the test below closes the keypad. A new way needs a row in its table and
// a case in its switch.
enum class Closing { Escape, TitleBarClose, Cancel, Ok, WindowSystem, ScreenLock };

} // namespace

// Every way the keypad closes leaves nothing behind: the next pop-up opens
// and stays open. Escape is sent as a sender that routes each key event to
// the window with the focus at that moment: when the keypad is gone before
// the key's release, the release goes astray, the window system keeps the
// key held down and its auto-repeat reaches the next pop-up.
TEST_F(ValueBoxFixture, EveryWayOfClosingTheKeypadLetsTheNextPopUpOpen)
{
    lineEdit("Level");
    report(0);
    struct Way
    {
        const char* name;
        Closing closing;
        Events sent;
    };
    const Way ways[] = {{"Escape to its window", Closing::Escape, {}},
                        {"title bar close button", Closing::TitleBarClose, {}},
                        {"Cancel", Closing::Cancel, {}},
                        {"OK", Closing::Ok, {"1000"}},
                        {"window system", Closing::WindowSystem, {}},
                        {"screen lock", Closing::ScreenLock, {}}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        link.clearEvents();
        // Set when the keypad vanishes on the press alone; the second pop-up is then given the
        // auto-repeat that would follow in a real session.
        bool keyHeld = false;
        bool firstShown = false;
        bool firstClosed = false;
        // This handler runs inside the doubleTap() below, so the flags it captures by reference
        // are filled in when that call returns.
        onNextDialog<InputValueDialog>([&](InputValueDialog& dialog) {
            firstShown = true;
            switch (way.closing) {
            case Closing::Escape: {
                QWidget* focus = dialog.input();
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(focus, &press);
                // A release is delivered only while the window is still there to take it. A keypad
                // that closed on the press would leave the key down for the next window.
                if (dialog.isVisible()) {
                    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                    QCoreApplication::sendEvent(focus, &release);
                } else {
                    keyHeld = true;
                }
                break;
            }
            case Closing::TitleBarClose:
                dialog.titleBar()->closeAction()->trigger();
                break;
            case Closing::Cancel:
                keyNamed(dialog, QStringLiteral("Cancel"))->click();
                break;
            case Closing::Ok:
                // 10.0 differs from the reported 0, so the 1000 in the record can come only from
                // this OK.
                dialog.input()->setText(QStringLiteral("10.0"));
                keyNamed(dialog, QStringLiteral("OK"))->click();
                break;
            case Closing::WindowSystem:
                ASSERT_TRUE(dialog.windowHandle());
                // Closing through the native window takes the path of a close asked for by the
                // window system, not that of a button in the dialog.
                dialog.windowHandle()->close();
                break;
            case Closing::ScreenLock:
                dialog.lockScreen();
                break;
            }
            // Read before the hide() below, which would otherwise make a keypad that failed to
            // close look closed.
            firstClosed = !dialog.isVisible();
            dialog.hide(); // one that stayed open fails below instead of waiting here
        });
        doubleTap();
        ASSERT_TRUE(firstShown);
        EXPECT_TRUE(firstClosed);
        EXPECT_EQ(sent(), way.sent);

        bool secondStayedOpen = false;
        onNextDialog<InputValueDialog>([&](InputValueDialog& dialog) {
            if (keyHeld)
                sendHeldEscape(dialog.input());
            // Visible is not enough: the pop-up must also be the active modal window, or the
            // operator could not use it.
            secondStayedOpen = dialog.isVisible() && QApplication::activeModalWidget() == &dialog;
            keyNamed(dialog, QStringLiteral("Cancel"))->click();
        });
        doubleTap();
        EXPECT_TRUE(secondStayedOpen);
        // A modal window left over here would block input to the next way of closing and spoil its
        // result.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A pop-up closes on an Escape pressed and released in it; the auto-repeat of
// an Escape held down since before it showed, or the release of a press that
// another window took, closes none of them.
TEST(PopUpEscape, OnlyAnEscapePressedAndReleasedInThePopUpClosesIt)
{
    RecordingControllerLink link;
    struct Kind
    {
        const char* name;
        std::function<std::unique_ptr<CustomDialog>()> make;
    };
    // Functions rather than finished dialogs, so that each pop-up is made in its own round and is
    // gone before the next one. A further kind of pop-up gets the same checks by adding a row.
    const Kind kinds[] = {
        {"keypad", [] { return std::make_unique<InputValueDialog>(nullptr, nullptr, "DZM", "Level", nullptr); }},
        {"value list", [] { return std::make_unique<ValueListPopup>(nullptr, "DZM", "Source", "Source", nullptr); }},
        {"confirmation",
         [] {
             return std::make_unique<CustomMessageBox>(nullptr,
                                                       std::vector<int> {CustomMessageBox::Yes, CustomMessageBox::No});
         }},
        {"track list", [] { return std::make_unique<DialogControlModeList>(nullptr); }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        std::unique_ptr<CustomDialog> popUp = kind.make();
        // Uses show() and not a modal run, so control stays here and the events can be sent one by
        // one.
        popUp->show();
        // Keys go to the child that has the focus, as in use, or to the pop-up itself when no
        // child has it. The pop-up therefore has to notice an Escape that arrives at its child.
        QWidget* focus = popUp->focusWidget() ? popUp->focusWidget() : popUp.get();
        sendHeldEscape(focus);
        EXPECT_TRUE(popUp->isVisible()) << "a key held since before it showed";
        // Not marked as auto-repeat, so the pop-up can turn it down only by remembering that it
        // saw no press of its own.
        QKeyEvent strayRelease(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &strayRelease);
        EXPECT_TRUE(popUp->isVisible()) << "a release whose press another window took";
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &press);
        EXPECT_TRUE(popUp->isVisible()) << "until the key is released";
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(focus, &release);
        EXPECT_FALSE(popUp->isVisible()) << "pressed and released in it";

        // What the press noted ends when the pop-up hides: shown again, it
        // does not close on a release alone.
        popUp->show();
        QCoreApplication::sendEvent(focus, &press);
        popUp->hide();
        popUp->show();
        QCoreApplication::sendEvent(focus, &release);
        EXPECT_TRUE(popUp->isVisible()) << "a press from before it hid";
        popUp->hide();
    }
}

TEST_F(ValueBoxFixture, TheValueListSendsTheTappedEntrysDeviceValue)
{
    LineEdit& edit = lineEdit("Source");
    // 7 is the device value of the third entry; the list must open on "USB" by that value and not
    // by a row number.
    report(7);
    QString current;
    int rows = 0;
    onNextDialog<ValueListPopup>([&](ValueListPopup& popup) {
        rows = popup.list()->count();
        // A missing current item becomes an empty text, so the comparison below fails instead of
        // the test crashing.
        current = popup.list()->currentItem() ? popup.list()->currentItem()->text() : QString();
        QListWidgetItem* mic = popup.list()->item(0);
        // An item view takes mouse events on its viewport, and visualItemRect() is given in
        // viewport coordinates, so the click lands in the middle of the row.
        QTest::mouseClick(popup.list()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          popup.list()->visualItemRect(mic).center());
    });
    doubleTap();
    ASSERT_TRUE(edit.valueListPopup());
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(current, "USB") << "the shown entry is current";
    EXPECT_EQ(sent(), Events {"-1"}) << "the entry's device value, even -1";
    EXPECT_FALSE(edit.valueListPopup()->isVisible());
}

// The value list as the operator opens it from the line edit (the shown
// entry made current, then run modally): as tall as its rows up to its
// full height, beyond which it scrolls, and open on its first row, or on
// the current entry when the rows do not all fit.
TEST_F(ValueBoxFixture, TheValueListOpensOnItsFirstOrCurrentRowAsTallAsItsRows)
{
    // Copies Source to keep its "List" means, which makes a double tap open the list and not the
    // keypad. The device values are the row numbers, so report(n) makes row n current.
    const auto table = [&](const std::string& parameter, std::vector<std::string> texts) {
        RecordingControllerLink::Parameter list = link.parameters[{"DZM", "Source"}];
        list.values = std::move(texts);
        list.contactValues.clear();
        for (std::size_t i = 0; i < list.values.size(); ++i)
            list.contactValues.push_back(static_cast<int>(i));
        link.parameters[{"DZM", parameter}] = list;
    };
    table("One", {"Mic"});
    table("Two", {"Mic", "Line"});
    table("Four", {"Mic", "Line", "USB", "Network"});
    std::vector<std::string> inputs;
    for (int i = 0; i < 40; ++i)
        inputs.push_back("Input " + std::to_string(i + 1));
    table("Long", inputs);
    // Scaled the way screen sizes are, so the expected height follows the screen the test runs on.
    const int fullHeight = Common::scaledSize(625);

    // A current row far down is brought to the top: entry 10 opens as row 10 on top. Entry 39, the
    // last of 40, cannot get there because no rows follow to fill the view, so the list stops at
    // its end instead.
    const struct
    {
        const char* name;
        const char* parameter;
        int current; // the entry the line edit shows
        bool fits;
        int top; // -1: the list scrolled to its end, the current row whole
    } cases[] = {
        {"one row", "One", 0, true, 0},
        {"two rows, the second current", "Two", 1, true, 0},
        {"few rows, the first current", "Four", 0, true, 0},
        {"few rows, the last current", "Four", 3, true, 0},
        {"few rows, one in between current", "Four", 2, true, 0},
        {"many rows, the first current", "Long", 0, false, 0},
        {"many rows, one further down current", "Long", 10, false, 10},
        {"many rows, the last current", "Long", 39, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        lineEdit(c.parameter);
        report(c.current);
        bool opened = false;
        ListShown shown;
        QRect currentRow;
        // The two scroll values start out different, so they cannot pass for equal unless the
        // handler filled them in.
        int visibleHeight = 0, scrolledTo = -1, scrollEnd = -2;
        // Everything is measured while the pop-up is on screen and checked after it has closed,
        // since sizes and scroll positions are settled only once it is shown.
        onNextDialog<ValueListPopup>([&](ValueListPopup& popup) {
            opened = true;
            QListWidget& list = *popup.list();
            shown = listShown(popup, list);
            currentRow = list.visualItemRect(list.item(c.current));
            visibleHeight = list.viewport()->height();
            scrolledTo = list.verticalScrollBar()->value();
            scrollEnd = list.verticalScrollBar()->maximum();
            popup.hide();
        });
        doubleTap();
        ASSERT_TRUE(opened);
        // QRect's bottom() is the last row of pixels inside the rectangle, so it must be less than
        // the viewport height, not equal to it.
        EXPECT_TRUE(currentRow.isValid() && currentRow.top() >= 0 && currentRow.bottom() < visibleHeight)
            << "the current entry is whole in view";
        if (c.fits) {
            expectAllRowsShown(shown, fullHeight);
        } else if (c.top >= 0) {
            expectScrollingRows(shown, fullHeight, c.top);
        } else {
            EXPECT_EQ(shown.popupHeight, fullHeight);
            EXPECT_TRUE(shown.scrollBarShown);
            EXPECT_EQ(scrolledTo, scrollEnd) << "scrolled as far as the list goes";
        }
    }
}

// Opened again after the operator scrolled it to its end, the value list
// shows from its first row once more.
TEST_F(ValueBoxFixture, TheValueListOpensAgainOnItsFirstRow)
{
    // Taken from Source for its list behaviour; forty entries are more than the pop-up's full
    // height holds, so there is something to scroll.
    RecordingControllerLink::Parameter list = link.parameters[{"DZM", "Source"}];
    list.values.clear();
    list.contactValues.clear();
    for (int i = 0; i < 40; ++i) {
        list.values.push_back("Input " + std::to_string(i + 1));
        list.contactValues.push_back(i);
    }
    link.parameters[{"DZM", "Long"}] = list;
    lineEdit("Long");
    report(0);
    // -1 is no row, so a handler that never ran fails the checks at the end.
    int topAtFirst = -1, topAfterScrolling = -1, topAgain = -1;
    onNextDialog<ValueListPopup>([&](ValueListPopup& popup) {
        topAtFirst = listShown(popup, *popup.list()).topRow;
        popup.list()->scrollToBottom();
        topAfterScrolling = listShown(popup, *popup.list()).topRow;
        popup.hide();
    });
    doubleTap();
    onNextDialog<ValueListPopup>([&](ValueListPopup& popup) {
        topAgain = listShown(popup, *popup.list()).topRow;
        popup.hide();
    });
    doubleTap();
    EXPECT_EQ(topAtFirst, 0);
    // Proves that the scrolling took effect; without it the last check would pass even if the
    // position were never reset.
    EXPECT_GT(topAfterScrolling, 0);
    EXPECT_EQ(topAgain, 0);
}

// The keypad's key rules on the input line: what each sequence of keys
// leaves, from an empty line, a wholly selected text or a cursor position.
TEST(InputValueKeys, PointUnitLettersAndMinusGoWhereTheyMayOnly)
{
    RecordingControllerLink link;
    InputValueDialog dialog(nullptr, nullptr, "DZM", "Level", nullptr);
    // The keys for minus, kilo and milli are switched on by hand, since a disabled button ignores
    // click() and the rows would then show nothing about the rules.
    for (int key : {InputValueDialog::MinusKey, InputValueDialog::KiloKey, InputValueDialog::MilliKey})
        dialog.setKeyEnabled(key, true);
    const auto key = [&](const QString& text) {
        for (KeyButton* button : dialog.findChildren<KeyButton*>())
            if (button->text() == text)
                return button;
        return static_cast<KeyButton*>(nullptr);
    };
    struct Row
    {
        const char* start;
        int cursor; // -1: the whole text selected
        const char* keys;
        const char* result;
    };
    // A refused key leaves the text and even a full selection alone: "12" selected and then "."
    // stays "12", while "3" replaces it. A minus goes in only at the front and once, a second
    // point is dropped, and a unit letter needs a number before it. "1km" does get through, so the
    // keys are no full check; the conversion turns such a text down.
    for (const Row& row : {Row {"", -1, "-", "-"},        Row {"", -1, ".", ""},         Row {"", -1, "k", ""},
                           Row {"", -1, "m", ""},         Row {"12", -1, "3", "3"},      Row {"12", -1, "-", "-"},
                           Row {"12", -1, ".", "12"},     Row {"12", 2, "-", "12"},      Row {"12", 0, "-", "-12"},
                           Row {"-12", 0, "-", "-12"},    Row {"1.5", 3, ".", "1.5"},    Row {"1k", 2, "k", "1k"},
                           Row {"1k", 2, "m", "1km"},     Row {"", -1, "25.5k", "25.5k"}, Row {"12", 2, "\b", "1"}}) {
        dialog.setInputText(row.start);
        // Placing the cursor drops the selection that setInputText() made, so the next key inserts
        // instead of replacing.
        if (row.cursor >= 0)
            dialog.input()->setCursorPosition(row.cursor);
        for (const char* c = row.keys; *c; ++c) {
            // "\b" in a row stands for the erasing key, which is looked up by its empty caption;
            // at the end of "12" it leaves "1".
            KeyButton* button = *c == '\b' ? key(QString()) : key(QString(QLatin1Char(*c)));
            ASSERT_TRUE(button) << *c;
            button->click();
        }
        EXPECT_EQ(dialog.input()->text(), row.result) << row.start << " + " << row.keys;
    }
}

// Typed texts through the demo specification: the entry each selects, or
// why nothing is sent. Only a plain decimal number (with an optional "k" or
// "m" and the table's unit) inside the table's numbers is sent: a number too
// large to hold, an infinity, hexadecimal or trailing text is never placed
// at an end of the table.
TEST(InputValueConversion, TypedNumbersSelectTheirEntryAndOthersNothing)
{
    ControllerTest::Rig rig;
    ControllerFacade facade(std::move(rig.controller));
    facade.setDeviceSpec(ControllerTest::loadSpec());
    FacadeControllerLink link(facade);
    // choose() is given no link, so it reaches the specification through the installed one; this
    // has to come before the first conversion.
    FacadeControllerLink::install(&link);
    const std::string model = DemoProject::DeviceModel;
    const std::string level = DemoProject::channelOneKey(DemoProject::ChannelLevelId);
    const std::string gain = DemoProject::channelOneKey("InCh.Gain");
    const std::string cutoff = DemoProject::channelOneKey("InCh.HPF");
    const std::string processor = "DZR-8";
    const std::string delay = DemoProject::channelOneKey("Out.Delay");
    using Refusal = InputValueDialog::Refusal;
    // 320 digits exceed the largest double, about 1.8e308, yet the text is a plain decimal number.
    // It is refused as out of range, whereas "1e999" is refused for its exponent form, as "1e1"
    // is.
    const std::string nines(320, '9');
    // Model and parameter are references to the strings named above, which must outlive the rows.
    struct Row
    {
        const std::string& model;
        const std::string& parameter;
        std::string typed;
        std::optional<int> sent;
        Refusal refusal;
    };
    // A number inside the table goes to its nearest entry: -12 selects -10 and sends -1000, and
    // "1.5k" is 1500 and selects 2000. One outside is refused, not moved to the end: "11" and
    // "-70" for the level, "500m" (0.5) for the cutoff. For the delay, "50", "50m" and "0.05s" all
    // mean 50 milliseconds and send 50000.
    const Row rows[] = {
        {model, level, "-10", -1000, Refusal::None},
        {model, level, "10", 1000, Refusal::None},
        {model, level, "-12", -1000, Refusal::None},
        {model, level, "0.0dB", 0, Refusal::None},
        {model, level, "-60.0dB", -6000, Refusal::None},
        {model, level, "-70", std::nullopt, Refusal::OutOfRange},
        {model, level, "11", std::nullopt, Refusal::OutOfRange},
        {model, level, "1e999", std::nullopt, Refusal::NotANumber},
        {model, level, "-1e999", std::nullopt, Refusal::NotANumber},
        {model, level, nines, std::nullopt, Refusal::OutOfRange},
        {model, level, "-" + nines, std::nullopt, Refusal::OutOfRange},
        {model, level, nines + "dB", std::nullopt, Refusal::OutOfRange},
        {model, level, "inf", std::nullopt, Refusal::NotANumber},
        {model, level, "-inf", std::nullopt, Refusal::NotANumber},
        {model, level, "-infdB", std::nullopt, Refusal::NotANumber},
        {model, level, "nan", std::nullopt, Refusal::NotANumber},
        {model, level, "0x5", std::nullopt, Refusal::NotANumber},
        {model, level, "5abc", std::nullopt, Refusal::NotANumber},
        {model, level, "5 ", std::nullopt, Refusal::NotANumber},
        {model, level, "5dBx", std::nullopt, Refusal::NotANumber},
        {model, level, "1e1", std::nullopt, Refusal::NotANumber},
        {model, level, "abc", std::nullopt, Refusal::NotANumber},
        {model, level, "", std::nullopt, Refusal::NotANumber},
        {model, level, "-", std::nullopt, Refusal::NotANumber},
        {model, level, ".", std::nullopt, Refusal::NotANumber},
        {model, level, "-.", std::nullopt, Refusal::NotANumber},
        {model, gain, "66", 6600, Refusal::None},
        {model, gain, "-6", -600, Refusal::None},
        {model, gain, "1e999", std::nullopt, Refusal::NotANumber},
        {model, gain, nines, std::nullopt, Refusal::OutOfRange},
        {model, gain, "-" + nines, std::nullopt, Refusal::OutOfRange},
        {model, gain, "0x10", std::nullopt, Refusal::NotANumber},
        {model, cutoff, "100", 100, Refusal::None},
        {model, cutoff, "2k", 2000, Refusal::None},
        {model, cutoff, "1.5k", 2000, Refusal::None},
        {model, cutoff, "1.0kHz", 1000, Refusal::None},
        {model, cutoff, "20Hz", 20, Refusal::None},
        {model, cutoff, "500m", std::nullopt, Refusal::OutOfRange},
        {model, cutoff, "99k", std::nullopt, Refusal::OutOfRange},
        {model, cutoff, "1e999", std::nullopt, Refusal::NotANumber},
        {model, cutoff, nines + "k", std::nullopt, Refusal::OutOfRange},
        {model, cutoff, "0x14", std::nullopt, Refusal::NotANumber},
        {model, cutoff, "2kk", std::nullopt, Refusal::NotANumber},
        {model, cutoff, "2km", std::nullopt, Refusal::NotANumber},
        {model, cutoff, "-", std::nullopt, Refusal::NotANumber},
        // The delay table counts in milliseconds: a bare number is read in
        // them, as the table reads it.
        {processor, delay, "50", 50000, Refusal::None},
        {processor, delay, "50m", 50000, Refusal::None},
        {processor, delay, "0.05s", 50000, Refusal::None},
        {processor, delay, "100", 100000, Refusal::None},
        {processor, delay, "101", std::nullopt, Refusal::OutOfRange},
        {processor, delay, "1e999", std::nullopt, Refusal::NotANumber},
    };
    for (const Row& row : rows) {
        // Cut to 24 characters so that the rows with 320 digits do not flood the output.
        SCOPED_TRACE(row.parameter + " '" + row.typed.substr(0, 24) + "'");
        const InputValueDialog::Choice choice = InputValueDialog::choose(row.model, row.parameter, row.typed);
        EXPECT_EQ(choice.contactValue, row.sent);
        EXPECT_EQ(choice.refusal, row.refusal);
        // The short form must agree with choose() on every row, and the refusal text is empty
        // exactly when there is no refusal.
        EXPECT_EQ(InputValueDialog::contactValueFor(row.model, row.parameter, row.typed), row.sent);
        EXPECT_EQ(InputValueDialog::refusalText(choice).isEmpty(), row.refusal == Refusal::None);
    }
    // The message names the ends of this parameter's own table, with the unit, so it differs from
    // the range in the keypad test above.
    const InputValueDialog::Choice beyond = InputValueDialog::choose(model, level, "11");
    EXPECT_EQ(InputValueDialog::refusalText(beyond), QStringLiteral("Out of range: -60.0dB to 10.0dB."));
    // The link is a local object; leaving it installed would give later tests a pointer to a
    // destroyed one.
    FacadeControllerLink::install(nullptr);
}

} // namespace
