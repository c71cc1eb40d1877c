/*
 * Reads remote control lists from XML text and checks the records and the values derived from
 * them. An RcslRoot holds one device and a list of entries, and its getters reach through an entry
 * to the component, parameter and link below, answering with an empty string, -1 or 0 when one is
 * absent. Type names become numbers, the unit id is read as hexadecimal, and component names are
 * split at underscores. Bad numbers throw, while unknown names do not.
 */
#include "Model/BadCast.h"
#include "Model/RemoteLists/RcslRoot.h"
#include "tests/Support/XmlRecords.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

RcslData readEntry(const std::string& xml)
{
    return readRecord<RcslData>(xml);
}

TEST(RemoteList, ReadsTheDeviceAndEveryEntryInOrder)
{
    const RcslRoot root = readRecord<RcslRoot>(
        R"(<RCSL version="3"><Device model="MX-16" unitid="0A">Main matrix</Device>)"
        R"(<Data no="1" func="Parameter"><Name>Input gain</Name>)"
        R"(<Component type="Input"><Name>In_Ch_1</Name><Parameter type="HA_Gain"/></Component>)"
        R"(<Link type="Level 0dB"><Name>Group A</Name></Link></Data>)"
        R"(<Data no="2" func="Level Meter"/><Data func="Scene"/></RCSL>)");
    EXPECT_EQ(root.version, 3);
    ASSERT_TRUE(root.Device);
    EXPECT_EQ(root.Device->model, "MX-16");
    EXPECT_EQ(root.getDeviceUnitId(), 10);
    EXPECT_EQ(root.Device->text, "Main matrix");
    ASSERT_EQ(root.Data.size(), 3u);

    const RcslData& entry = *root.Data[0];
    EXPECT_EQ(entry.no, 1);
    // Function names become numbers: Parameter is 0 and Level Meter is 1. Zero is therefore a real
    // function, and only -1 stands for an unread one.
    EXPECT_EQ(entry.func, 0);
    EXPECT_EQ(entry.Name, "Input gain");
    EXPECT_EQ(entry.getComponentType(), "Input");
    EXPECT_EQ(entry.getComponentNameFirstPart(), "In_Ch");
    EXPECT_EQ(entry.getComponentNameSecondPart(), "1");
    EXPECT_EQ(entry.getParameterType(), 0);
    EXPECT_EQ(entry.getLinkType(), 3);
    EXPECT_EQ(entry.getLinkName(), "Group A");

    EXPECT_EQ(root.Data[1]->func, 1);
    EXPECT_EQ(root.Data[2]->func, -1) << "an unknown function leaves the field unread";
    EXPECT_EQ(root.Data[2]->no, -1);
}

TEST(RemoteList, MissingRecordsAnswerEmpty)
{
    const RcslData meter = readEntry(R"(<Data func="Level Meter"/>)");
    EXPECT_EQ(meter.getComponentType(), "");
    EXPECT_EQ(meter.getParameterType(), -1);
    EXPECT_EQ(meter.getComponentNameFirstPart(), "");
    EXPECT_EQ(meter.getComponentNameSecondPart(), "");
    EXPECT_EQ(meter.getLinkName(), "");
    EXPECT_EQ(meter.getLinkType(), -1);

    // A component without a parameter gives the same -1 as an entry without a component.
    EXPECT_EQ(readEntry(R"(<Data><Component type="Out"/></Data>)").getParameterType(), -1);
    EXPECT_EQ(readRecord<RcslRoot>("<RCSL/>").getDeviceUnitId(), 0);
}

TEST(RemoteList, TypeNamesOfParametersAndLinksDiffer)
{
    const struct
    {
        const char* name;
        int parameterType;
        // Parameters and links use separate name lists, so one text can give two numbers: Gain is
        // 1 in both, but On is 3 and 4. An unknown parameter name gives 12, while an unknown link
        // name gives -1, the value an absent link also has. Names are case-sensitive, as the small
        // gain shows.
        int linkType;
    } cases[] = {
        {"HA_Gain", 0, -1},    {"HA Gain", 12, 0},       {"Gain", 1, 1},           {"On", 3, 4},
        {"Level +10dB", 12, 2}, {"Mute Indicator", 11, -1}, {"NotRange List", 5, -1}, {"Fader", 12, -1},
        {"gain", 12, -1},
    };
    for (const auto& c : cases) {
        const RcslData entry = readEntry(std::string(R"(<Data><Component><Parameter type=")") + c.name +
                                         R"("/></Component><Link type=")" + c.name + R"("/></Data>)");
        EXPECT_EQ(entry.getParameterType(), c.parameterType) << c.name;
        EXPECT_EQ(entry.getLinkType(), c.linkType) << c.name;
    }
}

TEST(RemoteList, UnitIdIsHexadecimal)
{
    const struct
    {
        const char* text;
        int unitId;
    } cases[] = {{"1A", 26}, {"0x1a", 26}, {" 10", 16}, {"-F", -15}, {"7fffffff", 2147483647}, {"12g", 18}};
    // Parsing accepts leading spaces, a sign and an 0x prefix, and stops at the first character
    // that is no hexadecimal digit: 12g is read as 12, which is 1 * 16 + 2 = 18. The value
    // 7fffffff is the largest that fits a 32-bit int.
    for (const auto& c : cases) {
        const auto root = readRecord<RcslRoot>(std::string(R"(<RCSL><Device unitid=")") + c.text + R"("/></RCSL>)");
        EXPECT_EQ(root.getDeviceUnitId(), c.unitId) << c.text;
    }
    // Text without a leading digit and text that is too large raise different exceptions;
    // 100000000 is 2 to the power of 32 and does not fit. Both differ from the BadCast that the
    // decimal attributes raise.
    EXPECT_THROW(readRecord<RcslRoot>(R"(<RCSL><Device unitid="zz"/></RCSL>)"), std::invalid_argument);
    EXPECT_THROW(readRecord<RcslRoot>(R"(<RCSL><Device unitid="100000000"/></RCSL>)"), std::out_of_range);
}

TEST(RemoteList, StrictIntegersFail)
{
    EXPECT_THROW(readRecord<RcslRoot>(R"(<RCSL version="1.0"/>)"), BadCast);
    EXPECT_THROW(readRecord<RcslRoot>(R"(<RCSL><Data no="x"/></RCSL>)"), BadCast);
}

TEST(RemoteList, SplitByUnderscoreKeepsTheLastPieceApart)
{
    const struct
    {
        const char* text;
        Pieces pieces;
    } cases[] = {
        {"", {}},
        {"Mix", {"Mix"}},
        {"Mix_2", {"Mix", "2"}},
        {"In_Ch_1", {"In_Ch", "1"}},
        {"a_b_c_d", {"a_b_c", "d"}},
        {"Mix_", {"Mix"}},
        {"_Mix", {"", "Mix"}},
        {"a__b", {"a_", "b"}},
    };
    // Only the last underscore separates, so In_Ch_1 gives In_Ch and 1. An empty piece at the
    // front is kept, but one at the end is dropped: _Mix gives two pieces and Mix_ gives one.
    for (const auto& c : cases)
        EXPECT_EQ(RcslComponent::splitByUnderscore(c.text), c.pieces) << c.text;
}

TEST(RemoteList, ComponentNameParts)
{
    const auto parts = [](const std::string& names) {
        const auto component = readRecord<RcslComponent>("<Component>" + names + "</Component>");
        return Pieces{component.getNameFirstPart(), component.getNameSecondPart()};
    };
    EXPECT_EQ(parts("<Name>Master</Name>"), (Pieces{"Master", ""}));
    EXPECT_EQ(parts("<Name>Zone_A_Level</Name>"), (Pieces{"Zone_A", "Level"}));
    EXPECT_EQ(parts("<Name>Zone_A</Name><Name></Name>"), (Pieces{"Zone", "A"})) << "an empty name keeps the parts";

    // The second component starts afresh: it has no parameter, and the -1 below shows that the
    // first one's Knob is not carried over.
    const auto replaced = readRecord<RcslData>(
        R"(<Data><Component type="A"><Parameter type="Knob"/></Component><Component type="B"/></Data>)");
    EXPECT_EQ(replaced.getComponentType(), "B") << "a repeated component replaces the first";
    EXPECT_EQ(replaced.getParameterType(), -1);
}

} // namespace
