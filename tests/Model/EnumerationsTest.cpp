/*
 * Checks the functions that turn enumeration values into text names and back against a second copy
 * of the names, kept here as literals. tableCases() holds that copy, with a pair of functions and
 * two fallbacks for each enumeration, and the general tests loop over it, so one more row there
 * covers a new enumeration. The race test compares what two threads saw with a list built from the
 * literals, and the registry test compares allEnumerations() with the same rows. The later tests
 * pin single names by hand: older spellings, the empty name, near misses and values outside a
 * table.
 */
#include "Model/EnumTable.h"
#include "Model/Enumerations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <future>
#include <set>
#include <string>
#include <vector>

namespace {

// What each enumeration must do, written out literally so that a misspelt or
// misplaced name in the production tables is caught. `names[v]` is the name
// written for value v.
struct TableCase
{
    // Must match the group text in the registry, since findTableCase() joins the two lists by it.
    // It must also be unique here: the registry test concludes from equal counts and distinct
    // groups that nothing is left out.
    const char* group;
    int (*fromString)(const std::string&);
    std::string (*toString)(int);
    // The value expected for a name the table does not list. It is kept apart from writeFallback
    // because the two directions can differ: for COLORSTYLE an unknown name reads as 5, while an
    // unknown value is written as names[0].
    int readFallback;
    // Used as an index into names, so it must lie between 0 and names.size() - 1.
    int writeFallback;
    std::vector<std::string> names;
};

// Builds the list on the first call and returns the same vector from then on. Callers rely on
// that: findTableCase() returns a pointer into it, and NamesOfOtherTablesAreUnlisted compares the
// addresses of its elements.
const std::vector<TableCase>& tableCases()
{
    // A local static is initialized once even when two threads arrive together; the later one
    // waits. The race test needs this, because both its threads pass through here before they
    // reach the functions under test. In each row the first number is readFallback and the second
    // writeFallback: 4, 8 for EFFECT means that an unlisted name reads as 4 and an unlisted value
    // is written as names[8].
    static const std::vector<TableCase> cases = {
        {"ASPECTRATIO", &aspectRatioFromString, &aspectRatioToString, 0, 0,
         {
             "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2",
             "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3",
             "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9",
             "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X10",
             "ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4",
         }},
        {"BARBASEPOINT", &barBasePointFromString, &barBasePointToString, 2, 2,
         {
             "ID_RESSTR_LISTS_BARBASEPOINT_MAX",
             "ID_RESSTR_LISTS_BARBASEPOINT_CENTER",
             "ID_RESSTR_LISTS_BARBASEPOINT_MIN",
         }},
        {"BORDERSTYLE", &borderStyleFromString, &borderStyleToString, 0, 0,
         {
             "ID_RESSTR_LISTS_BORDERSTYLE_NONE",
             "ID_RESSTR_LISTS_BORDERSTYLE_THICK",
             "ID_RESSTR_LISTS_BORDERSTYLE_THINONWHITE",
             "ID_RESSTR_LISTS_BORDERSTYLE_THINONBLACK",
             "ID_RESSTR_LISTS_BORDERSTYLE_SOLID",
         }},
        {"COLORSTYLE", &colorStyleFromString, &colorStyleToString, 5, 0,
         {
             "ID_RESSTR_LISTS_COLORSTYLE_SINGLE",
             "ID_RESSTR_LISTS_COLORSTYLE_TRI",
             "ID_RESSTR_LISTS_COLORSTYLE_A",
             "ID_RESSTR_LISTS_COLORSTYLE_B",
             "ID_RESSTR_LISTS_COLORSTYLE_C",
             "ID_RESSTR_LISTS_COLORSTYLE_D",
         }},
        {"CONTROLLERTYPE", &controllerTypeFromString, &controllerTypeToString, 0, 0,
         {
             "ID_RESSTR_LISTS_CONTROLLERTYPE_SIMPLE",
             "ID_RESSTR_LISTS_CONTROLLERTYPE_TILE",
             "ID_RESSTR_LISTS_CONTROLLERTYPE_QZTOUCH",
         }},
        {"DIALTYPE", &dialTypeFromString, &dialTypeToString, 2, 2,
         {
             "ID_RESSTR_LISTS_DIALTYPE_A",
             "ID_RESSTR_LISTS_DIALTYPE_B",
             "ID_RESSTR_LISTS_DIALTYPE_C",
             "ID_RESSTR_LISTS_DIALTYPE_D",
         }},
        {"DIRECTPLAYBEHAVIOR", &directPlayBehaviorFromString, &directPlayBehaviorToString, 1, 0,
         {
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PLAY",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PAUSE",
         }},
        {"DIRECTPLAYMODE", &directPlayModeFromString, &directPlayModeToString, 2, 2,
         {
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_NORMAL",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_SONG_REPEAT",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_NORMAL",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_REPEAT",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYMODE_FOLDER_SHUFFLE",
         }},
        {"DIRECTPLAYTARGET", &directPlayTargetFromString, &directPlayTargetToString, 0, 0,
         {
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_ONESONG",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYTARGET_FOLDER",
         }},
        {"EFFECT", &effectFromString, &effectToString, 4, 8,
         {
             "ID_RESSTR_LISTS_EFFECT_NONE",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_TOPRIGHT",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_RIGHT",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOM",
             "ID_RESSTR_LISTS_EFFECT_SHADOW_TOP",
         }},
        {"EXPANSIONMODE", &expansionModeFromString, &expansionModeToString, 3, 3,
         {
             "ID_RESSTR_LISTS_EXPANSIONMODE_NONE",
             "ID_RESSTR_LISTS_EXPANSIONMODE_FULL",
             "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL",
             "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT",
         }},
        {"GRADIENT", &gradientFromString, &gradientToString, 3, 8,
         {
             "ID_RESSTR_LISTS_GRADIENT_NONE",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALCENTER",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPLEFT",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPRIGHT",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMLEFT",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMRIGHT",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARLEFTTORIGHT",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFT",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOM",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARBOTTOMTOTOP",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT",
             "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT",
         }},
        {"GRIPSHAPE", &gripShapeFromString, &gripShapeToString, 2, 2,
         {
             "ID_RESSTR_LISTS_GRIPSHAPE_TRIANGLE",
             "ID_RESSTR_LISTS_GRIPSHAPE_LINE",
             "ID_RESSTR_LISTS_GRIPSHAPE_CIRCLE",
         }},
        {"IMAGETYPE", &imageTypeFromString, &imageTypeToString, 1, 1,
         {
             "ID_RESSTR_LISTS_IMAGETYPE_PRESET",
             "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS",
         }},
        {"INDICATORLOGIC", &indicatorLogicFromString, &indicatorLogicToString, 0, 0,
         {
             "ID_RESSTR_LISTS_INDICATORLOGIC_EQUALTOTHRESHOLDA",
             "ID_RESSTR_LISTS_INDICATORLOGIC_NOTEQUALTOTHRESHOLDA",
         }},
        {"INDICATORMODE", &indicatorModeFromString, &indicatorModeToString, 0, 0,
         {
             "ID_RESSTR_LISTS_INDICATORMODE_PRESS",
             "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL",
         }},
        {"ZONERANGEVALUETYPE", &zoneRangeValueTypeFromString, &zoneRangeValueTypeToString, 1, 0,
         {
             "None",
             "Input",
             "List",
         }},
        {"KNOBSTYLE", &knobStyleFromString, &knobStyleToString, 3, 3,
         {
             "ID_RESSTR_LISTS_KNOBSTYLE_NONE",
             "ID_RESSTR_LISTS_KNOBSTYLE_CIRCLE",
             "ID_RESSTR_LISTS_KNOBSTYLE_CIRCLEB",
             "ID_RESSTR_LISTS_KNOBSTYLE_RINGA",
             "ID_RESSTR_LISTS_KNOBSTYLE_RINGB",
             "ID_RESSTR_LISTS_KNOBSTYLE_TYPEA",
             "ID_RESSTR_LISTS_KNOBSTYLE_TYPEB",
             "ID_RESSTR_LISTS_KNOBSTYLE_TYPEC",
             "ID_RESSTR_LISTS_KNOBSTYLE_TYPED",
         }},
        {"LABELPOSITION", &labelPositionFromString, &labelPositionToString, 1, 1,
         {
             "ID_RESSTR_LISTS_LABELPOSITION_TOP",
             "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM",
             "ID_RESSTR_LISTS_LABELPOSITION_LEFT",
             "ID_RESSTR_LISTS_LABELPOSITION_RIGHT",
             "ID_RESSTR_LISTS_LABELPOSITION_CENTER",
         }},
        {"LINESTYLE", &lineStyleFromString, &lineStyleToString, 2, 0,
         {
             "ID_RESSTR_LISTS_LINESTYLE_SOLIDLINE",
             "ID_RESSTR_LISTS_LINESTYLE_DASHLINE",
             "ID_RESSTR_LISTS_LINESTYLE_DOTLINE",
             "ID_RESSTR_LISTS_LINESTYLE_DASHDOTLINE",
             "ID_RESSTR_LISTS_LINESTYLE_DASHDOTDOTLINE",
         }},
        {"METERTYPE", &meterTypeFromString, &meterTypeToString, 0, 0,
         {
             "ID_RESSTR_LISTS_METERTYPE_BAR",
             "ID_RESSTR_LISTS_METERTYPE_POINT",
         }},
        {"QZCENTREDESTINATIONTYPE", &qzCentreDestinationTypeFromString, &qzCentreDestinationTypeToString, 0, 0,
         {
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_THISPC",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREDESTINATIONTYPE_OTHERPC",
         }},
        {"QZCENTREIPSETTINGTYPE", &qzCentreIpSettingTypeFromString, &qzCentreIpSettingTypeToString, 0, 0,
         {
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREIPSETTINGTYPE_PROJECT",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZCENTREIPSETTINGTYPE_CONTROLLER",
         }},
        {"PAGECONTROLACTION", &pageControlActionFromString, &pageControlActionToString, 3, 0,
         {
             "ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP",
             "ID_RESSTR_LISTS_PAGECONTROLACTION_HOME",
             "ID_RESSTR_LISTS_PAGECONTROLACTION_CLOSE",
             "ID_RESSTR_LISTS_PAGECONTROLACTION_LOGOFF",
         }},
        {"PASSCODESETTINGTYPE", &passCodeSettingTypeFromString, &passCodeSettingTypeToString, 0, 0,
         {
             "ID_RESSTR_LISTS_PASSCODESETTINGTYPE_PROJECT",
             "ID_RESSTR_LISTS_PASSCODESETTINGTYPE_CONTROLLER",
         }},
        {"QZTPRMTOOLTIPTYPE", &qztPrmTooltipTypeFromString, &qztPrmTooltipTypeToString, 1, 1,
         {
             "ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_RAW",
             "ID_RESSTR_LISTS_QZTPRMTOOLTIPTYPE_NORMALIZED",
         }},
        {"QZTSCALETYPE", &qztScaleTypeFromString, &qztScaleTypeToString, 0, 0,
         {
             "",
             "ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_NORMALIZED",
             "ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_ZERODB",
             "ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_TENDB",
             "ID_RESSTR_LISTS_QZTMETERSCALETYPE_NORMALIZED",
             "ID_RESSTR_LISTS_QZTMETERSCALETYPE_LEVEL",
         }},
        {"QZTWIDGETPRMDISPLAYTYPE", &qztWidgetPrmDisplayTypeFromString, &qztWidgetPrmDisplayTypeToString, 0, 0,
         {
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_RAW",
             "ID_RESSTR_PROPERTIESEDITOR_LISTS_QZTWIDGETPRMDISPLAYTYPE_NORMALIZED",
         }},
        {"SCALEPOSITION", &scalePositionFromString, &scalePositionToString, 2, 2,
         {
             "ID_RESSTR_LISTS_SCALEPOSITION_NONE",
             "ID_RESSTR_LISTS_SCALEPOSITION_LEFT",
             "ID_RESSTR_LISTS_SCALEPOSITION_RIGHT",
             "ID_RESSTR_LISTS_SCALEPOSITION_BOTH",
         }},
        {"SHAPE", &shapeFromString, &shapeToString, 0, 0,
         {
             "ID_RESSTR_LISTS_SHAPE_RECTANGLE",
             "ID_RESSTR_LISTS_SHAPE_ELLIPSE",
             "ID_RESSTR_LISTS_SHAPE_POLYGON",
         }},
        {"SWITCHINGMODE", &switchingModeFromString, &switchingModeToString, 0, 1,
         {
             "ID_RESSTR_LISTS_SWITCHINGMODE_MOMENTARY",
             "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE",
         }},
        {"DIRECTION", &directionFromString, &directionToString, 0, 0,
         {
             "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES",
             "ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES",
             "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES",
         }},
        {"HALIGNMENT", &hAlignmentFromString, &hAlignmentToString, 1, 1,
         {
             "ID_RESSTR_LISTS_HALIGNMENT_LEFT",
             "ID_RESSTR_LISTS_HALIGNMENT_CENTER",
             "ID_RESSTR_LISTS_HALIGNMENT_RIGHT",
         }},
        {"VALIGNMENT", &vAlignmentFromString, &vAlignmentToString, 1, 0,
         {
             "ID_RESSTR_LISTS_VALIGNMENT_CENTER",
             "ID_RESSTR_LISTS_VALIGNMENT_TOP",
             "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM",
         }},
    };
    return cases;
}

// Has the usual prefix but is in no table, so reading it must end in the fallback. A lookup that
// matched on the prefix alone would show up.
const std::string kUnlistedName = "ID_RESSTR_LISTS_NOT_A_LISTED_NAME";

// Everything one thread observes when it reads every name and writes every
// value of every table.
struct Observations
{
    std::vector<int> reads;
    std::vector<std::string> writes;
};

// Calls the functions in a fixed order that expectedObservations() must follow step by step,
// because the lists are compared position by position. A table adds names.size() + 1 entries to
// each list, the last one for the fallback: SHAPE, with three names, adds the reads 0, 1, 2 and
// then 0.
Observations observeAllTables()
{
    Observations seen;
    for (const TableCase& c : tableCases()) {
        for (std::size_t value = 0; value < c.names.size(); ++value) {
            seen.reads.push_back(c.fromString(c.names[value]));
            seen.writes.push_back(c.toString(static_cast<int>(value)));
        }
        seen.reads.push_back(c.fromString(kUnlistedName));
        seen.writes.push_back(c.toString(-1));
    }
    return seen;
}

// Builds the same two lists from the literals, without calling the functions under test. Comparing
// the two threads with each other would not be enough, since both could see the same wrong table.
Observations expectedObservations()
{
    Observations expected;
    for (const TableCase& c : tableCases()) {
        for (std::size_t value = 0; value < c.names.size(); ++value) {
            expected.reads.push_back(static_cast<int>(value));
            expected.writes.push_back(c.names[value]);
        }
        expected.reads.push_back(c.readFallback);
        expected.writes.push_back(c.names[c.writeFallback]);
    }
    return expected;
}

// Compares the text of the group, not pointers, as one side is a std::string. Returns null for a
// group that is not in the list, which the registry test checks before it uses the result.
const TableCase* findTableCase(const std::string& group)
{
    const auto& cases = tableCases();
    const auto it = std::find_if(cases.begin(), cases.end(),
                                 [&](const TableCase& c) { return group == c.group; });
    // The pointer leads into the static vector of tableCases(), which is const, so it stays good
    // after this function returns.
    return it != cases.end() ? &*it : nullptr;
}

} // namespace

// Declared first so that, run in one process, its threads make the first
// calls and race the construction of every table.
TEST(EnumerationsTest, ThreadsRacingFirstUseSeeTheSameTables)
{
    std::promise<void> start;
    const std::shared_future<void> go = start.get_future().share();
    // The lambda copies the shared_future, so each thread waits through a copy of its own while
    // both wait for the same promise.
    auto observeAfterStart = [go] {
        go.wait();
        return observeAllTables();
    };
    // launch::async forces a new thread. With the default policy the library may put the call off
    // until get(), and the two calls would then run one after the other with nothing to race.
    auto first = std::async(std::launch::async, observeAfterStart);
    auto second = std::async(std::launch::async, observeAfterStart);
    // Opens the gate after both launches, so the first thread cannot run through the tables while
    // the second is still being created.
    start.set_value();

    const Observations a = first.get();
    const Observations b = second.get();
    // Worked out after both threads have finished. It is taken from the literals, so a mistake
    // that both threads share still fails the last two checks.
    const Observations expected = expectedObservations();
    EXPECT_EQ(a.reads, b.reads);
    EXPECT_EQ(a.writes, b.writes);
    EXPECT_EQ(a.reads, expected.reads);
    EXPECT_EQ(a.writes, expected.writes);
}

TEST(EnumerationsTest, EveryTableRoundTripsAndFallsBack)
{
    for (const TableCase& c : tableCases()) {
        SCOPED_TRACE(c.group);
        const int count = static_cast<int>(c.names.size());
        // Goes round in both directions. Value to name to value fails if two values share a name;
        // name to value to name ties the result to the literal spelling.
        for (int value = 0; value < count; ++value) {
            const std::string& name = c.names[value];
            EXPECT_EQ(c.toString(value), name);
            EXPECT_EQ(c.fromString(c.toString(value)), value);
            EXPECT_EQ(c.toString(c.fromString(name)), name);
        }
        EXPECT_EQ(c.fromString(kUnlistedName), c.readFallback);
        // Tries the two values just outside the table, -1 and count, and the two ends of int,
        // which would catch a lookup that narrows the value or does arithmetic on it before
        // checking the range.
        for (int unlisted : {-1, count, INT_MIN, INT_MAX})
            EXPECT_EQ(c.toString(unlisted), c.names[c.writeFallback]) << unlisted;
    }
}

TEST(EnumerationsTest, RegistryListsEveryTableWithItsRowsAndFallbacks)
{
    // Equal counts here, plus distinct groups and a matching row for each group in the loop,
    // together prove that both lists hold the same groups. No second loop in the other direction
    // is needed.
    const auto& registered = allEnumerations();
    ASSERT_EQ(registered.size(), tableCases().size());
    std::set<std::string> groups;
    for (const EnumerationInfo& info : registered) {
        SCOPED_TRACE(info.group);
        ASSERT_TRUE(groups.insert(info.group).second) << "listed twice";
        const TableCase* expected = findTableCase(info.group);
        // Fatal, because the next statement dereferences the pointer.
        ASSERT_NE(expected, nullptr) << "not an enumeration";
        const TableCase& c = *expected;
        const EnumTable& table = info.table();
        // Pairs of name and value in value order; the comparison below covers their number and
        // order too. Names that a table accepts beyond its current ones, such as the older EFFECT
        // names, must therefore not appear in rows().
        EnumTable::Rows expectedRows;
        for (std::size_t value = 0; value < c.names.size(); ++value)
            expectedRows.emplace_back(c.names[value], static_cast<int>(value));
        EXPECT_EQ(table.rows(), expectedRows);
        EXPECT_EQ(table.readFallback(), c.readFallback);
        EXPECT_EQ(table.writeFallback(), c.writeFallback);
    }
}

TEST(EnumerationsTest, OlderNamesReadAsTheirValueAndAreWrittenUnderTheCurrentName)
{
    // The 5 that ends the older name is the value itself, and names[5] of EFFECT is the
    // SHADOW_RIGHT name. Writing the value back gives that name, so an older name is read but not
    // written again.
    EXPECT_EQ(effectFromString("ID_RESSTR_LISTS_EFFECT_SHADOW5"), EFFECT_SHADOW_RIGHT);
    EXPECT_EQ(effectToString(effectFromString("ID_RESSTR_LISTS_EFFECT_SHADOW5")),
              "ID_RESSTR_LISTS_EFFECT_SHADOW_RIGHT");
    EXPECT_EQ(gradientFromString("ID_RESSTR_LISTS_GRADIENT_STYLE13"),
              GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT);
    EXPECT_EQ(gradientToString(gradientFromString("ID_RESSTR_LISTS_GRADIENT_STYLE13")),
              "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT");

    struct OldNames
    {
        const char* group;
        std::string prefix;
        // The highest number in use, which is also the highest value of the table: 8 for the nine
        // EFFECT names, 13 for the fourteen GRADIENT names. Value 0 has no numbered name.
        int last;
    };
    for (const OldNames& old : {OldNames{"EFFECT", "ID_RESSTR_LISTS_EFFECT_SHADOW", 8},
                                OldNames{"GRADIENT", "ID_RESSTR_LISTS_GRADIENT_STYLE", 13}}) {
        // Used without a null check because both groups are rows of tableCases(); a group added to
        // this loop must be one too.
        const TableCase& c = *findTableCase(old.group);
        for (int value = 1; value <= old.last; ++value) {
            const std::string name = old.prefix + std::to_string(value);
            SCOPED_TRACE(name);
            EXPECT_EQ(c.fromString(name), value);
            EXPECT_EQ(c.toString(c.fromString(name)), c.names[value]);
        }
        // Only the numbers that were ever in use are accepted.
        EXPECT_EQ(c.fromString(old.prefix + "0"), c.readFallback);
        // One past the end: SHADOW9 must read as 4 and STYLE14 as 3, the read fallbacks. Neither
        // equals the number in the name, so a reader that merely parsed the digits would fail here
        // and on 0.
        EXPECT_EQ(c.fromString(old.prefix + std::to_string(old.last + 1)), c.readFallback);
    }
}

TEST(EnumerationsTest, EmptyNameIsListedOnlyInBorderStyleAndScaleType)
{
    for (const TableCase& c : tableCases()) {
        SCOPED_TRACE(c.group);
        const std::string group = c.group;
        // In these two groups the empty name belongs to value 0. Elsewhere it is one more unlisted
        // name and gives the read fallback.
        const bool listed = group == "BORDERSTYLE" || group == "QZTSCALETYPE";
        EXPECT_EQ(c.fromString(""), listed ? 0 : c.readFallback);
    }
    EXPECT_EQ(borderStyleToString(borderStyleFromString("")), "ID_RESSTR_LISTS_BORDERSTYLE_NONE");
    // This table and the next four have a read fallback other than 0, so an empty name does not
    // turn into their first value: here it becomes LOGOFF, value 3.
    EXPECT_EQ(pageControlActionFromString(""), PAGECONTROLACTION_LOGOFF);
    EXPECT_EQ(colorStyleFromString(""), COLORSTYLE_D);
    EXPECT_EQ(effectFromString(""), EFFECT_SHADOW_TOPLEFT);
    EXPECT_EQ(gradientFromString(""), GRADIENT_STYLE_RADIALCENTER);
    EXPECT_EQ(zoneRangeValueTypeFromString(""), ZONERANGEVALUETYPE_INPUT);
    EXPECT_EQ(shapeFromString(""), SHAPE_RECTANGLE);
}

TEST(EnumerationsTest, NamesOfOtherTablesAreUnlisted)
{
    EXPECT_EQ(shapeFromString("ID_RESSTR_LISTS_BORDERSTYLE_SOLID"), SHAPE_RECTANGLE);
    for (const TableCase& reader : tableCases()) {
        for (const TableCase& owner : tableCases()) {
            // Both loops walk the same static vector, so equal addresses mean the same table. That
            // pair is left out because a table does list its own names.
            if (&reader == &owner)
                continue;
            for (const std::string& name : owner.names) {
                // The empty name is not tied to one table, since BORDERSTYLE accepts it as well as
                // QZTSCALETYPE. The test above deals with it.
                if (name.empty())
                    continue;
                EXPECT_EQ(reader.fromString(name), reader.readFallback)
                    << owner.group << " name " << name << " read by " << reader.group;
            }
        }
    }
}

TEST(EnumerationsTest, NamesMatchExactlyByteForByte)
{
    struct Case
    {
        int (*fromString)(const std::string&);
        std::string name;
        int expected;
    };
    // A near miss must give the read fallback, which is INPUT for the zone type and RECTANGLE for
    // the shape. "LIST" and "none" are the telling zone rows: a match that ignored case would give
    // LIST and NONE instead of INPUT. The shape name with a zero byte at its end is 29 characters
    // plus that byte, so its length of 30 has to be passed; built from the literal alone, the
    // string would stop at the zero byte and match.
    const std::vector<Case> cases = {
        {&zoneRangeValueTypeFromString, "Input", ZONERANGEVALUETYPE_INPUT},
        {&zoneRangeValueTypeFromString, "List", ZONERANGEVALUETYPE_LIST},
        {&zoneRangeValueTypeFromString, "None", ZONERANGEVALUETYPE_NONE},
        {&zoneRangeValueTypeFromString, "input", ZONERANGEVALUETYPE_INPUT},
        {&zoneRangeValueTypeFromString, "LIST", ZONERANGEVALUETYPE_INPUT},
        {&zoneRangeValueTypeFromString, "none", ZONERANGEVALUETYPE_INPUT},
        {&zoneRangeValueTypeFromString, "List ", ZONERANGEVALUETYPE_INPUT},
        {&shapeFromString, "ID_RESSTR_LISTS_SHAPE_ELLIPSE", SHAPE_ELLIPSE},
        {&shapeFromString, "ID_RESSTR_LISTS_SHAPE_ELLIPSE ", SHAPE_RECTANGLE},
        {&shapeFromString, " ID_RESSTR_LISTS_SHAPE_ELLIPSE", SHAPE_RECTANGLE},
        {&shapeFromString, "id_resstr_lists_shape_ellipse", SHAPE_RECTANGLE},
        {&shapeFromString, "ID_RESSTR_LISTS_SHAPE_ELL", SHAPE_RECTANGLE},
        {&shapeFromString, std::string("ID_RESSTR_LISTS_SHAPE_ELLIPSE\0", 30), SHAPE_RECTANGLE},
        {&qztScaleTypeFromString, " ", QZTSCALETYPE_NONE},
    };
    // The quotes make leading and trailing blanks visible in the message, as a blank is the whole
    // difference in some rows.
    for (const Case& c : cases)
        EXPECT_EQ(c.fromString(c.name), c.expected) << '"' << c.name << '"';
}

TEST(EnumerationsTest, ScaleTypeNamesNoScaleByTheEmptyText)
{
    EXPECT_EQ(qztScaleTypeToString(QZTSCALETYPE_NONE), "");
    EXPECT_EQ(qztScaleTypeFromString(""), QZTSCALETYPE_NONE);
    EXPECT_EQ(qztScaleTypeFromString("ID_RESSTR_LISTS_QZTSLIDERSCALETYPE_UNKNOWN"), QZTSCALETYPE_NONE);
    // The table lists six values, 0 to 5, so 6 is the first one past the end. It is written just
    // as QZTSCALETYPE_NONE is and would be read back as that value.
    EXPECT_EQ(qztScaleTypeToString(6), "");
    EXPECT_EQ(qztScaleTypeToString(-1), "");
    EXPECT_EQ(qztScaleTypeFromString("ID_RESSTR_LISTS_QZTMETERSCALETYPE_LEVEL"), QZTSCALETYPE_METER_LEVEL);
}

TEST(EnumerationsTest, UnlistedValuesWriteTheFallbackName)
{
    // The five tables used here have different fallbacks for reading and writing, so mixing the
    // two up would show: gradientToString(14) must give the name of value 8, while an unlisted
    // GRADIENT name reads as 3. Apart from -1, the values are one past the last in their table: 4,
    // 2, 9 and 14.
    EXPECT_EQ(pageControlActionToString(-1), "ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP");
    EXPECT_EQ(pageControlActionToString(4), "ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP");
    EXPECT_EQ(switchingModeToString(2), "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE");
    EXPECT_EQ(vAlignmentToString(-1), "ID_RESSTR_LISTS_VALIGNMENT_CENTER");
    EXPECT_EQ(effectToString(9), "ID_RESSTR_LISTS_EFFECT_SHADOW_TOP");
    EXPECT_EQ(gradientToString(14), "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARLEFTTORIGHT");
}
