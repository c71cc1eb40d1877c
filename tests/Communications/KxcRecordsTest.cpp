// The JSON records of the KXC receivers, their conversions, comparisons,
// display texts and queries.

#include "Controller/Communications/KXC/KXCDevice.h"
#include "Controller/Communications/KXC/KxcJson.h"
#include "Controller/Communications/KXC/Records/KxcCdPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcConversionError.h"
#include "Controller/Communications/KXC/Records/KxcFeatures.h"
#include "Controller/Communications/KXC/Records/KxcNameText.h"
#include "Controller/Communications/KXC/Records/KxcNetusbListInfo.h"
#include "Controller/Communications/KXC/Records/KxcNetusbPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcNetusbPresetInfo.h"
#include "Controller/Communications/KXC/Records/KxcSoundProgramList.h"
#include "Controller/Communications/KXC/Records/KxcTunerPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcTunerPresetInfo.h"
#include "Controller/Communications/KXC/Records/KxcValue.h"
#include "Controller/Communications/KXC/Records/KxcZoneStatus.h"
#include "tests/Support/KxcReceiverAnswers.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using namespace TRLN_Communications;

namespace {

// A record read from JSON text, as the device reads a reply body.
template <class Record>
Record fromJson(const std::string& json)
{
    // An exception thrown by read leaves this helper untouched, which is what lets the tests of
    // unconvertible fields catch KxcConversionError around the call. Record has to be
    // default-constructible, so a member missing from the JSON shows the record's own initial
    // value.
    BaseJSON::Tree tree;
    // A failed parse is recorded here but does not end the function: gtest's fatal ASSERT macros
    // return without a value and so cannot be used in a function that returns a record. After such
    // a failure the record is still read from whatever the tree holds, so look at this message
    // before later ones.
    EXPECT_TRUE(KxcJson::parse(json, tree)) << json;
    Record record;
    record.read(tree);
    return record;
}

// The conversion takes the text as a whole or gives nothing: an optional single sign, then digits
// up to the end. Spaces on either side, a fraction or an exponent make it nullopt instead of a
// partly read number, and 007 is decimal 7, with no octal meaning.
TEST(KxcValue, IntegersAreStrictSigned32BitDecimals)
{
    // The limits are tested in pairs. 2147483647 is 2^31 - 1 and converts, while 2147483648 gives
    // nullopt, so a number out of range is neither wrapped nor clamped. The negative side does the
    // same one step below -2147483648.
    const std::pair<std::string, std::optional<std::int32_t>> cases[] = {
        {"0", 0},
        {"+5", 5},
        {"007", 7},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483647", std::numeric_limits<std::int32_t>::max()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"-80.5", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"true", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        EXPECT_EQ(KxcValue::toInt32(text), value);
    }
}

// A volume that is present but not a 32-bit integer makes read throw, so the caller gets no
// half-true record. 45.5 is not cut to 45, and an object or array in the place of the number
// counts as a failed conversion, not as an absent field.
TEST(KxcRecords, IntegerFieldsThatDoNotConvertStopTheReading)
{
    const char* replies[] = {
        R"({"volume":45.5})",
        R"({"volume":"loud"})",
        R"({"volume":true})",
        R"({"volume":{"a":1}})",
        R"({"volume":[1]})",
        R"({"volume":99999999999})",
    };
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        EXPECT_THROW(fromJson<KxcZoneStatus>(reply), KxcConversionError);
    }
    // The counterpart to the throwing replies: members the zone status has no use for, even nested
    // ones, do not disturb the reading of a good volume.
    EXPECT_EQ(fromJson<KxcZoneStatus>(R"({"volume":-12,"response_code":3,"other":{"x":[1,2]}})").volume, -12);
}

// The flag depends on the value's text being exactly true, in lower case. That is why the quoted
// "true" counts as well, while 1 and "True" read as false without an error. An object has no text
// of its own, so a true inside it does not count.
TEST(KxcRecords, FlagsAreTrueOnlyForTheWordTrue)
{
    const std::pair<const char*, bool> cases[] = {
        {R"({"auto_scan":true})", true},      {R"({"auto_scan":"true"})", true},
        {R"({"auto_scan":1})", false},        {R"({"auto_scan":"True"})", false},
        {R"({"auto_scan":"TRUE"})", false},   {R"({"auto_scan":{"a":true}})", false},
    };
    for (const auto& [reply, flag] : cases) {
        SCOPED_TRACE(reply);
        EXPECT_EQ(fromJson<KxcTunerPlayInfo>(reply).autoScan, flag);
    }
}

// The input list is filtered against the inputs the program knows. hdmi99 is dropped as unknown
// and HDMI1 because the match is case-sensitive; the object holding the id cd is no plain text and
// is dropped too. The second hdmi1 stays, so callers must be ready for duplicates.
TEST(KxcRecords, ZoneInputListKeepsOnlyKnownInputsInOrderWithRepeats)
{
    const auto features = fromJson<KxcFeatures>(
        R"({"zone":[{"id":"main","input_list":["hdmi1","hdmi99","sj_link","HDMI1","hdmi1",{"id":"cd"}]}]})");
    EXPECT_EQ(features.zoneInputs("main"), (std::vector<std::string>{"hdmi1", "sj_link", "hdmi1"}));
    // Asking for a zone the reply does not contain gives an empty list, not an error.
    EXPECT_TRUE(features.zoneInputs("zone2").empty());
}

// Range limits are more lenient than the volume of a zone status, where a fraction throws. Here
// -80.5, 16.5 and 0.5 become 0 and the reading goes on, so one odd range does not cost the whole
// features record.
TEST(KxcRecords, RangeStepLimitsReadFractionsAsZero)
{
    const auto features = fromJson<KxcFeatures>(
        R"({"zone":[{"id":"main","range_step":[{"id":"bass","min":-80.5,"max":16.5,"step":0.5},
                                                {"id":"volume","min":0,"max":161,"step":1}]}]})");
    // This refers into features, which therefore has to outlive it; at throws if no zone was read.
    const auto& steps = features.zones.at(0).rangeSteps;
    // The size is a fatal check because the next lines index both entries.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(std::make_tuple(steps[0].min, steps[0].max, steps[0].step), std::make_tuple(0, 0, 0));
    EXPECT_EQ(std::make_tuple(steps[1].min, steps[1].max, steps[1].step), std::make_tuple(0, 161, 1));
}

// Objects and arrays treat a repeated key differently. The second system replaces the first, so
// zoneNum is 2; the second zone array is added behind the first, so main stays at index 0 and
// zone2 lands at index 1.
TEST(KxcRecords, RepeatedKeysReplaceObjectsAndAppendArrays)
{
    const auto features = fromJson<KxcFeatures>(
        R"({"system":{"zone_num":1},"zone":[{"id":"main"}],"system":{"zone_num":2},"zone":[{"id":"zone2"}]})");
    // Fatal, since the next line dereferences the optional sub-record.
    ASSERT_TRUE(features.system);
    EXPECT_EQ(features.system->zoneNum, 2);
    EXPECT_EQ(features.zoneCount(), 2u);
    EXPECT_EQ(features.zoneId(1), "zone2");
}

// A wrong shape is treated like a missing member for text fields and sub-records, in contrast to
// integer fields, which throw. Code that uses fm, am, dab or rds must therefore test for presence
// first, even when the reply named the member.
TEST(KxcRecords, UnexpectedShapesReadAsAbsentNotAsErrors)
{
    const auto tuner = fromJson<KxcTunerPlayInfo>(R"({"band":{"x":1},"fm":"text","am":[],"rds":{"program_type":"P"}})");
    EXPECT_EQ(tuner.band, "");
    EXPECT_FALSE(tuner.fm) << "text where an object belongs reads as no sub-record";
    EXPECT_FALSE(tuner.am) << "an array where an object belongs reads as no sub-record";
    EXPECT_FALSE(tuner.dab);
    ASSERT_TRUE(tuner.rds);
    EXPECT_EQ(tuner.rds->programType, "P");
}

TEST(KxcRecords, NetworkAttributeBitsBecomeTheSevenTransportFlags)
{
    using Flags = KxcNetusbPlayInfo::AttributeFlags;
    // The flags do not follow the order of the bits: 2 sets the third flag and 4 the second. 96 is
    // 64 + 32 and sets none, so those two bits have no flag here. 384 is 256 + 128 and sets the
    // last two, and 511 has the nine lowest bits set, which turns on all seven.
    const std::pair<const char*, Flags> cases[] = {
        {"511", {true, true, true, true, true, true, true}},
        {"96", {false, false, false, false, false, false, false}},
        {"2", {false, false, true, false, false, false, false}},
        {"4", {false, true, false, false, false, false, false}},
        {"384", {false, false, false, false, false, true, true}},
    };
    for (const auto& [attribute, flags] : cases) {
        SCOPED_TRACE(attribute);
        EXPECT_EQ(fromJson<KxcNetusbPlayInfo>(std::string(R"({"attribute":)") + attribute + "}").attributeFlags,
                  flags);
    }
}

// The row flags come from separate bits of attribute: 2 makes a folder and 4 a playable row. 49 is
// 32 + 16 + 1, which contains neither of them, and yet sets attributeFlag, so a row can carry the
// mark without being a folder or playable.
TEST(KxcRecords, ListRowsCarryFolderPlayableAndMarkFlags)
{
    const auto list = fromJson<KxcNetusbListInfo>(
        R"({"menu_layer":1,"max_line":3,"index":0,"menu_name":"Net",
            "list_info":[{"text":"a","attribute":2},{"text":"b","attribute":4},{"text":"c","attribute":49}]})");
    // The default lies outside the range of row indexes, so a missing member cannot be mistaken
    // for row 0.
    EXPECT_EQ(list.playingIndex, -1) << "absent playing_index stays -1";
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_TRUE(list.items[0].folder && !list.items[0].playable && !list.items[0].attributeFlag);
    EXPECT_TRUE(!list.items[1].folder && list.items[1].playable);
    EXPECT_TRUE(!list.items[2].folder && !list.items[2].playable && list.items[2].attributeFlag);
}

TEST(KxcRecords, EqualityComparesWhatTheDisplayShows)
{
    // The extra text is spliced in ahead of list_info, so it must be empty or end with a comma for
    // the result to be JSON.
    const auto page = [](const char* extra) {
        return fromJson<KxcNetusbListInfo>(std::string(R"({"menu_layer":1,"max_line":9,"menu_name":"N",)") + extra
                                           + R"("list_info":[{"text":"a"}]})");
    };
    // These pages differ in index and playing_index and still compare equal, so a comparison of
    // records does not reveal a change in those two fields.
    EXPECT_EQ(page(R"("index":0,"playing_index":1,)"), page(R"("index":8,"playing_index":-1,)"));
    // The rows do take part in the comparison: the same heading with and without a row is unequal.
    EXPECT_NE(page(R"("index":0,)"), fromJson<KxcNetusbListInfo>(R"({"menu_layer":1,"max_line":9,"menu_name":"N"})"));
    // isOtherList asks a different question from inequality. Here the menu layer differs, 1
    // against 2, which makes it another list.
    EXPECT_TRUE(page("").isOtherList(fromJson<KxcNetusbListInfo>(R"({"menu_layer":2,"max_line":9,"menu_name":"N"})")));

    // A sub-record that is present differs from one that is absent, even with the band unchanged.
    EXPECT_NE(fromJson<KxcTunerPlayInfo>(R"({"band":"fm"})"),
              fromJson<KxcTunerPlayInfo>(R"({"band":"fm","fm":{"freq":87500}})"));
    // The comparison works on the records read, so the order of members in the reply has no
    // influence.
    EXPECT_EQ(fromJson<KxcTunerPlayInfo>(R"({"band":"fm","fm":{"freq":87500}})"),
              fromJson<KxcTunerPlayInfo>(R"({"fm":{"freq":87500},"band":"fm"})"));
    EXPECT_NE(fromJson<KxcNetusbPlayInfo>(R"({"track":"a","albumart_id":"1"})"),
              fromJson<KxcNetusbPlayInfo>(R"({"track":"a","albumart_id":"2"})"));
    // Unlike the members of an object, the entries of an array are compared in order.
    EXPECT_NE(fromJson<KxcSoundProgramList>(R"({"sound_program_list":["a","b"]})"),
              fromJson<KxcSoundProgramList>(R"({"sound_program_list":["b","a"]})"));
    EXPECT_NE(fromJson<KxcCdPlayInfo>(R"({"play_time":1})"), fromJson<KxcCdPlayInfo>(R"({"play_time":2})"));
    EXPECT_NE(fromJson<KxcNetusbPresetInfo>(R"({"preset_info":[{"input":"a","text":"x"}]})"),
              fromJson<KxcNetusbPresetInfo>(R"({"preset_info":[{"input":"a","text":"y"}]})"));
    EXPECT_EQ(fromJson<KxcTunerPresetInfo>(R"({"preset_info":[{"band":"fm","number":87500}]})"),
              fromJson<KxcTunerPresetInfo>(R"({"preset_info":[{"number":87500,"band":"fm"}]})"));
}

// ---------------------------------------------------------------- texts

TEST(KxcTexts, CdTitleKeepsTheSeparatorsOfEmptyParts)
{
    // The title joins track, artist and album with " - " and drops the separators only when the
    // three are empty together. With track T, no artist and album A, the result is T, two
    // separators and A, hence the two spaces in the middle.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"track":"T","artist":"","album":"A"})", "T -  - A"},
        {R"({"artist":"Ar"})", " - Ar - "},
        {R"({"track":"T","artist":"Ar","album":"A"})", "T - Ar - A"},
        {R"({})", ""},
    };
    for (const auto& [reply, title] : cases)
        EXPECT_EQ(fromJson<KxcCdPlayInfo>(reply).titleText(), title) << reply;
}

TEST(KxcTexts, TunerLinesByBand)
{
    struct Case
    {
        const char* reply;
        const char* main;
        const char* sub;
        const char* status;
    };
    // A running scan overrides the band and the tuned flag in the texts. FM frequencies are
    // divided by 1000 and shown with two decimals, 87500 as 87.50 MHz, while AM values are shown
    // as they are in kHz. A band without its sub-record keeps its prefix and the space, and the
    // band xm gives no text. In the sub line an empty program type keeps the separator after it
    // but a missing program service adds none, so a lone radio text reads " - News".
    const Case cases[] = {
        {R"({"band":"fm","auto_scan":true,"fm":{"freq":87500,"tuned":true}})", "Searching...", "", "SEARCHING"},
        {R"({"band":"fm","fm":{"freq":87500,"tuned":true}})", "FM 87.50 MHz", "", "TUNED"},
        {R"({"band":"fm","fm":{"freq":107900}})", "FM 107.90 MHz", "", ""},
        {R"({"band":"am","am":{"freq":1620,"tuned":true}})", "AM 1620 kHz", "", "TUNED"},
        {R"({"band":"dab","dab":{"service_label":""}})", "DAB ", "", ""},
        {R"({"band":"dab","dab":{"service_label":"One","program_type":"Pop","dls":"Now"}})", "DAB One", "Pop - Now",
         ""},
        {R"({"band":"fm","fm":{"freq":87500},"rds":{"radio_text_b":"News"}})", "FM 87.50 MHz", " - News", ""},
        {R"({"band":"fm","fm":{"freq":87500},"rds":{"program_type":"POP","program_service":"R1","radio_text_a":"A"}})",
         "FM 87.50 MHz", "POP - R1 - A", ""},
        {R"({"band":"fm"})", "FM ", "", ""},
        {R"({"band":"am"})", "AM ", "", ""},
        {R"({"band":"xm"})", "", "", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.reply);
        const auto tuner = fromJson<KxcTunerPlayInfo>(test.reply);
        EXPECT_EQ(tuner.mainText(), test.main);
        EXPECT_EQ(tuner.subText(), test.sub);
        EXPECT_EQ(tuner.statusText(), test.status);
    }
}

TEST(KxcTexts, TunerPresetDisplayTexts)
{
    // The item is read by itself here, without the surrounding preset_info array. The number is
    // formatted by band as on the tuner's main line, but for DAB it is shown unchanged. A number
    // of 0 on FM, or the band unknown, gives the word unknown and no frequency.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"band":"am","number":999})", "AM 999 kHz"},    {R"({"band":"fm","number":87500})", "FM 87.50 MHz"},
        {R"({"band":"dab","number":12})", "DAB 12"},         {R"({"band":"fm","number":0})", "unknown"},
        {R"({"band":"unknown","number":5})", "unknown"},
    };
    for (const auto& [reply, text] : cases)
        EXPECT_EQ(fromJson<KxcTunerPresetInfoItem>(reply).displayText(), text) << reply;
}

TEST(KxcTexts, PlayTimes)
{
    // The sign is written once in front and the rest is formed from the magnitude: -65 is 1 minute
    // 5 seconds with a minus. The smallest integer is the hard case, because 2147483648 does not
    // fit into 32 signed bits: 35791394 * 60 + 8 gives -35791394:08. -60000 gives an empty text
    // although values below it are formatted.
    const std::pair<std::int32_t, const char*> cases[] = {
        {125, "2:05"}, {-65, "-1:05"}, {0, "0:00"}, {59, "0:59"}, {600, "10:00"}, {-60000, ""},
        {std::numeric_limits<std::int32_t>::min(), "-35791394:08"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(KXCDevice::timeText(seconds), text) << seconds;
}

TEST(KxcQueries, NamesFallBackToTheirIds)
{
    const auto names = fromJson<KxcNameText>(
        R"({"input_list":[{"id":"hdmi1","text":"Blu-ray"},{"id":"hdmi1","text":"Second"}],
            "sound_program_list":[{"id":"straight","text":"Straight"}]})");
    // When an id is repeated the first entry wins, the reverse of the volume ranges in the
    // features record.
    EXPECT_EQ(names.inputText("hdmi1"), "Blu-ray");
    EXPECT_EQ(names.inputText("tuner"), "tuner");
    EXPECT_EQ(names.soundProgramText("straight"), "Straight");
    // A record that was never read answers in the same way, so names can be asked for before a
    // reply has come in.
    EXPECT_EQ(KxcNameText().inputText("cd"), "cd");
}

TEST(KxcQueries, FeaturesAnswerPlayTypesZonesAndVolumeRanges)
{
    const auto features = fromJson<KxcFeatures>(
        R"({"system":{"input_list":[{"id":"cd","play_info_type":"cd"},{"id":"usb","play_info_type":"netusb"}]},
            "zone":[{"id":"main","range_step":[{"id":"volume","min":0,"max":161},{"id":"volume","min":-80,"max":16}]},
                    {"id":"zone2"},{"id":"zone3"},{"id":"zone4"}],
            "tuner":{"func_list":["fm"],"preset":{"type":"common"}}})");
    EXPECT_EQ(features.playInfoType("usb"), "netusb");
    // An input missing from the list has the play type none, so callers need no separate test for
    // it.
    EXPECT_EQ(features.playInfoType("hdmi1"), "none");
    EXPECT_TRUE(features.hasInput("cd"));
    EXPECT_FALSE(features.hasInput("tuner"));
    EXPECT_EQ(features.zoneId(3), "zone4");
    // With four zones the valid indexes are 0 to 3; an index past the end gives an empty id and no
    // exception.
    EXPECT_EQ(features.zoneId(4), "");
    EXPECT_EQ(features.volumeMax("main"), 16) << "the last volume range counts";
    EXPECT_EQ(features.volumeMin("main"), -80);
    // zone2 exists but has no volume range. Since volumeMax gives 0 for want of a range, as the
    // next line shows for an unknown zone, this query is what tells a missing range from a limit
    // that is really 0.
    EXPECT_FALSE(features.hasVolumeRange("zone2"));
    EXPECT_EQ(features.volumeMax("zone9"), 0);
    EXPECT_EQ(features.tunerPresetType(), "common");
    EXPECT_TRUE(features.hasTunerFunction("fm"));
    // The system object is missing altogether here, and the query still falls back instead of
    // dereferencing it.
    EXPECT_EQ(fromJson<KxcFeatures>(R"({"zone":[]})").playInfoType("cd"), "none");
}

TEST(KxcJson, HostileNestingIsRefusedBeforeParsing)
{
    BaseJSON::Tree tree;
    // Boost's JSON parser recurses for nested values, so a megabyte of opening brackets would use
    // up the stack if it reached the parser. The depth has to be measured first.
    EXPECT_FALSE(KxcJson::parse(std::string(1024 * 1024, '['), tree));
    // The brackets are balanced, so depth alone is the reason for the refusal. Together with the
    // next line this fixes the limit: kMaxDepth levels pass and one more does not.
    EXPECT_FALSE(KxcJson::parse(std::string(KxcJson::kMaxDepth + 1, '[') + std::string(KxcJson::kMaxDepth + 1, ']'), tree));
    EXPECT_TRUE(KxcJson::parse(std::string(KxcJson::kMaxDepth, '[') + std::string(KxcJson::kMaxDepth, ']'), tree));
    // The depth is 2: the outer object and the array of b. The escaped quote does not end the
    // string, so the two brackets after it are still inside it.
    EXPECT_EQ(KxcJson::nestingDepth(R"({"a":"[[[[\"[[","b":[1]})"), 2u) << "brackets in strings do not count";
    // Incomplete or empty input is reported through the return value, not by an exception.
    EXPECT_FALSE(KxcJson::parse("{\"a\":", tree));
    EXPECT_FALSE(KxcJson::parse("", tree));
}

// A string that does not decode (an escape that names no character, a
// surrogate without its other half, a control character, bytes that are no
// UTF-8) does not stop the reading of the body: it reads as a value with no
// text that is no string, and every other value, in the same object, in an
// array or after it, reads as written. A member name that does not decode
// names no member a record knows.
TEST(KxcJson, StringsThatDoNotDecodeReadAsNoTextAndTheRestStands)
{
    // Each pair holds a name for the trace and the text to stand between the quotes. Raw literals
    // keep the backslash for the JSON parser to see, while ordinary literals put the bytes
    // themselves into the body. Some are split, as in "\x01" "b", because a following b would be
    // taken as a further hex digit. The byte sequence f4 90 80 80 would be U+110000, one past the
    // last code point.
    const std::pair<const char*, std::string> undecodable[] = {
        {"lone high surrogate", R"(\ud800x)"},
        {"high surrogate at the end", R"(\uDBFF)"},
        {"high surrogate before another escape", R"(\ud800\n)"},
        {"two high surrogates", R"(\ud800\ud800)"},
        {"lone low surrogate", R"(a\udc00)"},
        {"unknown escape", R"(a\qb)"},
        {"escaped single quote", R"(\')"},
        {"short code point", R"(\u12)"},
        {"code point not hexadecimal", R"(\u12G4)"},
        {"control character", "a\x01" "b"},
        {"raw line feed", "a\nb"},
        {"raw tab", "a\tb"},
        {"continuation byte alone", "a\x80"},
        {"lead byte without continuation", "\xc3" "b"},
        {"overlong slash", "\xc0\xaf"},
        {"overlong three bytes", "\xe0\x80\xaf"},
        {"encoded surrogate", "\xed\xa0\x80"},
        {"above the last code point", "\xf4\x90\x80\x80"},
        {"five-byte lead", "\xf8\x88\x80\x80\x80"},
        {"byte ff", "\xff"},
        {"sequence cut short", "\xe2\x82"},
    };
    for (const auto& [name, text] : undecodable) {
        SCOPED_TRACE(name);
        const std::string odd = "\"" + text + "\"";
        // The text stands as a member's value, as the first array element, inside a nested object
        // and as a member's name. Good values follow these places, so a reader that lost its
        // position would show up in them.
        const std::string body =
            R"({"a":)" + odd + R"(,"b":"ok","c":[)" + odd + R"(,"x",1],"d":{"e":)" + odd + R"(},)" + odd + R"(:5,"f":7})";
        BaseJSON::Tree tree;
        ASSERT_TRUE(KxcJson::parse(body, tree)) << body;
        // In a Boost property tree path the dot separates levels, so d.e is the member e of the
        // object d.
        for (const char* path : {"a", "d.e"}) {
            const JsonValue& value = tree.get_child(path).data();
            EXPECT_NE(value.type, JsonValue::Type::String) << path;
            EXPECT_EQ(static_cast<const std::string&>(value), "") << path;
        }
        EXPECT_EQ(KxcValue::string(tree.get_child("b")), std::optional<std::string>("ok"));
        const BaseJSON::Tree& array = tree.get_child("c");
        // The undecodable element keeps its place in the array. If it were dropped, the later
        // elements would move forward and positions would no longer match the reply.
        ASSERT_EQ(array.size(), 3u);
        EXPECT_FALSE(KxcValue::string(array.begin()->second));
        EXPECT_EQ(KxcValue::string(std::next(array.begin())->second), std::optional<std::string>("x"));
        EXPECT_EQ(KxcValue::wholeNumber(array.rbegin()->second), 1);
        EXPECT_EQ(KxcValue::wholeNumber(tree.get_child("f")), 7);
        // The lookups above found these five names at least once, so a sum of 5 means exactly once
        // apiece: the undecodable name was not turned into one of them.
        EXPECT_EQ(tree.count("a") + tree.count("b") + tree.count("c") + tree.count("d") + tree.count("f"), 5u);
    }
    // Strings that decode keep their characters.
    const std::pair<std::string, std::string> decodable[] = {
        {R"(\ud83c\udfb5)", "\xf0\x9f\x8e\xb5"},
        {R"(\"\\\/\b\f\n\r\t)", "\"\\/\b\f\n\r\t"},
        {R"(\u00e9\u20AC)", "\xc3\xa9\xe2\x82\xac"},
        {"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\x7f", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb5\x7f"},
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
    };
    for (const auto& [written, text] : decodable) {
        SCOPED_TRACE(written);
        BaseJSON::Tree tree;
        // The undecodable b makes the reader deal with a bad string in the same body, and the good
        // string must come through unchanged. The pair d83c dfb5 joins into U+1F3B5, four bytes in
        // UTF-8, and 7f passes although it lies just outside the refused control characters.
        ASSERT_TRUE(KxcJson::parse(R"({"a":")" + written + R"(","b":"\ud800"})", tree));
        EXPECT_EQ(KxcValue::string(tree.get_child("a")), std::optional<std::string>(text));
    }
}

// A number written bare in a form JSON does not allow does not stop the
// reading of the body either: where it stands as a value, in an object or an
// array, it reads as a value with no text that is no number, and every other
// value reads as written. Numbers as JSON writes them keep their type; such a
// word where a member's name stands, or as the whole body, is still no JSON.
TEST(KxcJson, NumbersJsonDoesNotAllowReadAsNoValueAndTheRestStands)
{
    for (const std::string& odd : KxcReceiverAnswers::numbersJsonDoesNotAllow()) {
        SCOPED_TRACE(odd);
        // The word is followed in turn by a comma, a space and a closing bracket, so its end must
        // be recognised before different characters. In f it comes last, after a good number, and
        // in c first.
        const std::string body = R"({"a":)" + odd + R"(,"b":"ok","c":[)" + odd + R"(,"x",1],"d":{"e": )" + odd
                                 + R"( },"f":[1, )" + odd + R"(],"g":7})";
        BaseJSON::Tree tree;
        ASSERT_TRUE(KxcJson::parse(body, tree)) << body;
        for (const char* path : {"a", "d.e"}) {
            const JsonValue& value = tree.get_child(path).data();
            // The type is checked exactly here, so such a value can be told from null and from an
            // empty string, although its text is empty as well.
            EXPECT_EQ(value.type, JsonValue::Type::Undecodable) << path;
            EXPECT_EQ(static_cast<const std::string&>(value), "") << path;
            EXPECT_FALSE(KxcValue::wholeNumber(tree.get_child(path))) << path;
        }
        EXPECT_EQ(KxcValue::string(tree.get_child("b")), std::optional<std::string>("ok"));
        const BaseJSON::Tree& array = tree.get_child("c");
        ASSERT_EQ(array.size(), 3u);
        EXPECT_EQ(array.begin()->second.data().type, JsonValue::Type::Undecodable);
        EXPECT_EQ(KxcValue::string(std::next(array.begin())->second), std::optional<std::string>("x"));
        EXPECT_EQ(KxcValue::wholeNumber(array.rbegin()->second), 1);
        const BaseJSON::Tree& last = tree.get_child("f");
        ASSERT_EQ(last.size(), 2u);
        EXPECT_EQ(KxcValue::wholeNumber(last.begin()->second), 1);
        EXPECT_EQ(last.rbegin()->second.data().type, JsonValue::Type::Undecodable);
        EXPECT_EQ(KxcValue::wholeNumber(tree.get_child("g")), 7);

        // The tolerance covers a value's place inside an object or array and nothing else. In the
        // last of these four checks the word does stand as a value, but the object is not closed,
        // so the body is still refused.
        EXPECT_FALSE(KxcJson::parse("{" + odd + ":1}", tree)) << "as a member's name";
        EXPECT_FALSE(KxcJson::parse(R"({"a":1,)" + odd + ":1}", tree)) << "as a member's name";
        EXPECT_FALSE(KxcJson::parse(odd, tree)) << "as the whole body";
        EXPECT_FALSE(KxcJson::parse(R"({"a":)" + odd, tree)) << "in a body cut short";
    }
    // The text is kept as written and not normalised: 2E-3 keeps its capital E and -0 its sign.
    // Forms with a fraction or an exponent are numbers to the tree even though toInt32 does not
    // accept them.
    for (const char* number : {"0", "-0", "10", "-12", "1.5", "-0.25", "1e5", "2E-3", "-1.5e+2"}) {
        SCOPED_TRACE(number);
        BaseJSON::Tree tree;
        ASSERT_TRUE(KxcJson::parse(std::string(R"({"a":)") + number + R"(,"b":[)" + number + "]}", tree));
        EXPECT_EQ(tree.get_child("a").data().type, JsonValue::Type::Number);
        EXPECT_EQ(static_cast<const std::string&>(tree.get_child("a").data()), number);
        EXPECT_EQ(tree.get_child("b").begin()->second.data().type, JsonValue::Type::Number);
    }
}

// Each value keeps the type it was written as beside the text the records
// read, which alone cannot tell 5 from "5" or null from "null". The reader
// builds on the detail interface of Boost's JSON parser: a callback that is
// no longer called shows here as a wrong type.
TEST(KxcJson, TheTypedTreeKeepsEachValuesTypeBesideItsText)
{
    using Type = JsonValue::Type;
    const std::string body =
        R"({"n":5,"s":"5","f":-1.5e3,"t":true,"b":false,"z":null,"w":"null","e":"","a":[1,"x"],"o":{"k":{}}})";
    BaseJSON::Tree typed;
    ASSERT_TRUE(KxcJson::parse(body, typed));
    EXPECT_EQ(typed.data().type, Type::Object);
    // The members n and s share the text 5, and z and w the text null, so the type alone separates
    // them. The empty string, the array and the object likewise have the same empty text.
    const std::tuple<const char*, Type, const char*> members[] = {
        {"n", Type::Number, "5"},     {"s", Type::String, "5"},      {"f", Type::Number, "-1.5e3"},
        {"t", Type::Boolean, "true"}, {"b", Type::Boolean, "false"}, {"z", Type::Null, "null"},
        {"w", Type::String, "null"},  {"e", Type::String, ""},       {"a", Type::Array, ""},
        {"o", Type::Object, ""},
    };
    for (const auto& [key, type, text] : members) {
        SCOPED_TRACE(key);
        const JsonValue& value = typed.get_child(key).data();
        EXPECT_EQ(value.type, type);
        EXPECT_EQ(static_cast<const std::string&>(value), text);
    }
    const BaseJSON::Tree& array = typed.get_child("a");
    ASSERT_EQ(array.size(), 2u);
    EXPECT_EQ(array.front().second.data().type, Type::Number);
    EXPECT_EQ(array.back().second.data().type, Type::String);
    // An empty object has neither children nor text, so without its type it would look just like
    // an empty string.
    EXPECT_EQ(typed.get_child("o.k").data().type, Type::Object);

    BaseJSON::Tree top;
    // An array is accepted as the whole body, and the root gets its type even with no elements in
    // it.
    ASSERT_TRUE(KxcJson::parse("[]", top));
    EXPECT_EQ(top.data().type, Type::Array);
}

} // namespace
