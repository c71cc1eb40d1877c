// A widget's properties read as its parameters, and parameter assignments.
#include "DictionaryText.h"
#include "WidgetTestSupport.h"

#include "View/Widgets/WidgetKeys.h"
#include "View/Widgets/WidgetProperties.h"

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

using Caption = std::pair<std::string, std::string>;

// Shortens the string checks below. A missing value and an empty string both come out as "", so
// tests that must tell them apart use hasKey() or getValue() instead.
std::string text(const boost::any& value)
{
    return anyCastStringOrEmpty(value);
}

// Sets up a link with two device models and their parameter specifications, looked up by model
// name and parameter ID. A test binds a widget to device 7 or 9, applies an assignment, and
// compares the result with what is entered here.
class PropertiesFixture : public ::testing::Test
{
protected:
    PropertiesFixture()
    {
        link.deviceModels = {{7, "MTX5-D"}, {9, "QJW7-D"}};
        RecordingControllerLink::Parameter fader;
        fader.behavior = "Normal";
        // The order matters: the first entry serves as the minimum and the last as the maximum
        // when value keys are reset, so "-inf" and "10.0" are the expected off and on values.
        fader.values = {"-inf", "-10.0", "-5.0", "0.0", "10.0"};
        fader.captions = {{"InCh", "Ch 1"}, {"Mix", "Mix 2"}};
        fader.name = "Fader";
        fader.address = "MIXER:Current/InCh/Fader";
        link.parameters[{"MTX5-D", "InCh/Fader"}] = fader;
        // Both models get the same fader, so a different outcome for device 9 comes from the model
        // and not from the parameter.
        link.parameters[{"QJW7-D", "InCh/Fader"}] = fader;
        // Starts as a copy of the fader and so keeps its captions, which is why the assignment
        // table expects "Ch 1" for this parameter too.
        RecordingControllerLink::Parameter on = fader;
        on.values = {"OFF", "ON"};
        on.name = "On";
        on.address = "MIXER:Current/InCh/On";
        on.readOnly = true;
        link.parameters[{"MTX5-D", "InCh/On"}] = on;
        // Built from scratch, without a value list and with a single caption, so the second and
        // third captions have nothing to show.
        RecordingControllerLink::Parameter scene;
        scene.name = "Snapshot Group";
        scene.captions = {{"Snapshot Group", "Group 1"}};
        scene.address = "MIXER:Lib/Snapshot";
        link.parameters[{"MTX5-D", "Snapshot/Recall"}] = scene;
    }

    // One parameter bound to device 7's fader, with value and read-only keys.
    static WidgetProperties boundFader(const std::string& onValue)
    {
        WidgetProperties properties;
        properties.assign(boundWidgetProperties({{7, "MIXER:Current/InCh/Fader", "InCh/Fader"}}));
        properties.setValue(WIDGET_CONTROL_ONVALUE, 0, onValue);
        // The empty strings put the keys in place. An assignment fills value keys the widget
        // already has and does not add missing ones, so leaving these out would leave nothing to
        // fill.
        properties.setValue(WIDGET_CONTROL_OFFVALUE, 0, std::string());
        properties.setValue(WIDGET_CONTROL_COLORTHRESHOLD1, 0, std::string());
        properties.setValue(WIDGET_CONTROL_SWITCHINGMODE, 0, std::string("kept"));
        properties.setValue(WIDGET_GENERAL_READONLY, 0, false);
        properties.setValue(WIDGET_GENERAL_NAME, 0, std::string("fader"));
        return properties;
    }

    // The entries sit at index 0 whichever parameter the assignment is meant for. The address key
    // is set even when empty, so this is never the empty dictionary that leaves a widget
    // unchanged.
    static DictionaryType assignment(int deviceId, const std::string& parameterId, const std::string& address = "")
    {
        DictionaryType a;
        a.set(WIDGET_CONTROL_DEVICEID, 0, deviceId);
        a.set(WIDGET_CONTROL_PARAMETERID, 0, parameterId);
        a.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, address);
        return a;
    }

    // GoogleTest builds a new fixture for each test, so a test may change the link's parameters or
    // flags without affecting the others.
    RecordingControllerLink link;
};

} // namespace

// The address, device and ID of a parameter must move together. Removing index 1 of A, B, C leaves
// A, C, and the component label key has to shrink to two values as well.
TEST_F(PropertiesFixture, RemovingTheSecondOfThreeParametersMovesTheThirdIntoItsPlace)
{
    WidgetProperties properties;
    properties.assign(boundWidgetProperties({{7, "A", "p0"}, {8, "B", "p1"}, {9, "C", "p2"}}));
    properties.setValue(WIDGET_GENERAL_NAME, 0, std::string("three"));
    EXPECT_EQ(properties.removeParameter(1), 0);
    EXPECT_EQ(properties.parameterCount(), 2);
    EXPECT_EQ(properties.deviceId(1), 9u);
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_PARAMETERADDRESS, 1)), "C");
    EXPECT_EQ(properties.parameterId(0), "p0");
    EXPECT_EQ(properties.valueCount(WIDGET_CONTROL_COMPONENTLABEL), 2);
    EXPECT_EQ(text(properties.value(WIDGET_GENERAL_NAME, 0)), "three") << "single-valued keys stay";
}

// Removing the last parameter does not bring the count to 0: one slot stays, with device 0 and an
// empty ID, and that is what counts as unassigned. Properties that never had a parameter return
// noValue instead.
TEST_F(PropertiesFixture, RemovingTheOnlyParameterLeavesOneEmptySlot)
{
    WidgetProperties properties = boundFader("ON");
    properties.setValue(WIDGET_GENERAL_TYPE, 0, std::string("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON"));
    EXPECT_FALSE(properties.isUnassigned());
    EXPECT_EQ(properties.removeParameter(0), 0);
    EXPECT_EQ(properties.parameterCount(), 1);
    EXPECT_TRUE(properties.isUnassigned());
    EXPECT_EQ(properties.deviceId(0), 0u);
    EXPECT_EQ(properties.parameterId(0), "");
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_ONVALUE, 0)), "") << "an on/off button drops its values";
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_SWITCHINGMODE, 0)), "kept");

    WidgetProperties none;
    EXPECT_EQ(none.removeParameter(0), IWidgetControl::noValue);
}

TEST_F(PropertiesFixture, AbsentKeysReadAsNeutralValues)
{
    const WidgetProperties properties;
    // The cast throws on an empty any, so the absent caption has to come back as a real pair of
    // empty strings.
    EXPECT_EQ(boost::any_cast<Caption>(properties.value(WidgetKey::ChannelCaption2, 0)), Caption());
    EXPECT_EQ(anyCastIntOrZero(properties.value(WIDGET_APPEARANCE_BORDERWIDTH, 3)), 0);
    EXPECT_EQ(properties.parameterCount(), 0);
    EXPECT_EQ(properties.deviceModelName(0), "");
    boost::any out;
    // Unlike value(), getValue() reports that the key is absent instead of handing out a neutral
    // value.
    EXPECT_FALSE(properties.getValue(WIDGET_GENERAL_NAME, 0, out));
}

// Applying an assignment to parameter 0 of a widget bound to the fader.
struct AssignmentCase
{
    // Becomes the suffix of the test's name, so it must be unique within the table and consist of
    // letters, digits or underscores.
    const char* name;
    std::string onValueBefore;
    DictionaryType assignment;
    std::string address;    // WIDGET_CONTROL_PARAMETERADDRESS after
    std::string onValue;    // a value key reset to the maximum
    std::string offValue;   // a value key reset to the minimum
    // The position is cut down, not rounded. The fader has steps 0 to 4, and 98 % of 4 is 3.92,
    // which gives step 3, "0.0". With OFF and ON, 0.98 gives step 0, "OFF".
    std::string threshold;  // a value key reset to 98 % of the range
    std::string firstCaption;
    bool readOnly;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// AssignmentCase. Without it a failure would print the raw bytes of the row.
void PrintTo(const AssignmentCase& c, std::ostream* os)
{
    *os << c.name;
}

class Assignments : public PropertiesFixture, public ::testing::WithParamInterface<AssignmentCase>
{
};

// The table below is evaluated outside the fixture, where the protected assignment() cannot be
// reached, so this free function does the same job.
DictionaryType assignmentOf(int deviceId, const std::string& parameterId, const std::string& address)
{
    DictionaryType a;
    a.set(WIDGET_CONTROL_DEVICEID, 0, deviceId);
    a.set(WIDGET_CONTROL_PARAMETERID, 0, parameterId);
    a.set(WIDGET_CONTROL_PARAMETERADDRESS, 0, address);
    return a;
}

TEST_P(Assignments, BringTheParameterInLineWithTheSpecification)
{
    const AssignmentCase& c = GetParam();
    WidgetProperties properties = boundFader(c.onValueBefore);
    properties.assignParameter(0, c.assignment);
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_PARAMETERADDRESS, 0)), c.address);
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_ONVALUE, 0)), c.onValue);
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_OFFVALUE, 0)), c.offValue);
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_COLORTHRESHOLD1, 0)), c.threshold);
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_SWITCHINGMODE, 0)), "kept") << "not a value key of a range";
    const boost::any caption = properties.value(WidgetKey::ChannelCaption1, 0);
    // The caption may be missing altogether when no specification was applied; the check for an
    // empty any keeps the cast from throwing in that case.
    EXPECT_EQ(caption.empty() ? std::string() : boost::any_cast<Caption>(caption).second, c.firstCaption);
    EXPECT_EQ(anyCastBoolOrFalse(properties.value(WIDGET_GENERAL_PARAMREADONLY, 0)), c.readOnly);
    EXPECT_EQ(anyCastBoolOrFalse(properties.value(WIDGET_GENERAL_READONLY, 0)), c.readOnly);
    EXPECT_FALSE(properties.hasKey(WIDGET_CONTROL_MODEL)) << "keys the widget lacks are not added";
}

// The same parameter ID keeps a filled on value, even one like "5.0" that is not among the fader's
// steps, and even on a device of another model; a different ID resets it. Without a parameter ID
// or a device no specification is applied, so the empty off value and threshold stay empty.
INSTANTIATE_TEST_SUITE_P(
    Table, Assignments,
    ::testing::Values(
        AssignmentCase {"SameParameterKeepsValues", "5.0", assignmentOf(7, "InCh/Fader", "typed"),
                        "MIXER:Current/InCh/Fader", "5.0", "-inf", "0.0", "Ch 1", false},
        AssignmentCase {"SameParameterFillsEmptyValues", "", assignmentOf(7, "InCh/Fader", ""),
                        "MIXER:Current/InCh/Fader", "10.0", "-inf", "0.0", "Ch 1", false},
        AssignmentCase {"OtherParameterResetsValues", "5.0", assignmentOf(7, "InCh/On", ""), "MIXER:Current/InCh/On",
                        "ON", "OFF", "OFF", "Ch 1", true},
        AssignmentCase {"AddressingModelKeepsTheGivenAddress", "5.0", assignmentOf(9, "InCh/Fader", "typed"), "typed",
                        "5.0", "-inf", "0.0", "Ch 1", false},
        AssignmentCase {"NoParameterIdClearsTheAddressAndStops", "5.0", assignmentOf(7, "", "typed"), "", "5.0", "",
                        "", "", false},
        AssignmentCase {"NoDeviceTakesTheValuesOnly", "5.0", assignmentOf(0, "InCh/On", "typed"), "typed", "5.0", "",
                        "", "", false}),
    [](const ::testing::TestParamInfo<AssignmentCase>& info) { return std::string(info.param.name); });

TEST_F(PropertiesFixture, AnEmptyAssignmentChangesNothing)
{
    // The empty on value and the odd address are what an ordinary assignment would replace, with
    // "10.0" and the specification's address. That both stay shows that no refresh took place.
    WidgetProperties properties = boundFader("");
    properties.setValue(WIDGET_CONTROL_PARAMETERADDRESS, 0, std::string("an address the device gave"));
    const std::string before = dictionaryText(properties.dictionary());
    properties.assignParameter(0, DictionaryType());
    EXPECT_EQ(dictionaryText(properties.dictionary()), before);
}

TEST_F(PropertiesFixture, APreviewSampleAssignmentSetsOnlyTheMarker)
{
    WidgetProperties properties = boundFader("5.0");
    const std::string before = dictionaryText(properties.dictionary());
    DictionaryType preview = assignment(7, "InCh/On");
    // This key alone turns the assignment into a preview: the dictionary names InCh/On, yet the
    // widget stays bound to InCh/Fader. The marker also outlives the removal of the only
    // parameter.
    preview.set(WidgetKey::PreviewSample, 0, true);
    properties.assignParameter(0, preview);
    EXPECT_TRUE(anyCastBoolOrFalse(properties.value(WidgetKey::PreviewSample, 0)));
    EXPECT_EQ(properties.parameterId(0), "InCh/Fader");
    properties.removeParameter(0);
    EXPECT_FALSE(properties.isUnassigned()) << "a preview sample counts as assigned";
}

TEST_F(PropertiesFixture, ASnapshotGroupShowsItsComponentLabel)
{
    WidgetProperties properties;
    properties.assign(boundWidgetProperties({{7, "", "Snapshot/Recall"}}));
    EXPECT_EQ(properties.parameterDisplayName(0), "Snapshot Group");
    properties.setValue(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string("Stage"));
    EXPECT_EQ(properties.parameterDisplayName(0), "Stage");
    properties.assignParameter(0, assignment(7, "Snapshot/Recall"));
    // Only the second half of the caption gives way to the label: "Group 1" becomes "Stage", while
    // the component name stays.
    EXPECT_EQ(boost::any_cast<Caption>(properties.value(WidgetKey::ChannelCaption1, 0)),
              Caption("Snapshot Group", "Stage"));
    EXPECT_EQ(boost::any_cast<Caption>(properties.value(WidgetKey::ChannelCaption3, 0)), Caption());

    properties.assign(boundWidgetProperties({{7, "", "InCh/Fader"}, {0, "", "InCh/Fader"}}));
    EXPECT_EQ(properties.parameterDisplayName(0), "Fader");
    EXPECT_EQ(properties.parameterDisplayName(1), "") << "no device, no model";
}

TEST_F(PropertiesFixture, AnIndicatorOfStatelessParametersLightsWhilePressed)
{
    // The flag is read when the assignment is applied, so it can be switched between the two
    // halves of the test. The mode is set back by hand before the second half because a parameter
    // with state leaves it as it finds it.
    link.parameters[{"MTX5-D", "InCh/Fader"}].stateless = true;
    WidgetProperties properties = boundFader("");
    properties.setValue(WIDGET_CONTROL_INDICATORMODE, 0, std::string("ID_RESSTR_LISTS_INDICATORMODE_ALTERNATE"));
    properties.assignParameter(0, assignment(7, "InCh/Fader"));
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_INDICATORMODE, 0)), "ID_RESSTR_LISTS_INDICATORMODE_PRESS");

    link.parameters[{"MTX5-D", "InCh/Fader"}].stateless = false;
    properties.setValue(WIDGET_CONTROL_INDICATORMODE, 0, std::string("ID_RESSTR_LISTS_INDICATORMODE_ALTERNATE"));
    properties.assignParameter(0, assignment(7, "InCh/Fader"));
    EXPECT_EQ(text(properties.value(WIDGET_CONTROL_INDICATORMODE, 0)), "ID_RESSTR_LISTS_INDICATORMODE_ALTERNATE");
}

TEST_F(PropertiesFixture, IndicatorEntriesAreRefreshedLikeTheWidgetsValues)
{
    WidgetProperties properties = boundFader("");
    DictionaryType entry;
    entry.set(WIDGET_CONTROL_OFFVALUE, 0, std::string());
    // Two equal entries, of which the second is checked, so that refreshing just the first would
    // fail.
    properties.setValue(WidgetKey::IndicatorEntries, 0, DictionaryTypeList {entry, entry});
    properties.assignParameter(0, assignment(7, "InCh/Fader"));
    const DictionaryTypeList entries = anyCastDictionaryListOrEmpty(properties.value(WidgetKey::IndicatorEntries, 0));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(text(entries[1].get(WIDGET_CONTROL_OFFVALUE)), "-inf");
}

// ---- The widget base over its properties ----

TEST_F(PropertiesFixture, AnEditWorksOnACopyUntilItIsKept)
{
    // Edits do not nest: a second beginEdit() is refused while one is open, and endEdit() without
    // one is refused too. During an edit reads see the copy; endEdit(false) drops it and
    // endEdit(true) makes it the widget's properties.
    BoundTestWidget widget(boundFader("5.0").dictionary());
    EXPECT_EQ(widget.endEdit(true), IWidgetControl::noValue);
    EXPECT_EQ(widget.beginEdit(), 0);
    EXPECT_EQ(widget.beginEdit(), IWidgetControl::noValue);
    widget.setProperty(WIDGET_GENERAL_NAME, 0, std::string("edited"));
    EXPECT_EQ(text(widget.firstValue(WIDGET_GENERAL_NAME)), "edited");
    EXPECT_EQ(widget.endEdit(false), 0);
    EXPECT_EQ(text(widget.firstValue(WIDGET_GENERAL_NAME)), "fader");
    widget.beginEdit();
    widget.setProperty(WIDGET_GENERAL_NAME, 0, std::string("kept"));
    widget.endEdit(true);
    EXPECT_EQ(text(widget.firstValue(WIDGET_GENERAL_NAME)), "kept");
}

// Building a widget re-applies every parameter's assignment with an empty
// dictionary: the assignment stays, and the status icon of an assigned
// widget hides while an unassigned one shows its icon.
TEST_F(PropertiesFixture, ResettingParameterValuesKeepsTheAssignment)
{
    // Has to be set before the widgets are built, since the icon is checked straight after
    // construction.
    link.noAssignIndicator = true;
    const DictionaryType assigned = boundFader("5.0").dictionary();
    BoundTestWidget widget(assigned);
    // The off value is empty in this dictionary and must still be empty afterwards, so building
    // the widget does not fill in values from the specification.
    EXPECT_EQ(dictionaryText(widget.getProperties()), dictionaryText(assigned));
    // isHidden() reads the icon's own state, whereas isVisible() would also depend on its parent
    // being shown.
    EXPECT_TRUE(widget.statusIndicator()->isHidden());

    BoundTestWidget unassigned(boundWidgetProperties({{0, "", ""}}));
    EXPECT_FALSE(unassigned.statusIndicator()->isHidden());
    // The braces are needed: with DictionaryType() this line would declare a function instead of a
    // widget.
    BoundTestWidget withoutParameters(DictionaryType {});
    EXPECT_EQ(withoutParameters.parameterCount(), 0);
    EXPECT_FALSE(withoutParameters.statusIndicator()->isHidden());
}

TEST_F(PropertiesFixture, TheDescriptionNamesDeviceParameterAndChannels)
{
    BoundTestWidget widget(boundWidgetProperties({{7, "MIXER:Lib/Snapshot", "Snapshot/Recall"}}));
    widget.setProperty(WIDGET_CONTROL_COMPONENTLABEL, 0, std::string("Stage"));
    const QString description = widget.parameterDescription();
    EXPECT_TRUE(description.contains(QStringLiteral("MTX5-D"))) << description.toStdString();
    // The component label stands at the end in place of the specification's caption, so "Group 1"
    // must not appear.
    EXPECT_TRUE(description.endsWith(QStringLiteral("Stage"))) << description.toStdString();
    EXPECT_FALSE(description.contains(QStringLiteral("Group 1")));

    // Device and parameter ID are both known here, but the missing address alone is enough to
    // leave the description empty.
    BoundTestWidget unbound(boundWidgetProperties({{7, "", "Snapshot/Recall"}}));
    EXPECT_TRUE(unbound.parameterDescription().isEmpty()) << "no address, no description";
}
