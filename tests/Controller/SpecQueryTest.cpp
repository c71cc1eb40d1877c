/*
 * Checks how questions about a device model are answered from its specification: address templates
 * are filled, texts become property values, and parameter keys lead to value lists, ranges and
 * ids. The first tests call the free functions and SpecPropertyApplier directly on small hand-made
 * queries and dictionaries. The fixture tests write a temporary specification folder, load it into
 * a Rig's controller before each test and query that controller, once through a facade that has
 * taken it over. The last test leaves the specification out and pins what such queries return
 * then.
 */
#include "Controller/CommandAddress.h"
#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "Controller/SpecPropertyApplier.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeys.h"
#include "tests/Controller/ControllerTestSupport.h"
#include "tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace ControllerTest;

// The quotes are part of the key, hence the raw string. The number after the identifier is the
// channel counted from 0: the node assignment test below gets 1 there for "In 2".
const char* const kLevelKey = R"(internal,"InCh.Level",0,-1)";

// The model belongs to the row because the same placeholders are filled by different rules for
// different models.
struct AddressCase
{
    const char* model;
    ParamQuery query;
    const char* expected;
};

TEST(CommandAddress, FillsEachPlaceholderOnceWhenItHasAValue)
{
    // Takes the query by value, so the template goes into the row's own copy and travels to
    // expandCommandAddress as one more entry beside the placeholder values.
    const auto with = [](const char* address, ParamQuery query) {
        query["KeyParamDeviceSpecAddress"] = std::string(address);
        return query;
    };
    // One value fills one occurrence: "%x and %x" with x = 3 gives "3 and %x", and a placeholder
    // without a value stays as text. For the two component models the widget type also decides
    // which values count. On the matrix processor "parameter" turns "%cmpuid/%x/%y" into "C9/2/5",
    // while "meter" leaves %y standing although y is 5, and "snapshotgroup" takes %id from the
    // group id but leaves %cmpuid. On the mixing engine "preset" does not even fill %x.
    const AddressCase cases[] = {
        {"DZM-16", with("Ch/%x/Gain/%y/end", {{"x", 3}, {"y", 0}}), "Ch/3/Gain/0/end"},
        {"DZM-16", with("%x and %x", {{"x", 3}}), "3 and %x"},
        {"DZM-16", with("In %x", {{"x", std::string("A")}}), "In A"},
        {"DZM-16", with("%x/%y", {}), "%x/%y"},
        {kComponentMatrixProcessor,
         with("%cmpuid/%x/%id", {{"x", 2}, {"KeyParserWidgetType", std::string("snapshotgroup")},
                                 {"KeyParserSnapGroupId", std::string("g7")}, {"KeyParserCompId", std::string("C")}}),
         "%cmpuid/%x/g7"},
        {kComponentMatrixProcessor,
         with("%cmpuid/%x/%y", {{"x", 2}, {"y", 5}, {"KeyParserWidgetType", std::string("parameter")},
                                {"KeyParserCompId", std::string("C9")}}),
         "C9/2/5"},
        {kComponentMatrixProcessor,
         with("%cmpuid/%x/%y", {{"x", 2}, {"y", 5}, {"KeyParserWidgetType", std::string("meter")},
                                {"KeyParserCompId", std::string("C9")}}),
         "C9/2/%y"},
        {kComponentMixingEngine, with("P/%x", {{"x", 4}, {"KeyParserWidgetType", std::string("preset")}}), "P/%x"},
        {kComponentMixingEngine,
         with("S/%id/%x", {{"x", 4}, {"KeyParserWidgetType", std::string("snapshot")},
                           {"KeyParserSnapPrmId", std::string("s1")}}),
         "S/s1/4"},
    };
    for (const AddressCase& row : cases)
        EXPECT_EQ(expandCommandAddress(row.model, row.query), row.expected) << row.expected;
}

TEST(SpecPropertyValues, TextToBoolReadsWordsAndOnlyTheNumberOne)
{
    // `value` is what textToBool writes and `ok` what it returns. They are checked apart because a
    // failed conversion can still write true.
    struct Case
    {
        const char* text;
        bool value;
        bool ok;
    };
    // Words count in lower case only, so "TRUE" fails. Of the numbers 1 alone means true; 2
    // converts without error to false. "1a" writes true from its leading digit but returns false
    // for the rest, empty text is a valid false, and 99999999999, too large for 32 bits, fails
    // with false.
    const Case cases[] = {{"true", true, true},   {"false", false, true}, {"TRUE", false, false},
                          {"1", true, true},      {"2", false, true},     {"1a", true, false},
                          {"", false, true},      {"99999999999", false, false}};
    for (const Case& row : cases) {
        // Starting from the opposite of the expected value makes the second check fail if
        // textToBool leaves its output untouched, in the failing rows too.
        bool value = !row.value;
        EXPECT_EQ(textToBool(value, row.text), row.ok) << row.text;
        EXPECT_EQ(value, row.value) << row.text;
    }
}

TEST(SpecPropertyValues, ASpecificationPropertyAppliesOnlyToItsParameterType)
{
    // The same specification goes to both widgets below, so a different outcome can come only from
    // comparing its "type" with the widget's general type.
    const ParamQuery spec{{"type", std::string("meter")}, {"bar_base_point", std::string("Min")},
                          {"band_base_value", std::string("-20.0")}};
    DictionaryType meter;
    // The general type has to be in the dictionary before applyAll runs, since it decides whether
    // the properties apply.
    meter.set(WIDGET_GENERAL_TYPE, 0, std::string("meter"));
    SpecPropertyApplier(meter, spec).applyAll();
    // "Min" is translated into the id of a list entry, while the base value is taken over as the
    // text it is.
    EXPECT_EQ(anyCastStringOrEmpty(meter.get(WIDGET_CONTROL_BARBASEPOINT)), "ID_RESSTR_LISTS_BARBASEPOINT_MIN");
    EXPECT_EQ(anyCastStringOrEmpty(meter.get(WIDGET_CONTROL_BASEVALUE)), "-20.0");

    DictionaryType slider;
    slider.set(WIDGET_GENERAL_TYPE, 0, std::string("slider"));
    SpecPropertyApplier(slider, spec).applyAll();
    EXPECT_FALSE(slider.contains(WIDGET_CONTROL_BARBASEPOINT));

    // Starts from the meter that already has a base point: a text with no matching entry, "Up",
    // must leave the earlier value in place instead of clearing or replacing it.
    DictionaryType unknownText = meter;
    SpecPropertyApplier(unknownText, ParamQuery{{"type", std::string("meter")}, {"bar_base_point", std::string("Up")}})
        .applyAll();
    EXPECT_EQ(anyCastStringOrEmpty(unknownText.get(WIDGET_CONTROL_BARBASEPOINT)), "ID_RESSTR_LISTS_BARBASEPOINT_MIN");
}

// A specification folder of the demo models plus a small matrix processor
// ("QRV3") whose nodes the palette previews use and whose automatic id range
// spans every 31-bit id.
class SampleSpecFolder
{
public:
    // Works on a copy, so the files added here do not land in the demo folder itself. The copy has
    // to come first, because QRV.value is duplicated from the DZ.value that it brings along.
    SampleSpecFolder()
    {
        std::filesystem::copy(KIOSK_DEMO_SPEC_FOLDER, m_folder.path(), std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(m_folder.path() / "DZ.value", m_folder.path() / "QRV.value");
        // Supplies the "Input.2ch" table that both QRV3 entries below cite as channel_xcount. Its
        // size and its two names have to agree with their channel_xnum of 2.
        m_folder.writeFile("QRV.channel", R"({"device":{"table":[{"name":"Input.2ch","table_size":2,
            "count_name":["CH 1","CH 2"]}]}})");
        // The tests below depend on these literals: the classify text, the two node names, the
        // identifier "In.Level", its address and the id range. Changing one here means changing
        // the expectation that uses it.
        m_folder.writeFile("QRV3.json", R"({"device":{
          "model":{"category":"QRV","check-model-name":"QRV3","class-name":"DAZ","classify":"Processor",
                   "display-order":3,"model-no-for-synthesizing":3,"search-model-name":"QRV3","series":"QRV",
                   "type":"Processor","ui-model-name":"QRV3"},
          "identifier":{"auto":{"protocol":"DAZ","version":"1.0","category":"Processor","unitname":"QRV3",
                   "format":"hex","id-type":"UNIT ID","label":"Unit ID","prefix":"QRV","range-min":"00",
                   "range-max":"7FFFFFFF","type":"unit-id"},"manual":{"id-type":"IP"}},
          "control":{"protocol":"DAZ","version":"1.0"},
          "parameter":[{"identifier":"In.Level","node":"Input Ch::Level","name":"Input Level",
                   "address":"QRV:In/Level","comm-form":"Parameter","behavior":"Level","table":"Fader.Level",
                   "adr_x":0,"channel_x":1,"channel_xnum":2,"channel_xname":"Input Channel",
                   "channel_xcount":"Input.2ch","aspect":"Fader","default":"0.0","appearance":1}],
          "meter":[{"identifier":"In.Meter","node":"Input Ch::Post On Meter","name":"Input Meter",
                   "address":"QRV:In/Meter","comm-form":"Meter","behavior":"Meter","table":"Meter.Level",
                   "adr_x":0,"channel_x":1,"channel_xnum":2,"channel_xname":"Input Channel",
                   "channel_xcount":"Input.2ch","aspect":"Meter","readonly":1,"appearance":1}]}})");
    }
    // The reference points into m_folder, so it is good only while this object lives.
    const std::filesystem::path& path() const { return m_folder.path(); }

private:
    TemporaryFolder m_folder;
};

class SpecQueryTest : public testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so every test gets its own folder and a
    // controller freshly loaded from it.
    void SetUp() override { controller.setDeviceSpec(loadSpec(sample.path())); }

    // Members are built in this order and destroyed in reverse: the folder outlasts the controller
    // that was loaded from it, and rig has to come before the reference taken from it.
    SampleSpecFolder sample;
    Rig rig;
    QZCController& controller = *rig.controller;
};

TEST_F(SpecQueryTest, RangeAndRatioQueriesTranslateInputTables)
{
    const Device::TextList& values = controller.getPhysicalValues("DZM-16", kLevelKey);
    ASSERT_EQ(values.size(), 12u);
    // The ends of the range are compared with the translation of the list's own end texts, so the
    // test does not depend on how the translated text looks.
    EXPECT_EQ(controller.getMinimumValue("DZM-16", kLevelKey), controller.translateValue("DZM-16", kLevelKey, "-inf"));
    EXPECT_EQ(controller.getMaximumValue("DZM-16", kLevelKey), controller.translateValue("DZM-16", kLevelKey, "10.0"));
    // Without this check the comparison above would also hold if both calls returned an empty
    // text.
    EXPECT_FALSE(controller.getMaximumValue("DZM-16", kLevelKey).empty());
    // A ratio of 1 picks the last entry, with its unit attached. One below the range is held at
    // the lower end, so -0.5 gives the same as the "-infdB" entry.
    EXPECT_EQ(controller.getPhysicalValueAtRatio("DZM-16", kLevelKey, 1.0f),
              controller.translateValue("DZM-16", kLevelKey, "10.0dB"));
    EXPECT_EQ(controller.getPhysicalValueAtRatio("DZM-16", kLevelKey, -0.5f),
              controller.translateValue("DZM-16", kLevelKey, "-infdB"));
    EXPECT_EQ(controller.getParameterValueIndex("DZM-16", kLevelKey, "no such value"), -1);
    EXPECT_FALSE(controller.contactValueFromText("DZM-16", kLevelKey, "no such value"))
        << "a text the list lacks names no value to send";
}

TEST_F(SpecQueryTest, AutomaticIdRangesAreBounded)
{
    Device::TextList ids;
    controller.getAutoIdRange(ids, "DZM-16");
    EXPECT_EQ(ids.size(), 15u);
    // Emptied between the calls, so that the 15 ids of the first model cannot be mistaken for an
    // answer to the second.
    ids.clear();
    // The range runs from 00 to 7FFFFFFF in hexadecimal, which is 2,147,483,648 ids.
    controller.getAutoIdRange(ids, "QRV3");
    EXPECT_TRUE(ids.empty()) << "2^31 ids are refused, not listed";
}

TEST_F(SpecQueryTest, CategoriesStartWithTheFixedSeven)
{
    Device::TextList classifies;
    controller.getClassifies(classifies);
    // The folder's own five follow in alphabetical order, and "Processor" appears once although
    // both DZR-8 and QRV3 carry it.
    EXPECT_EQ(classifies, (Device::TextList{"Power Amplifiers", "I/O Interfaces", "Digital Mixers", "Audio Processors",
                                            "Powered Speakers", "Video Switchers", "Microphones", "Conference",
                                            "Mixer", "Player", "Processor", "Receiver"}))
        << "the fixed seven, then the folder's own, a fixed one not twice";
    Device::TextList processors;
    controller.getModelsByClassify(processors, "Processor");
    EXPECT_EQ(processors, (Device::TextList{"DZR-8", "QRV3"}));
}

TEST_F(SpecQueryTest, NodeAssignmentFillsTheParameterOfTheSelectedChannel)
{
    DictionaryType properties;
    // The selection names the channel by its label. "In 2" is the second input and so becomes x =
    // 1 in the key; y, which nothing selects, becomes -1.
    ASSERT_TRUE(controller.makeNodeAssignment("DZM-16", "Input::Channel::Level", {{"Input", "In 2"}}, properties));
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_PARAMETERID)), R"(internal,"InCh.Level",1,-1)");
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_BEHAVIOR)), "Standard");
    EXPECT_EQ(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_ASPECT)), "Fader");
    DictionaryType none;
    EXPECT_FALSE(controller.makeNodeAssignment("DZM-16", "No::Such::Node", {}, none));
}

TEST_F(SpecQueryTest, PalettePreviewsTakeTheSampleProcessor)
{
    // The facade takes the controller out of the rig, so from here on the test reaches it through
    // the facade.
    ControllerFacade facade(std::move(rig.controller));
    // The "old" texts show that both outputs are overwritten. The second call must likewise empty
    // the values left by the first, so a caller never keeps the preview of another widget type.
    std::string model = "old";
    std::string key = "old";
    facade.getWidgetPreviewValue("ID_RESSTR_WIDGETTYPE_METER", model, key);
    EXPECT_EQ(model, "QRV3");
    EXPECT_EQ(key, facade.controller().getFirstParamKeyOfNode("QRV3", "Input Ch::Post On Meter"));
    EXPECT_FALSE(key.empty());
    facade.getWidgetPreviewValue("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", model, key);
    EXPECT_EQ(model, "");
    EXPECT_EQ(key, "");
}

// Dropped parameters become property dictionaries: the channel from the
// item's x, the device id from the model and unit id, the address with the
// channel in it; an item the specification lacks is skipped, an item
// without x ends the import, and a payload that is not a drop adds nothing.
TEST_F(SpecQueryTest, DroppedParametersBecomeBoundDictionaries)
{
    const auto drop = [](const std::string& items) {
        return R"({"source":{"application":"QRVEditor","type":"widget","widget":[)" + items + "]}}";
    };
    // Builds one widget holding one device with one parameter. "5" is the unit id, and an empty
    // `x` produces the item without a channel.
    const auto item = [](const char* identifier, const char* x) {
        return std::string(R"({"device":[{"model":"QRV3","identifier":"5","parameter":[{"category":"In",)")
               + R"("componentid":"","componentlabel":"Desk","elementno":"","paramno":"","address":")" + identifier
               + R"(","x":")" + x + R"(","y":"0"}]}]})";
    };
    DictionaryTypeList dropped;
    // The last item is valid on purpose: had the import gone on past the item without x, a second
    // dictionary would come back.
    const std::string items =
        item("In.Level", "2") + "," + item("No.Such", "1") + "," + item("In.Level", "") + "," + item("In.Level", "1");
    ASSERT_TRUE(controller.importDroppedParameters(drop(items), dropped));
    ASSERT_EQ(dropped.size(), 1u) << "the unknown item skipped, the import ended at the item without x";
    const DictionaryType& level = dropped.front();
    EXPECT_EQ(anyCastStringOrEmpty(level.get(WIDGET_CONTROL_MODEL)), "QRV3");
    // The item's x goes into the key unchanged, while its y of "0" becomes -1; In.Level describes
    // an x channel only.
    EXPECT_EQ(anyCastStringOrEmpty(level.get(WIDGET_CONTROL_PARAMETERID)), R"(internal,"In.Level",2,-1)");
    EXPECT_EQ(anyCastStringOrEmpty(level.get(WIDGET_CONTROL_PARAMETERADDRESS)), "QRV:In/Level");
    // The drop says "5", yet the device id has to equal the one made from "05".
    EXPECT_EQ(deviceIdFromPropertyValue(level.get(WIDGET_CONTROL_DEVICEID)), controller.makeDeviceId("QRV3", "05"));
    EXPECT_EQ(anyCastStringOrEmpty(level.get(WIDGET_CONTROL_BEHAVIOR)), "Level");
    EXPECT_EQ(anyCastStringOrEmpty(level.get(WIDGET_CONTROL_COMPONENTLABEL)), "Desk");

    // `level` refers to an element of this list and dangles after the clear, so its checks have to
    // come before.
    dropped.clear();
    EXPECT_FALSE(controller.importDroppedParameters("not a drop", dropped));
    EXPECT_TRUE(dropped.empty());
}

TEST(SpecQueries, AnswerTheirDefaultsWithoutSpecification)
{
    // No setDeviceSpec call follows, so each query has to fall back to its default: an empty list
    // or text, -1, false, or just the seven fixed categories.
    Rig rig;
    QZCController& controller = *rig.controller;
    EXPECT_TRUE(controller.getPhysicalValues("DZM-16", kLevelKey).empty());
    EXPECT_EQ(controller.contactValueForPhysical("DZM-16", kLevelKey, "0.0"), -1);
    EXPECT_EQ(controller.getParameterValueIndex("DZM-16", kLevelKey, "0.0"), -1);
    EXPECT_EQ(controller.getCommandAddress("DZM-16", kLevelKey), "");
    EXPECT_FALSE(controller.isStatelessParameter("DZM-16", kLevelKey));
    Device::TextList classifies;
    controller.getClassifies(classifies);
    EXPECT_EQ(classifies.size(), 7u);
}

} // namespace
