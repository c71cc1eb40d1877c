/*
 * Checks how remote control list entries become the lists of a FreeConfigStructure, and which text
 * paths lead back to them. The structure tests write their entries as XML, have them parsed and
 * built into a fresh structure, and compare categories, members and paths. A member is looked up
 * by the number its entry carried, while its path is made of positions, so the two must not be
 * mixed up. The last test looks up command templates in a shared table and builds no structure.
 */
#include "Export/RemoteControl/FreeConfigStructure.h"
#include "Export/RemoteControl/QRVTable.h"
#include "PanelTestSupport.h"

#include <gtest/gtest.h>

using namespace QZTExport;

namespace {

// The root element is added here, so callers pass bare Data elements, several of them simply
// joined.
FreeConfigStructure built(const std::string& entries)
{
    const auto root = readRecord<RcslRoot>("<RemoteControlList>" + entries + "</RemoteControlList>");
    FreeConfigStructure structure;
    structure.build(root);
    return structure;
}

// The texts are inserted unescaped, so they must hold no markup characters. The underscore in a
// name matters: "Ch_Gain" on component type "Input 1" becomes member "Gain" of category "Ch (
// Input 1 )".
std::string parameter(int no, const std::string& type, const std::string& componentType, const std::string& name)
{
    return "<Data no=\"" + std::to_string(no) + "\" func=\"Parameter\"><Component type=\"" + componentType
           + "\"><Name>" + name + "</Name><Parameter type=\"" + type + "\"/></Component></Data>";
}

} // namespace

TEST(FreeConfiguration, ALevelParameterLandsInTheLevelValueAndCompleteLists)
{
    const FreeConfigStructure structure = built(parameter(5, "Level", "Input 1", "Ch_Gain"));
    for (const FCParamWidgets* list : {&structure.levelList, &structure.valueList, &structure.completeList}) {
        ASSERT_EQ(list->categories.size(), 1u);
        EXPECT_EQ(list->categories[0].getName(), "Ch ( Input 1 )");
        ASSERT_EQ(list->categories[0].members.size(), 1u);
        EXPECT_EQ(list->categories[0].members[0].name, "Gain");
        EXPECT_EQ(list->categories[0].members[0].index, 5);
    }
    EXPECT_TRUE(structure.switchList.categories.empty());
    // The first argument picks the list, the second is the entry number. Kinds 2 and 16 find entry
    // 5 in first place; 0 and 3 give an empty path.
    EXPECT_EQ(structure.memberPath(2, 5), "0/0/0");
    EXPECT_EQ(structure.memberPath(16, 5), "0/0/0");
    EXPECT_EQ(structure.memberPath(0, 5), "");
    EXPECT_EQ(structure.memberPath(3, 5), "");
}

TEST(FreeConfiguration, ParameterTypesChooseTheirLists)
{
    struct Case
    {
        const char* type;
        bool inSwitches, inLevels, inValues, inComplete;
    };
    // A known type always reaches the complete list, but "Mute Indicator" reaches no other, and an
    // unknown type reaches none at all.
    const Case cases[] = {
        {"On", true, false, false, true},         {"Gain", false, false, true, true},
        {"NotRange Fader", false, false, true, true}, {"Mute Indicator", false, false, false, true},
        {"Something Else", false, false, false, false},
    };
    for (const Case& c : cases) {
        const FreeConfigStructure s = built(parameter(1, c.type, "T", "A_B"));
        SCOPED_TRACE(c.type);
        EXPECT_EQ(!s.switchList.categories.empty(), c.inSwitches);
        EXPECT_EQ(!s.levelList.categories.empty(), c.inLevels);
        EXPECT_EQ(!s.valueList.categories.empty(), c.inValues);
        EXPECT_EQ(!s.completeList.categories.empty(), c.inComplete);
    }
}

TEST(FreeConfiguration, MetersNeedTwoSpacesBeforeTheirChannelCount)
{
    const auto meter = [](const std::string& type) {
        return "<Data no=\"8\" func=\"Level Meter\"><Component type=\"" + type + "\"><Name>Out_M</Name></Component></Data>";
    };
    const FreeConfigStructure two = built(meter("Meter  4 Channel"));
    ASSERT_EQ(two.meterList.meterMembers.size(), 1u);
    EXPECT_EQ(two.meterList.meterMembers[0].channel, 4);
    EXPECT_EQ(two.meterList.meterMembers[0].name, "Out ( Meter  4 Channel )");
    EXPECT_EQ(two.completeList.meterMembers.size(), 1u);
    // With one space no count is found and no meter is added. The next count, too large for a
    // 32-bit int, also drops the meter instead of raising an error.
    EXPECT_TRUE(built(meter("Meter 4 Channel")).meterList.meterMembers.empty());
    EXPECT_TRUE(built(meter("Meter  99999999999 Channel")).meterList.meterMembers.empty());
}

TEST(FreeConfiguration, CategoriesCollectTheirMembersInDocumentOrder)
{
    const FreeConfigStructure s = built(parameter(1, "Gain", "T", "A_One") + parameter(2, "Gain", "T", "A_Two"));
    ASSERT_EQ(s.valueList.categories.size(), 1u);
    ASSERT_EQ(s.valueList.categories[0].members.size(), 2u);
    EXPECT_EQ(s.valueList.categories[0].members[1].name, "Two");
    EXPECT_EQ(s.valueList.memberPath(2), "0/0/1");
}

TEST(FreeConfiguration, PlainMembersArePathedByWhetherTheListHasCategories)
{
    FreeConfigStructure s = built(R"(<Data no="9" func="Link Group"><Link type="On"><Name>All</Name></Link></Data>)");
    EXPECT_EQ(s.switchList.memberPath(9), "0/0");
    EXPECT_EQ(s.switchList.memberPath(-1), "");
    // The first category takes group 0 and moves the plain members to group 1, so a path obtained
    // earlier no longer fits.
    s.switchList.addCategoryMember("C", "x", 3);
    EXPECT_EQ(s.switchList.memberPath(9), "1/0");
    EXPECT_EQ(s.switchList.memberPath(3), "0/0/0");
}

TEST(FreeConfiguration, SnapshotsAndPresets)
{
    const FreeConfigStructure s = built(R"(<Data no="4" func="Snapshot"><Name>Day</Name></Data>)"
                                        R"(<Data no="6" func="Snapshot Group"><Name>Night</Name></Data>)");
    // Snapshots and snapshot groups share one flat list, so entry 6 is at position 1. indexAt goes
    // the other way, from position to entry number, with -1 past the end.
    EXPECT_EQ(s.memberPath(4, 6), "1");
    EXPECT_EQ(s.snapshots.indexAt(0), 4);
    EXPECT_EQ(s.snapshots.indexAt(2), -1);
    // The presets exist without any entry for them and count from 1, so position 49 holds "Preset
    // 50".
    ASSERT_EQ(s.presets.members.size(), 50u);
    EXPECT_EQ(s.presets.members[49].name, "Preset 50");
    EXPECT_EQ(s.presets.members[0].index, 1);
}

TEST(QRVCommands, KnownKeysGiveTheirTemplates)
{
    QRVTable& table = QRVTable::instance();
    EXPECT_EQ(table.command("@SCPQRVSDTransport:"), "event QRV:AudioPlayerTransport \"operation=%s\"\n");
    EXPECT_EQ(table.command("@SCPQRVSDNoSuchKey:"), "");
    EXPECT_EQ(table.command("@SCPQRVSDNoSuchKey:"), "");
}
