// Every button kind against a recording controller link: what a touch
// sends, and which look the button shows, as the device's values come back.

#include "Model/PropertyKeys.h"
#include "View/Widgets/Button.h"
#include "View/Widgets/ButtonControlIncDec.h"
#include "View/Widgets/ButtonControlPageControl.h"
#include "View/Widgets/IPageJumpTarget.h"
#include "View/Widgets/ButtonControlRecall.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/IWidgetControl.h"
#include "View/Utility/System/ShellHooks.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Support/ShellHooksKept.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sstream>

using namespace WidgetTest;

namespace {

using Events = std::vector<std::string>;

// The widget type ids choose the kind of button and its default properties. The switching and
// indicator ids are only property values, which a row passes in as text.
const char* const onOff = "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON";
const char* const directSet = "ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON";
const char* const pageControl = "ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON";
const char* const recallType = "ID_RESSTR_WIDGETTYPE_RECALLBUTTON";
const char* const incDec = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_INCDECBUTTON";
const char* const directPlay = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_DIRECTPLAYBUTTON";
const char* const alternate = "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE";
const char* const momentary = "ID_RESSTR_LISTS_SWITCHINGMODE_MOMENTARY";
const char* const stateful = "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL";
const char* const pressMode = "ID_RESSTR_LISTS_INDICATORMODE_PRESS";

// One key's values, slot by slot.
struct Values
{
    // Slot i belongs to parameter i: {WIDGET_CONTROL_ONVALUE, {ON, MAYBE}} gives parameter 0 the
    // text ON and parameter 1 the text MAYBE. A key that applies to the whole button has a single
    // entry, in slot 0.
    DictionaryType::Key key;
    std::vector<boost::any> values;
};

// A button of the type at (10, 10), 100 x 50, with the given parameters
// (device 7, model "DZM") and keys.
DictionaryType buttonProperties(const std::string& type, const std::vector<std::string>& parameterIds,
                                const std::vector<Values>& keys)
{
    // Starting from the type's defaults means a test names only what it is about; every property
    // not set below keeps its default value.
    DictionaryType properties = DefaultWidgetProperties::defaultWidgetProperties(type);
    properties.set(WIDGET_APPEARANCE_POSITIONX, 0, 10);
    properties.set(WIDGET_APPEARANCE_POSITIONY, 0, 10);
    properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 100);
    properties.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 50);
    // The address comes from the slot, not from the parameter id, so two parameters with the same
    // id still get the distinct addresses A0 and A1. run() and sent() rely on this naming to tell
    // them apart.
    for (unsigned i = 0; i < parameterIds.size(); ++i) {
        properties.set(WIDGET_CONTROL_DEVICEID, i, 7);
        properties.set(WIDGET_CONTROL_PARAMETERADDRESS, i, "A" + std::to_string(i));
        properties.set(WIDGET_CONTROL_PARAMETERID, i, parameterIds[i]);
        properties.set(WIDGET_CONTROL_COMPONENTLABEL, i, std::string());
    }
    // These go in last, so a caller's key wins over the defaults and over the geometry above. The
    // paint test below uses this to make a button 140 x 70.
    for (const Values& entry : keys)
        for (unsigned i = 0; i < entry.values.size(); ++i)
            properties.set(entry.key, i, entry.values[i]);
    return properties;
}

// Wraps the text as a std::string. boost::any keeps the exact type it is given, so a bare literal
// would be stored as a const char* and a cast to std::string would fail.
boost::any text(const char* value)
{
    return std::string(value);
}

// Holds the link, a scene and the current button. A test first calls build(), then run() with a
// script, then compares sent() and the button's look. Tests may build several times; each build
// replaces the button but keeps the link's settings.
class ButtonFixture : public ::testing::Test
{
protected:
    // Sets up device 7 as a "DZM" with the parameters that the tests name. A parameter's place in
    // its values list is the position that "value i v" reports and that sent() shows.
    ButtonFixture()
    {
        link.deviceModels[7] = "DZM";
        // Position 0 is OFF and position 1 is ON, so a sent "A0=1" means that parameter 0 was
        // turned on.
        RecordingControllerLink::Parameter on;
        on.values = {"OFF", "ON"};
        on.contactValues = {0, 1};
        link.parameters[{"DZM", "InCh/On"}] = on;
        // Seven positions, 0 to 6. The step and direct set rows depend on this order: "-30" is
        // position 1, "-10" is 3, "0" is 4, "5" is 5 and "10" is 6. Adding or moving an entry
        // changes their expected numbers.
        RecordingControllerLink::Parameter fader;
        fader.values = {"-inf", "-30", "-20", "-10", "0", "5", "10"};
        fader.contactValues = {-32768, -3000, -2000, -1000, 0, 500, 1000};
        link.parameters[{"DZM", "InCh/Fader"}] = fader;
        RecordingControllerLink::Parameter scene;
        scene.values = {"1", "2"};
        scene.contactValues = {1, 2};
        // The label "3" is what a recall button is expected to send. It differs from both values,
        // so sending a value or a list position by mistake would show.
        scene.captions = {{"Scene", "3"}};
        link.parameters[{"DZM", "Scene/Recall"}] = scene;
        // The same parameter without its caption, for the recall row in which the second parameter
        // must get nothing.
        RecordingControllerLink::Parameter uncaptioned = scene;
        uncaptioned.captions.clear();
        link.parameters[{"DZM", "Scene/Bare"}] = uncaptioned;
        // Pages 3, 4 and 9 are absent; the test of a jump to a missing page uses 9.
        link.pages = {1, 2, 5};
    }

    // Replaces the current button and leaves an empty event list. The new button is made before
    // reset() destroys the old one, so passing the old button's own properties works. A failed
    // ASSERT leaves only this function, not the test that called it.
    void build(const DictionaryType& properties)
    {
        // The cast is unchecked, so the properties must be those of a button type.
        button.reset(static_cast<Button*>(createWidget(properties, true).release()));
        ASSERT_TRUE(button);
        // The scene takes the item over, yet the unique_ptr also owns it. This works because a
        // deleted item removes itself from its scene, and the button always goes before the scene
        // does.
        scene.addItem(button.get());
        // Calls queued while the button was made run first, and what they record is then dropped.
        // In the other order, sent() would mix start-up traffic with what a touch sends.
        processQueuedCalls();
        link.clearEvents();
    }

    // The reference is good only until the next build(), which destroys the button along with its
    // control.
    IWidgetControl& control() { return *button->widgetControl(); }

    // Runs a script of touches and device values. "press", "release",
    // "leave" / "enter" (pointer moves off / onto the button), "value i v"
    // (parameter i reports list position v), "raw i text" (a raw notice).
    void run(const std::vector<std::string>& script)
    {
        // Each step is split at blanks, so a raw text cannot contain one. A step with an unknown
        // verb is skipped without a failure, so a misspelt verb makes a row test less than it
        // seems to.
        for (const std::string& step : script) {
            std::istringstream words(step);
            std::string verb;
            words >> verb;
            if (verb == "press") {
                control().handlePress({0, 0});
            } else if (verb == "release") {
                // The release point is inside the button even after "leave". The rows that leave
                // and then release therefore show that the last move decides, not the place of the
                // release.
                control().handleRelease({50, 30});
            } else if (verb == "leave") {
                // Far outside the 100 x 50 button; "enter" moves to a point inside it.
                control().handleMove({300, 300});
            } else if (verb == "enter") {
                control().handleMove({50, 30});
            } else if (verb == "value" || verb == "raw") {
                // The index picks both the address and the observers: "value 1 4" reports list
                // position 4 to whatever observes address A1 on device 7. For "value" the text
                // must be a number, since std::stoi throws otherwise.
                int index = 0;
                std::string value;
                words >> index >> value;
                link.registry.forEachObserver(7, "A" + std::to_string(index), [&](IParamObserver& observer) {
                    if (verb == "value")
                        observer.notifyViewStepValue(std::stoi(value));
                    else
                        observer.notifyRawValue(0, 0, value);
                });
                // Lets queued reactions to the value finish before the next step. Touch steps do
                // not do this, so a test that waits for a queued result of a touch must call it
                // itself.
                processQueuedCalls();
            }
        }
    }

    // What went to the devices: "A0=3" for a list position, the recording
    // link's own line for anything else.
    Events sent() const
    {
        // Splits each recorded line into verb, index, form, device and address. "step 3 Parameter
        // 7 A0" becomes "A0=3", while "lock screen" is too short to fill all the words and is
        // passed on whole. Lines with a verb not named here are dropped, so an empty result says
        // nothing about them.
        Events lines;
        for (const std::string& line : link.events()) {
            std::istringstream words(line);
            std::string verb, index, form, device, address;
            words >> verb >> index >> form >> device >> address;
            if (verb == "step")
                lines.push_back(address + "=" + index);
            else if (verb == "recall" || verb == "play" || verb == "set")
                lines.push_back(line);
            else if (verb == "lock" || verb == "mode" || verb == "stop")
                lines.push_back(line);
        }
        return lines;
    }

    // The order of these members matters. They are destroyed from the last to the first: the
    // button leaves the scene and the link while both still exist. With the button declared first,
    // the scene would delete it and the unique_ptr would then delete it again.
    RecordingControllerLink link;
    QGraphicsScene scene;
    std::unique_ptr<Button> button;
};

// ---- The table: each button kind, a script, what is sent and shown ----

struct ButtonCase
{
    const char* name;
    // A function rather than a finished dictionary, so the properties are made inside the running
    // test and not while the table is being registered.
    std::function<DictionaryType()> properties;
    std::vector<std::string> script;
    Events sent;
    // The expected touchState() after the last step: the indicator's state followed by Pressed or
    // Released.
    std::string shown;
};

// GoogleTest finds this overload by the argument's type and prints the row's name; without it, a
// failure would show the struct's raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.name;
}

// Makes count on/off parameters. The texts may outnumber them: on2() with a count of 1 also fills
// slot 1, which has no parameter and so sends nothing.
DictionaryType onOffButton(const char* mode, std::vector<boost::any> on, std::vector<boost::any> off,
                           std::size_t count)
{
    return buttonProperties(onOff, std::vector<std::string>(count, "InCh/On"),
                            {{WIDGET_CONTROL_SWITCHINGMODE, {text(mode)}},
                             {WIDGET_CONTROL_ONVALUE, std::move(on)},
                             {WIDGET_CONTROL_OFFVALUE, std::move(off)}});
}

// The step is signed, so a negative one makes a decrement button. The bounds are texts from the
// fader's list, not positions: "-30" and "5" limit the button to positions 1 to 5. An empty text
// means that end of the list, and the two bounds may come in either order.
DictionaryType incDecButton(int step, const char* lower, const char* upper, bool rotation, std::size_t count = 1)
{
    return buttonProperties(incDec, std::vector<std::string>(count, "InCh/Fader"),
                            {{WIDGET_CONTROL_INCDECSTEP, {step}},
                             {WIDGET_CONTROL_LOWERBOUNDVALUE, {text(lower)}},
                             {WIDGET_CONTROL_UPPERBOUNDVALUE, {text(upper)}},
                             {WIDGET_CONTROL_ROTATION, {rotation}}});
}

class ButtonTable : public ButtonFixture, public ::testing::WithParamInterface<ButtonCase>
{
};

// The look is read after the whole script. A row that must show a held button therefore ends its
// script at "press".
TEST_P(ButtonTable, SendsAndShows)
{
    const ButtonCase& c = GetParam();
    build(c.properties());
    run(c.script);
    EXPECT_EQ(sent(), c.sent);
    EXPECT_EQ(button->touchState(), c.shown);
}

// Each call makes a fresh vector that onOffButton can move from. As a namespace constant without
// captures, the lambda can be used by the rows' own lambdas without being captured there.
const auto on2 = [] { return std::vector<boost::any> {text("ON"), text("ON")}; };
const auto off2 = [] { return std::vector<boost::any> {text("OFF"), text("OFF")}; };

// In the alternate rows the look follows the reported values, not the sent ones: turning off from
// on sends 0 but still shows OnReleased, as no echo is scripted. In the step rows, 4 + 2 stops at
// the upper bound 5, and 2 - 3 stops at the lower bound 1. With rotation, a step up from 5 lands
// on 1 whatever its size, and one down from 1 lands on 5. A value of 6 lies above the range and is
// pulled to 5.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonTable,
    ::testing::Values(
        // On/off, alternate: a touch sends on to all when all are off; the
        // echo turns the button on.
        ButtonCase {"OnOffAlternateOffTurnsOn", [] { return onOffButton(alternate, on2(), off2(), 2); },
                    {"value 0 0", "value 1 0", "press", "release", "value 0 1", "value 1 1"},
                    {"A0=1", "A1=1"}, "OnReleased"},
        ButtonCase {"OnOffAlternateOnTurnsOff", [] { return onOffButton(alternate, on2(), off2(), 2); },
                    {"value 0 1", "value 1 1", "press", "release"}, {"A0=0", "A1=0"}, "OnReleased"},
        ButtonCase {"OnOffAlternateMixedTurnsOff", [] { return onOffButton(alternate, on2(), off2(), 2); },
                    {"value 0 1", "value 1 0", "press", "release"}, {"A0=0", "A1=0"}, "IndeterminateReleased"},
        ButtonCase {"OnOffHeldShowsPressed", [] { return onOffButton(alternate, on2(), off2(), 1); },
                    {"value 0 0", "press"}, {}, "OffPressed"},
        ButtonCase {"OnOffReleaseOutsideSendsNothing", [] { return onOffButton(alternate, on2(), off2(), 1); },
                    {"value 0 0", "press", "leave", "release"}, {}, "OffReleased"},
        ButtonCase {"OnOffOutAndBackInSends", [] { return onOffButton(alternate, on2(), off2(), 1); },
                    {"value 0 0", "press", "leave", "enter", "release"}, {"A0=1"}, "OffReleased"},
        // An unknown on text: that parameter gets nothing, the other its value.
        ButtonCase {"OnOffUnknownTextSendsNothingToThatParameter",
                    [] { return onOffButton(alternate, {text("ON"), text("MAYBE")}, off2(), 2); },
                    {"value 0 0", "value 1 0", "press", "release"}, {"A0=1"}, "OffReleased"},
        ButtonCase {"OnOffOnlyUnknownTextsSendNothing",
                    [] { return onOffButton(alternate, {text("MAYBE")}, {text("OFF")}, 1); },
                    {"press", "release"}, {}, "OffReleased"},
        ButtonCase {"OnOffMomentaryOnWhileHeldOffOnce", [] { return onOffButton(momentary, on2(), off2(), 1); },
                    {"press", "leave", "enter", "release"}, {"A0=1", "A0=0"}, "OffReleased"},
        ButtonCase {"OnOffMomentaryHeld", [] { return onOffButton(momentary, on2(), off2(), 1); }, {"press"},
                    {"A0=1"}, "OnPressed"},
        ButtonCase {"OnOffUnknownModeShowsButSendsNothing",
                    [] { return onOffButton("ID_RESSTR_LISTS_SWITCHINGMODE_OTHER", on2(), off2(), 1); },
                    {"value 0 1", "press", "release"}, {}, "OnReleased"},
        ButtonCase {"OnOffWithoutParametersSendsNothing",
                    [] { return buttonProperties(onOff, {}, {}); }, {"press", "release"}, {}, "OffReleased"},
        // Direct set.
        ButtonCase {"DirectSetStatefulLightsOnItsValue",
                    [] {
                        // The press values "-10" and "0" are positions 3 and 4. Parameter 1 is
                        // already at 4 and still gets its value. The button lights only when
                        // parameter 0 reports 3, after the touch.
                        return buttonProperties(directSet, {"InCh/Fader", "InCh/Fader"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(stateful)}},
                                                 {WIDGET_CONTROL_PRESSVALUE, {text("-10"), text("0")}}});
                    },
                    {"value 0 2", "value 1 4", "press", "release", "value 0 3"}, {"A0=3", "A1=4"}, "OnReleased"},
        ButtonCase {"DirectSetStatefulOffWhileOneDiffers",
                    [] {
                        // Parameter 0 is at its press value 3, but parameter 1 is at 5 instead of
                        // 4, and one mismatch is enough to keep the light off.
                        return buttonProperties(directSet, {"InCh/Fader", "InCh/Fader"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(stateful)}},
                                                 {WIDGET_CONTROL_PRESSVALUE, {text("-10"), text("0")}}});
                    },
                    {"value 0 3", "value 1 5"}, {}, "OffReleased"},
        ButtonCase {"DirectSetPressModeAlwaysOn",
                    [] {
                        // The device reports position 0 while the press value is position 5, yet
                        // the look is on. Nothing is sent, because the script stops before the
                        // release.
                        return buttonProperties(directSet, {"InCh/Fader"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(pressMode)}},
                                                 {WIDGET_CONTROL_PRESSVALUE, {text("5")}}});
                    },
                    {"value 0 0", "press"}, {}, "OnPressed"},
        ButtonCase {"DirectSetUnknownPressTextSendsNothing",
                    [] {
                        // "11" is not in the fader's list, so there is no position to send. The
                        // look is on because of the press mode, not because of a value.
                        return buttonProperties(directSet, {"InCh/Fader"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(pressMode)}},
                                                 {WIDGET_CONTROL_PRESSVALUE, {text("11")}}});
                    },
                    {"press", "release"}, {}, "OnReleased"},
        // Increment/decrement: one step at a release inside the button.
        ButtonCase {"IncDecStepsToTheUpperBound", [] { return incDecButton(2, "-30", "5", false); },
                    {"value 0 4", "press", "release"}, {"A0=5"}, "OffReleased"},
        ButtonCase {"IncDecAtTheUpperBoundSendsNothing", [] { return incDecButton(2, "-30", "5", false); },
                    {"value 0 5", "press", "release"}, {}, "OffReleased"},
        ButtonCase {"IncDecRotatesAtTheUpperBound", [] { return incDecButton(2, "-30", "5", true); },
                    {"value 0 5", "press", "release"}, {"A0=1"}, "OffReleased"},
        ButtonCase {"IncDecRotatesAtTheLowerBound", [] { return incDecButton(-1, "-30", "5", true); },
                    {"value 0 1", "press", "release"}, {"A0=5"}, "OffReleased"},
        ButtonCase {"IncDecPullsAValueAboveTheRangeIn", [] { return incDecButton(1, "-30", "5", false); },
                    {"value 0 6", "press", "release"}, {"A0=5"}, "OffReleased"},
        ButtonCase {"IncDecEmptyBoundsAreTheListEnds", [] { return incDecButton(1, "", "", false); },
                    {"value 0 6", "press", "release", "value 0 0", "press", "release"}, {"A0=1"}, "OffReleased"},
        ButtonCase {"IncDecReversedBoundsAreOrdered", [] { return incDecButton(-3, "5", "-30", false); },
                    {"value 0 2", "press", "release"}, {"A0=1"}, "OffReleased"},
        ButtonCase {"IncDecStepsFromParameterZeroOnly", [] { return incDecButton(1, "", "", false, 2); },
                    {"value 0 2", "value 1 5", "press", "release"}, {"A0=3"}, "OffReleased"},
        ButtonCase {"IncDecLeavingTheButtonCancelsTheStep", [] { return incDecButton(1, "", "", false); },
                    {"value 0 2", "press", "leave", "release"}, {}, "OffReleased"},
        ButtonCase {"IncDecReleaseWithoutPressDoesNotStep", [] { return incDecButton(1, "", "", false); },
                    {"value 0 2", "release"}, {}, "OffReleased"},
        ButtonCase {"IncDecHeldShowsOn", [] { return incDecButton(1, "", "", false); }, {"press"}, {}, "OnPressed"},
        // Recall: the caption's label goes as text; stateful lights on the
        // device's report of exactly this address.
        ButtonCase {"RecallSendsTheTarget",
                    [] {
                        // Only A0 appears: the second parameter has no caption and so no label to
                        // send. The button stays off because the touch alone does not light it;
                        // that takes a raw notice.
                        return buttonProperties(recallType, {"Scene/Recall", "Scene/Bare"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(stateful)}}});
                    },
                    {"press", "release"}, {"recall 3 Parameter 7 A0"}, "OffReleased"},
        ButtonCase {"RecallLightsOnItsAddress",
                    [] {
                        // The raw text "A0" equals the address that buttonProperties gives to slot
                        // 0.
                        return buttonProperties(recallType, {"Scene/Recall"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(stateful)}}});
                    },
                    {"raw 0 A0"}, {}, "OnReleased"},
        ButtonCase {"RecallClearTurnsOff",
                    [] {
                        // The first notice lights the button, so the final OffReleased can only
                        // come from "@Clear".
                        return buttonProperties(recallType, {"Scene/Recall"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(stateful)}}});
                    },
                    {"raw 0 A0", "raw 0 @Clear"}, {}, "OffReleased"},
        ButtonCase {"RecallPressModeAlwaysOn",
                    [] {
                        // No raw notice arrives here, so the light comes from the mode alone.
                        return buttonProperties(recallType, {"Scene/Recall"},
                                                {{WIDGET_CONTROL_INDICATORMODE, {text(pressMode)}}});
                    },
                    {"press", "release"}, {"recall 3 Parameter 7 A0"}, "OnReleased"},
        // Direct play: the prepared command to the first parameter only.
        ButtonCase {"DirectPlaySendsToTheFirstParameter",
                    [] {
                        // Both parameters have the same id, so a command sent to the second would
                        // show up as another line. The target and mode ids in the expected text
                        // are not set by this row.
                        return buttonProperties(directPlay, {"InCh/On", "InCh/On"},
                                                {{WIDGET_CONTROL_PLAYINTERVALSEC, {0.3}},
                                                 {WIDGET_CONTROL_PLAYTARGETNAME, {text("a.mp3")}}});
                    },
                    {"press", "release"},
                    {"play ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG|"
                     "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_NORMAL|a.mp3|here|3.0 Parameter  7 PLAY:"},
                    "OffReleased"},
        ButtonCase {"DirectPlayWithoutBehaviourSendsNothing",
                    [] {
                        // The empty text overrides the type's default behaviour. The row above
                        // leaves that default in place and does send.
                        return buttonProperties(directPlay, {"InCh/On"}, {{WIDGET_CONTROL_PLAYBEHAVIOR, {text("")}}});
                    },
                    {"press", "release"}, {}, "OffReleased"},
        // Page control.
        ButtonCase {"PageControlLocksTheScreen",
                    [] {
                        // The button has no parameters at all: this action goes to the panel, not
                        // to a device.
                        return buttonProperties(pageControl, {},
                                                {{WIDGET_CONTROL_PAGECONTROLACTION,
                                                  {text("ID_RESSTR_LISTS_PAGECONTROLACTION_LOGOFF")}}});
                    },
                    {"press", "release"}, {"lock screen"}, "OffReleased"}));

// ---- What the table does not show ----

TEST_F(ButtonFixture, StartLooksFollowTheKindAndIndicatorMode)
{
    // No script runs in this test, so the looks are those a button has before any device value
    // arrives.
    build(onOffButton(alternate, on2(), off2(), 1));
    EXPECT_EQ(anyCastStringOrEmpty(button->value(WIDGET_BUTTONSTATE)), "OffReleased");
    // In press mode the button is lit from the start, even without a parameter.
    build(buttonProperties(directSet, {}, {{WIDGET_CONTROL_INDICATORMODE, {text(pressMode)}}}));
    EXPECT_EQ(button->touchState(), "OnReleased");
    EXPECT_TRUE(button->hasStatefulIndicator() == false);
    build(buttonProperties(directSet, {}, {{WIDGET_CONTROL_INDICATORMODE, {text(stateful)}}}));
    EXPECT_TRUE(button->hasStatefulIndicator());
    build(onOffButton(alternate, on2(), off2(), 1));
    EXPECT_TRUE(button->hasStatefulIndicator());
    // The same button answers differently without being built again, so the controller type is
    // asked for at each call and not kept from when the button was made.
    link.controllerTypeOfPanel = 2;
    EXPECT_FALSE(button->hasStatefulIndicator()) << "touch panel";
}

TEST_F(ButtonFixture, StatusIconFollowsEveryParameter)
{
    build(onOffButton(alternate, on2(), off2(), 2));
    // The pointer belongs to the button just built. After the second build below it must not be
    // used, which is why the last check fetches the indicator again.
    StatusIndicator* icon = button->statusIndicator();
    EXPECT_EQ(icon->deviceStatus(), StatusIndicator::Offline);
    link.registry.notifyDeviceState(7, ParameterRegistry::Online);
    EXPECT_EQ(icon->deviceStatus(), StatusIndicator::Normal);
    // The order of the two notices is the point: parameter 1 goes offline first and parameter 0
    // reports online last. An icon that just followed the latest notice would show Normal here.
    link.registry.forEachObserver(7, "A1", [](IParamObserver& o) { o.notifyOffline(7); });
    link.registry.forEachObserver(7, "A0", [](IParamObserver& o) { o.notifyOnline(7); });
    EXPECT_EQ(icon->deviceStatus(), StatusIndicator::Offline) << "parameter 1 is still offline";
    build(buttonProperties(onOff, {}, {}));
    EXPECT_EQ(button->statusIndicator()->deviceStatus(), StatusIndicator::NotAssigned);
}

TEST_F(ButtonFixture, IncDecRepeatsWhileHeldAndNotAtTheRelease)
{
    build(incDecButton(1, "", "", false));
    // The property is set on a finished button, and a second build from its properties then makes
    // a button that has the repeat from its start.
    button->setProperty(WIDGET_CONTROL_REPEAT, 0, true);
    build(button->getProperties());
    run({"value 0 0", "press"});
    // The repeat timer stands in for time: stopped, it fires only when told.
    auto* repeat = dynamic_cast<QObject&>(control()).findChild<QTimer*>();
    ASSERT_NE(repeat, nullptr);
    EXPECT_TRUE(repeat->isActive());
    EXPECT_EQ(repeat->interval(), ButtonControlIncDec::firstRepeatMs);
    // From here on only the calls below fire the timer, so a slow machine cannot add steps.
    repeat->stop();
    EXPECT_TRUE(sent().empty()) << "nothing before the first repeat";
    // Emits the timer's signal by name, as if the first interval had passed. The first repeat must
    // also switch the timer to the shorter or longer interval that later repeats use.
    QMetaObject::invokeMethod(repeat, "timeout");
    EXPECT_EQ(repeat->interval(), ButtonControlIncDec::nextRepeatMs);
    QMetaObject::invokeMethod(repeat, "timeout");
    // This release must send nothing, since the repeats have already stepped. A step here would
    // show as a third "A0=1".
    run({"release"});
    EXPECT_EQ(sent(), (Events {"A0=1", "A0=1"})) << "no value came back, so both steps start from 0";
    link.clearEvents();
    // The earlier repeats must not carry over: with none during this touch, the step comes at the
    // release again.
    run({"press", "release"});
    EXPECT_EQ(sent(), (Events {"A0=1"})) << "a short touch steps once, at its release";
}

class PageControlFixture : public ButtonFixture
{
protected:
    // The default page 2 is one of the link's pages, so actions that are not about a page get a
    // valid one.
    void buildAction(const char* action, int pageId = 2)
    {
        build(buttonProperties(pageControl, {},
                               {{WIDGET_CONTROL_PAGECONTROLACTION, {text(action)}}, {WIDGET_CONTROL_PAGEID, {pageId}}}));
    }
    void touch() { run({"press", "release"}); }
    // Level and code are captured by value because the hook runs later, during a touch. The answer
    // stays in force for every following touch until it is replaced.
    void answer(int level, const std::string& code)
    {
        ShellHooks::instance().promptForAccessCode = [level, code](QWidget*) {
            return std::optional<AccessRequest>(AccessRequest {level, code});
        };
    }
    // Closes the error box the touch opens.
    void closeBoxSoon()
    {
        // Call this before the touch: a modal box keeps the touch from returning, and the timer
        // fires inside the box's own event loop. It fires once, so each expected box needs its own
        // call. If no box is open by then, it does nothing.
        QTimer::singleShot(50, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
    }

    const ShellHooksKept kept;
};

TEST_F(PageControlFixture, CloseNeedsARealAuthorityLevelAndItsCode)
{
    link.adminCode = "1234";
    link.powerUserCode = "99";
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE");
    answer(1, "1234");
    touch();
    // The order counts: the screen lock is stopped before the mode changes.
    EXPECT_EQ(sent(), (Events {"stop screen lock", "mode 1"}));
    link.clearEvents();
    struct Refused
    {
        int level;
        std::string code;
    };
    // The power user's code fails at level 1 and the admin code fails at level 2, so a code counts
    // only at its own level. Levels 0 and 3 have no code, and an empty entry must not pass for a
    // match there.
    for (const Refused& r : {Refused {1, "99"}, Refused {0, ""}, Refused {3, ""}, Refused {2, "1234"}}) {
        answer(r.level, r.code);
        closeBoxSoon();
        touch();
        EXPECT_EQ(sent(), Events {}) << "level " << r.level << " code " << r.code;
    }
    // An empty hook stands for a prompt that was cancelled. No box is expected, so none is
    // scheduled to be closed.
    ShellHooks::instance().promptForAccessCode = nullptr;
    touch();
    EXPECT_EQ(sent(), Events {}) << "cancelled";
}

TEST_F(PageControlFixture, CloseRefusesEvenTheRightCodeAfterFiveWrongOnes)
{
    link.adminCode = "1234";
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE");
    answer(1, "0000");
    // Uses the guard's own limit, so the loop still reaches the lockout if that number changes.
    // Every refused code opens a box, hence one closing call per round.
    for (int wrong = 0; wrong < UnlockGuard::kFailuresBeforeLockout; ++wrong) {
        closeBoxSoon();
        touch();
    }
    // The code is now the right one, so only the lockout can explain that nothing is sent.
    answer(1, "1234");
    closeBoxSoon(); // the message that says how long to wait
    touch();
    EXPECT_EQ(sent(), Events {});
    EXPECT_GT(link.accessGuard().waitLeft().count(), 0);
}

TEST_F(PageControlFixture, CloseWithUnsavedChangesStaysOpenWhenTheSaveQuestionIsCancelled)
{
    link.adminCode = "1234";
    // The code is accepted, and the unsaved changes then bring up the save question. Neither the
    // screen lock nor the mode may change before that question is answered.
    link.modified = true;
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE");
    answer(1, "1234");
    closeBoxSoon(); // the save question, closed without an answer
    touch();
    EXPECT_EQ(sent(), Events {});
}

TEST_F(PageControlFixture, AnEmptyProjectCodeClosesWithAnEmptyEntryAtARealLevel)
{
    // Neither code is set in this test. An empty entry is accepted at level 2, whereas the test
    // above refuses it at levels 0 and 3.
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE");
    answer(2, "");
    touch();
    EXPECT_EQ(sent(), (Events {"stop screen lock", "mode 1"}));
}

// A widget holding the view, which the page jump asks.
class PageArea : public QWidget, public IPageJumpTarget
{
public:
    std::vector<int> jumps;
    void jumpToPageID(int page) override { jumps.push_back(page); }
};

TEST_F(PageControlFixture, JumpsOnlyToPagesOfThePanel)
{
    // The area must be declared before the view. It is the view's parent and would otherwise be
    // destroyed first and delete a view that lives on the stack.
    PageArea area;
    QGraphicsView view(&scene, &area);
    link.homePage = 5;
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_HOME");
    touch();
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP", 2);
    touch();
    // run() does not handle queued calls after a touch, so the jumps are collected here. Both must
    // arrive, in the order of the touches: the home page 5, then page 2.
    processQueuedCalls();
    EXPECT_EQ(area.jumps, (std::vector<int> {5, 2}));
    // A home page of 0 means that there is none. The list keeps its two earlier jumps, so its size
    // shows whether a third was added.
    link.homePage = 0;
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_HOME");
    touch();
    processQueuedCalls();
    EXPECT_EQ(area.jumps.size(), 2u) << "a panel without a home page: no jump";
}

TEST_F(PageControlFixture, AJumpToAMissingPageTargetsTheCurrentPage)
{
    link.currentPage = 5;
    // Page 9 is not among 1, 2 and 5. The property already reads 5 before any touch, so the
    // replacement happens while the button is built.
    buildAction("ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP", 9);
    EXPECT_EQ(anyCastIntOrZero(button->value(WIDGET_CONTROL_PAGEID)), 5);
    EXPECT_TRUE(button->statusIndicator()->isHidden());
    link.noAssignIndicator = true;
    // Page 2 exists, so it is the empty action alone that makes the button count as not assigned.
    buildAction("", 2);
    EXPECT_FALSE(button->statusIndicator()->isHidden()) << "no action: not assigned";
}

TEST_F(ButtonFixture, ConfirmationAnsweredNoSendsNothing)
{
    DictionaryType properties = onOffButton(alternate, on2(), off2(), 1);
    properties.set(WIDGET_CONTROL_CONFIRMATIONENABLE, 0, true);
    properties.set(WIDGET_CONTROL_CONFIRMATIONTEXT, 0, std::string("Sure?"));
    build(properties);
    // Scheduled before the script because the confirmation box blocks the release step. Closing
    // the box without choosing counts as a no.
    QTimer::singleShot(50, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    run({"value 0 0", "press", "release"});
    EXPECT_EQ(sent(), Events {});
    // The look must go back to released even though the touch was refused.
    EXPECT_EQ(button->touchState(), "OffReleased");
}

// A blank decides even when a colon comes before it: "a:b c" gives "a:b", not "a". With neither in
// the text, the whole text is the prefix.
TEST(RecallAddress, PrefixEndsAtTheFirstBlankElseTheFirstColon)
{
    EXPECT_EQ(ButtonControlRecall::addressPrefix("scene:12"), "scene");
    EXPECT_EQ(ButtonControlRecall::addressPrefix("ssrecall 3"), "ssrecall");
    EXPECT_EQ(ButtonControlRecall::addressPrefix("a:b c"), "a:b");
    EXPECT_EQ(ButtonControlRecall::addressPrefix("plain"), "plain");
}

} // namespace


// A button whose border or size changed paints as a button made with the new
// properties does: the look's rectangle is laid out again with every such
// change, so a wider frame is never cut at the old one.
TEST_F(ButtonFixture, AChangedBorderOrSizePaintsAsIfMadeWithIt)
{
    // Describes one change twice: keys makes a new button with it, applied makes it on a living
    // button. The two must agree, or the images differ for no fault of the button.
    struct Change
    {
        const char* name;
        std::vector<Values> keys;
        std::function<void(Button&)> applied;
    };
    const std::vector<Change> changes {
        {"border width", {{WIDGET_APPEARANCE_BORDERWIDTH, {12}}},
         [](Button& b) { b.propertyChanged(WIDGET_APPEARANCE_BORDERWIDTH, 0, 12); }},
        {"size", {{WIDGET_APPEARANCE_SIZEWIDTH, {140}}, {WIDGET_APPEARANCE_SIZEHEIGHT, {70}}},
         [](Button& b) { b.setGeometry(QRect(10, 10, 140, 70)); }},
    };
    // Both buttons get a solid border, so that a changed border width has something visible to
    // change.
    const Values solid {WIDGET_APPEARANCE_BORDERSTYLE, {text("ID_RESSTR_LISTS_BORDERSTYLE_SOLID")}};
    // The offset of 40 leaves room around even the 140 x 70 button, which covers 40 to 180 across
    // and 40 to 110 down, so paint that spills over an edge is compared too. Option and widget are
    // null, so the paint code must not read them.
    const auto image = [](Button& b) {
        return render(QSize(220, 160), [&](QPainter& painter) {
            painter.translate(40, 40);
            b.paint(&painter, nullptr, nullptr);
        });
    };
    for (const Change& change : changes) {
        build(buttonProperties(onOff, {"InCh/On"}, {solid}));
        // Taken before the change, as the same button is altered in place by the next line.
        const QImage before = image(*button);
        change.applied(*button);
        std::vector<Values> keys = change.keys;
        keys.push_back(solid);
        std::unique_ptr<Button> made(
            static_cast<Button*>(createWidget(buttonProperties(onOff, {"InCh/On"}, keys), true).release()));
        // Lets queued work of both buttons finish, so that neither is painted half updated.
        processQueuedCalls();
        const QImage after = image(*button);
        // Without this check the test would also pass if the old and the new button both ignored
        // the change.
        EXPECT_NE(after, before) << change.name << " shows";
        EXPECT_EQ(after, image(*made)) << change.name;
    }
}
