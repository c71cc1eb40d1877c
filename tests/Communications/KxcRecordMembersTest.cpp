// Every member reader of the KXC records that only show things (players,
// tuner, lists, favourites, names, sound programs, features, device
// information): a member whose JSON value does not convert to the field's
// type (another type, a number below 0 where the receiver writes none, a
// list that is no array, a row or sub-record that is no object, a text that
// does not decode) reads as if it were absent, and the rest of the record
// stands. A zone's status, which carries the receiver's state, stays strict.

#include "Controller/Communications/KXC/KxcJson.h"
#include "Controller/Communications/KXC/Records/KxcCdPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcConversionError.h"
#include "Controller/Communications/KXC/Records/KxcDeviceInfo.h"
#include "Controller/Communications/KXC/Records/KxcFeatures.h"
#include "Controller/Communications/KXC/Records/KxcNameText.h"
#include "Controller/Communications/KXC/Records/KxcNetusbListInfo.h"
#include "Controller/Communications/KXC/Records/KxcNetusbPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcNetusbPresetInfo.h"
#include "Controller/Communications/KXC/Records/KxcSoundProgramList.h"
#include "Controller/Communications/KXC/Records/KxcTunerPlayInfo.h"
#include "Controller/Communications/KXC/Records/KxcTunerPresetInfo.h"
#include "Controller/Communications/KXC/Records/KxcZoneStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace TRLN_Communications;

namespace {

// A record read from JSON text as the device reads a reply body; throws
// what the reading throws.
template <class Record>
Record fromJson(const std::string& json)
{
    // A reply that fails to parse is reported without ending the helper, because googletest's
    // fatal macros cannot be used in a function that returns a value. The read below still runs on
    // whatever the tree then holds.
    BaseJSON::Tree tree;
    if (!KxcJson::parse(json, tree))
        ADD_FAILURE() << "no JSON: " << json;
    // The type needs a default constructor and a read() that takes the tree. A member that is
    // dropped shows up in the expected lines as a resting value, such as 0 for menu_layer and -1
    // for playing_index.
    Record record;
    record.read(tree);
    return record;
}

// Brackets keep an empty list visible in the expected line: no entries give "[]", while "hdmi1"
// and "cd" give "[hdmi1,cd]".
std::string joined(const std::vector<std::string>& texts)
{
    std::string line;
    for (const std::string& text : texts)
        line += (line.empty() ? "" : ",") + text;
    return "[" + line + "]";
}

// One digit per flag, in the order given and with no separator, so false, true, false becomes
// "010".
std::string flags(std::initializer_list<bool> values)
{
    std::string line;
    for (const bool value : values)
        line += value ? "1" : "0";
    return line;
}

// Each record's fields in one line, in the order of its reply.
std::string deviceInfo(const std::string& json)
{
    return fromJson<KxcDeviceInfo>(json).modelName;
}

// The three parts are printed one after another, and a part that was not read adds no text at all.
// An empty line therefore means that the reply gave no system, no zone and no tuner.
std::string features(const std::string& json)
{
    const auto record = fromJson<KxcFeatures>(json);
    std::string line;
    // The presence test separates two outcomes: a system that is no object prints nothing, while a
    // system object whose zone_num cannot be read still prints "zones 0 inputs".
    if (record.system) {
        line += "zones " + std::to_string(record.system->zoneNum) + " inputs";
        // The colon shows which half of an entry was lost: ":cd" has no id and "tuner:" has no
        // type. The entry itself stays in the list either way.
        for (const KxcFeaturesInputList& input : record.system->inputList)
            line += " " + input.id + ":" + input.playInfoType;
    }
    for (const KxcFeaturesZone& zone : record.zones) {
        // A zone whose id was dropped keeps its place, which leaves two spaces before the bracket,
        // as in " |  [hdmi1,cd]".
        line += " | " + zone.id + " " + joined(zone.inputList);
        // A step prints as id, then min..max/step. With id 3, min "0", max 161.0 and step null it
        // comes out as an empty id and "0..0/0": even 161.0 counts as unreadable here, because it
        // is written with a fraction.
        for (const KxcFeaturesZoneRangeStep& step : zone.rangeSteps)
            line += " " + step.id + " " + std::to_string(step.min) + ".." + std::to_string(step.max) + "/"
                    + std::to_string(step.step);
    }
    // The preset type is printed last, so a type that was not read leaves the line ending in a
    // space. The expected strings in the table carry that trailing space and must keep it.
    if (record.tuner)
        line += " | tuner " + joined(record.tuner->funcList) + " " + record.tunerPresetType();
    return line;
}

// Prints one bracket pair per list, even for an empty or unreadable one, so position tells the
// lists apart: "[][cd=CD;][]" has names in the middle list alone.
std::string nameText(const std::string& json)
{
    const auto record = fromJson<KxcNameText>(json);
    std::string line;
    // Looping over addresses avoids copying the lists into the braced sequence. It also requires
    // the three members to share one type, since the loop deduces a single element type.
    for (const auto* list : {&record.zoneList, &record.inputList, &record.soundProgramList}) {
        line += "[";
        // The semicolon closes each row, so a row kept with a lost text ("main=;") differs from a
        // row that was dropped, which prints nothing.
        for (const KxcNameTextList& name : *list)
            line += name.id + "=" + name.text + ";";
        line += "]";
    }
    return line;
}

std::string soundPrograms(const std::string& json)
{
    return joined(fromJson<KxcSoundProgramList>(json).programs);
}

// Twelve fields with eleven bars: four texts, five numbers, three texts. A reply that yields just
// a play time of 125 therefore reads "||||125|0|0|0|0|||". Adding or moving a field here shifts
// the expected string of every Cd row in the table.
std::string cd(const std::string& json)
{
    const auto r = fromJson<KxcCdPlayInfo>(json);
    return r.deviceStatus + "|" + r.playback + "|" + r.repeat + "|" + r.shuffle + "|" + std::to_string(r.playTime)
           + "|" + std::to_string(r.totalTime) + "|" + std::to_string(r.discTime) + "|"
           + std::to_string(r.trackNumber) + "|" + std::to_string(r.totalTracks) + "|" + r.artist + "|" + r.album
           + "|" + r.track;
}

// The line starts with the band and the scan flag, then adds a labelled group for each sub-record
// that was read. Flags convert unevenly: the text "true" for auto_scan gives 1, while the number 1
// for tuned gives 0.
std::string tuner(const std::string& json)
{
    const auto r = fromJson<KxcTunerPlayInfo>(json);
    std::string line = r.band + "|" + flags({r.autoScan});
    // A sub-record that is no object prints no label, whereas an object full of unreadable members
    // prints its label with resting values. So "am":"am" adds nothing, but a preset of -1 with a
    // freq of -531 adds " am 0|0|0".
    if (r.am)
        line += " am " + std::to_string(r.am->preset) + "|" + std::to_string(r.am->freq) + "|" + flags({r.am->tuned});
    if (r.fm)
        line += " fm " + std::to_string(r.fm->preset) + "|" + std::to_string(r.fm->freq) + "|" + flags({r.fm->tuned})
                + "|" + r.fm->audioMode;
    // Four texts, each lost on its own: a null program_type and a numeric radio_text_a beside "R1"
    // and "B" give " rds |R1||B".
    if (r.rds)
        line += " rds " + r.rds->programType + "|" + r.rds->programService + "|" + r.rds->radioTextA + "|"
                + r.rds->radioTextB;
    // The order is preset, id, status, service label, program type, dls, freq. A freq of 1e300 is
    // beyond the field's range and prints as 0, while the preset 2 next to it is kept.
    if (r.dab)
        line += " dab " + std::to_string(r.dab->preset) + "|" + std::to_string(r.dab->id) + "|" + r.dab->status + "|"
                + r.dab->serviceLabel + "|" + r.dab->programType + "|" + r.dab->dls + "|"
                + std::to_string(r.dab->freq);
    return line;
}

std::string tunerPresets(const std::string& json)
{
    std::string line;
    // The loop keeps the temporary record alive because it binds directly to a data member of it.
    // Should items become an accessor that returns a reference, the record would have to be stored
    // in a local first, as before C++23 it would be destroyed ahead of the loop body.
    for (const KxcTunerPresetInfoItem& item : fromJson<KxcTunerPresetInfo>(json).items)
        line += item.band + ":" + std::to_string(item.number) + ";";
    return line;
}

// Joins twelve fields with bars and puts the attribute flags last as a run of digits, seven in the
// expected lines. An attribute of 511 sets all seven, and one that cannot be read leaves
// "0000000". The albumart_id differs from the other texts: a JSON number is accepted too, so 7
// prints as "7".
std::string network(const std::string& json)
{
    const auto r = fromJson<KxcNetusbPlayInfo>(json);
    std::string attribute;
    for (const bool flag : r.attributeFlags)
        attribute += flag ? "1" : "0";
    return r.input + "|" + r.playback + "|" + r.repeat + "|" + r.shuffle + "|" + std::to_string(r.playTime) + "|"
           + std::to_string(r.totalTime) + "|" + r.artist + "|" + r.album + "|" + r.track + "|" + r.albumartUrl
           + "|" + r.albumartId + "|" + r.usbDevicetype + "|" + attribute;
}

// Uses the same "key=value;" form as the name texts: a null text leaves "net_radio=;" and a
// numeric input leaves "=Jazz;", while an entry that is no object leaves nothing.
std::string networkPresets(const std::string& json)
{
    std::string line;
    for (const KxcNetusbPresetInfoItem& item : fromJson<KxcNetusbPresetInfo>(json).items)
        line += item.input + "=" + item.text + ";";
    return line;
}

// Prints the header fields first, then one space-led group per row that was read. The playing
// index rests at -1 rather than 0, and a value of -5 also ends there.
std::string list(const std::string& json)
{
    const auto r = fromJson<KxcNetusbListInfo>(json);
    std::string line = std::to_string(r.menuLayer) + "|" + std::to_string(r.maxLine) + "|" + std::to_string(r.index)
                       + "|" + std::to_string(r.playingIndex) + "|" + r.menuName;
    // A row object stays even if none of its members could be read, and then prints as " ||000".
    // The three digits are folder, playable and attributeFlag, so an attribute of 4 gives "010".
    for (const KxcNetusbListInfoItem& item : r.items)
        line += " " + item.text + "|" + item.thumbnail + "|" + flags({item.folder, item.playable, item.attributeFlag});
    return line;
}

// One table row: a reply, the printer that reads it into a record, and the line that must come
// out. The pointers refer to string literals, so copies made by googletest stay valid.
struct MemberCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters googletest accepts there, such as letters and digits.
    const char* name;
    // One of the printers above. It both parses and reads, so an exception from either step
    // surfaces when it is called.
    std::function<std::string(const std::string&)> fields;
    const char* reply;
    // The exact line expected, including empty fields and trailing spaces.
    const char* read;
};

// Googletest finds this by argument lookup and prints the case's name in its messages. Without it,
// a failure would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const MemberCase& test)
{
    return out << test.name;
}

const MemberCase memberCases[] = {
    {"DeviceModelNumber", deviceInfo, R"({"model_name":5})", ""},
    {"DeviceModelText", deviceInfo, R"({"model_name":"RX-1"})", "RX-1"},
    {"FeaturesSystem", features,
     R"({"system":{"zone_num":null,"input_list":[{"id":5,"play_info_type":"cd"},{"id":"tuner","play_info_type":null}]}})",
     "zones 0 inputs :cd tuner:"},
    {"FeaturesZoneCountNegative", features, R"({"system":{"zone_num":-2,"input_list":[]}})", "zones 0 inputs"},
    {"FeaturesZoneCountText", features, R"({"system":{"zone_num":"2"}})", "zones 0 inputs"},
    {"FeaturesZone", features,
     R"({"zone":[{"id":true,"input_list":["hdmi1",5,null,"cd",true],
                  "range_step":[{"id":3,"min":"0","max":161.0,"step":null},{"id":"volume","min":0,"max":161,"step":1}]}]})",
     " |  [hdmi1,cd]  0..0/0 volume 0..161/1"},
    {"FeaturesTuner", features, R"({"tuner":{"func_list":["fm",1,null,"am"],"preset":{"type":null}}})",
     " | tuner [fm,am] "},
    {"FeaturesThatAreNoObjects", features, R"({"system":"x","zone":{"a":{"id":"main"}},"zone":[5,null],"tuner":[1]})",
     ""},
    {"FeaturesPartsThatAreNoObjects", features,
     R"({"system":{"zone_num":2,"input_list":{"a":{"id":"cd","play_info_type":"cd"}},"input_list":["cd",7]},)"
     R"("zone":[{"id":"main","input_list":{"a":"cd"},"range_step":[5,{"id":"volume","min":0,"max":9,"step":1}]}],)"
     R"("tuner":{"func_list":{"a":"fm"},"preset":"common"}})",
     "zones 2 inputs | main [] volume 0..9/1 | tuner [] "},
    {"FeaturesTextsThatDoNotDecode", features,
     R"({"system":{"input_list":[{"id":"\ud800","play_info_type":"\ud800"}]},)"
     R"("zone":[{"id":"\ud800","input_list":["\ud800","cd"],"range_step":[{"id":"\ud800","max":3}]}],)"
     R"("tuner":{"func_list":["\ud800","fm"],"preset":{"type":"\ud800"}}})",
     "zones 0 inputs : |  [cd]  0..3/0 | tuner [fm] "},
    {"NameTexts", nameText,
     R"({"zone_list":[{"id":"main","text":7}],"input_list":[{"id":null,"text":"Disc"},{"id":"cd","text":"CD"}],
         "sound_program_list":[{"id":"straight","text":false}]})",
     "[main=;][=Disc;cd=CD;][straight=;]"},
    {"NameTextsThatAreNoObjects", nameText,
     R"({"zone_list":{"a":{"id":"main","text":"M"}},"input_list":[5,{"id":"cd","text":"CD"},"x"],)"
     R"("sound_program_list":null})",
     "[][cd=CD;][]"},
    {"NameTextsThatDoNotDecode", nameText,
     R"({"input_list":[{"id":"\ud800","text":"Disc"},{"id":"cd","text":"\ud800"}]})", "[][=Disc;cd=;][]"},
    {"SoundProgramsThatDoNotDecodeOrAreNoArray", soundPrograms,
     R"({"sound_program_list":["straight","\ud800","stereo"],"sound_program_list":{"a":"movie"}})",
     "[straight,stereo]"},
    {"DeviceModelThatDoesNotDecode", deviceInfo, R"({"model_name":"RX-1","model_name":"\ud800"})", "RX-1"},
    {"SoundPrograms", soundPrograms, R"({"sound_program_list":["straight",true,null,5,"stereo",{"a":"b"}]})",
     "[straight,stereo]"},
    {"CdTexts", cd,
     R"({"device_status":null,"playback":1,"repeat":true,"shuffle":[],"artist":{},"album":null,"track":5,
         "play_time":125})",
     "||||125|0|0|0|0|||"},
    {"CdNumbers", cd,
     R"({"device_status":"ready","play_time":null,"total_time":1.5,"disc_time":"2400","track_number":true,
         "total_tracks":-3,"track":"T"})",
     "ready||||0|0|0|0|0|||T"},
    {"CdNumbersThatConvert", cd, R"({"play_time":5,"total_time":300,"disc_time":2400,"track_number":3,"total_tracks":12})",
     "||||5|300|2400|3|12|||"},
    {"CdNumbersBelowZero", cd, R"({"play_time":-5,"total_time":-1,"disc_time":-2,"track_number":-3,"total_tracks":-4})",
     "||||0|0|0|0|0|||"},
    {"CdNoTimeBesideANegativeOne", cd, R"({"play_time":-60000,"total_time":-60001,"disc_time":-60000})",
     "||||-60000|0|-60000|0|0|||"},
    {"CdTextsThatDoNotDecode", cd,
     "{\"device_status\":\"\\ud800x\",\"playback\":\"\\udc00\",\"repeat\":\"\\q\",\"shuffle\":\"a\x01\","
     "\"artist\":\"\xff\",\"album\":\"\xed\xa0\x80\",\"track\":\"\xf4\x90\x80\x80\",\"play_time\":7}",
     "||||7|0|0|0|0|||"},
    {"TunerBand", tuner, R"({"band":5,"auto_scan":"true"})", "|1"},
    {"TunerBands", tuner,
     R"({"band":"fm","am":{"preset":null,"freq":"1620","tuned":true},
         "fm":{"preset":1.5,"freq":87500,"tuned":1,"audio_mode":3},
         "rds":{"program_type":null,"program_service":"R1","radio_text_a":7,"radio_text_b":"B"},
         "dab":{"preset":2,"id":null,"status":true,"service_label":"One","program_type":[],"dls":"Now","freq":1e300}})",
     "fm|0 am 0|0|1 fm 0|87500|0| rds |R1||B dab 2|0||One||Now|0"},
    {"TunerBandsThatAreNoObjects", tuner, R"({"band":"fm","am":"am","fm":5,"rds":null,"dab":[],"fm":[1]})", "fm|0"},
    {"TunerNumbersBelowZero", tuner,
     R"({"am":{"preset":-1,"freq":-531},"fm":{"preset":-2,"freq":-87500},"dab":{"preset":-3,"id":-4,"freq":-5}})",
     "|0 am 0|0|0 fm 0|0|0| dab 0|0|||||0"},
    {"TunerTextsThatDoNotDecode", tuner,
     R"({"band":"\ud800","fm":{"audio_mode":"\ud800"},"rds":{"program_type":"\ud800","program_service":"\u00","radio_text_a":"\z","radio_text_b":"B"},)"
     R"("dab":{"status":"\udfff","service_label":"\ud800\ud800","program_type":"\ud800","dls":"D"}})",
     "|0 fm 0|0|0| rds |||B dab 0|0||||D|0"},
    {"TunerPresets", tunerPresets,
     R"({"preset_info":[{"band":5,"number":87500},{"band":"fm","number":"87500"},{"band":"am","number":531}]})",
     ":87500;fm:0;am:531;"},
    {"TunerPresetsThatAreNoObjects", tunerPresets,
     R"({"preset_info":[null,5,{"band":"am","number":531},"fm"],"preset_info":{"a":{"band":"fm","number":87500}}})",
     "am:531;"},
    {"TunerPresetsBelowZeroOrUndecodable", tunerPresets,
     R"({"preset_info":[{"band":"fm","number":-87500},{"band":"\ud800","number":90100}]})", "fm:0;:90100;"},
    {"NetworkTexts", network,
     R"({"input":null,"playback":true,"repeat":1,"shuffle":{},"artist":5,"album":null,"track":true,
         "albumart_url":7,"usb_devicetype":false,"play_time":42})",
     "||||42|0|||||||0000000"},
    {"NetworkNumbers", network,
     R"({"track":"Song","play_time":12.0,"total_time":"300","attribute":"511"})", "||||0|0|||Song||||0000000"},
    {"NetworkArtIdNumberOrText", network, R"({"albumart_id":7,"attribute":511})", "||||0|0|||||7||1111111"},
    {"NetworkArtIdNull", network, R"({"albumart_id":null,"attribute":1e300})", "||||0|0|||||||0000000"},
    {"NetworkLaterOddMemberKeepsTheEarlier", network, R"({"play_time":42,"play_time":null,"track":"A","track":true})",
     "||||42|0|||A||||0000000"},
    {"NetworkNumbersBelowZero", network, R"({"play_time":-1,"total_time":-60000,"attribute":-1})",
     "||||0|-60000|||||||0000000"},
    {"NetworkTextsThatDoNotDecode", network,
     R"({"input":"\ud800","playback":"\ud800","repeat":"\ud800","shuffle":"\ud800","artist":"\ud800",)"
     R"("album":"\ud800","track":"\ud800","albumart_url":"\ud800","albumart_id":"\ud800","usb_devicetype":"\ud800",)"
     R"("play_time":3})",
     "||||3|0|||||||0000000"},
    {"NetworkPresets", networkPresets,
     R"({"preset_info":[{"input":"net_radio","text":null},{"input":5,"text":"Jazz"}]})", "net_radio=;=Jazz;"},
    {"NetworkPresetsThatAreNoObjects", networkPresets,
     R"({"preset_info":[true,{"input":"net_radio","text":"\ud800"},[]],"preset_info":{"a":{"input":"x"}}})",
     "net_radio=;"},
    {"List", list,
     R"({"menu_layer":"1","max_line":-5,"index":1e300,"playing_index":null,"menu_name":5,
         "list_info":[{"text":null,"thumbnail":7,"attribute":2.5},{"text":"b","thumbnail":"t","attribute":4}]})",
     "0|0|0|-1| ||000 b|t|010"},
    {"ListNumbersBelowZero", list,
     R"({"menu_layer":-1,"max_line":-1,"index":-1,"playing_index":-5,"menu_name":"Net",)"
     R"("list_info":[{"text":"a","attribute":-1}]})",
     "0|0|0|-1|Net a||000"},
    {"ListRowsThatAreNoObjects", list,
     R"({"menu_layer":1,"list_info":[1,"b",null,[{"text":"x"}],{"text":"c","attribute":4}],"list_info":{"d":{"text":"d"}}})",
     "1|0|0|-1| c||010"},
    {"ListTextsThatDoNotDecode", list,
     R"({"menu_layer":1,"menu_name":"\ud800","list_info":[{"text":"\ud800","thumbnail":"\ud800","attribute":4}]})",
     "1|0|0|-1| ||010"},
    {"ListThatConverts", list, R"({"menu_layer":1,"max_line":3,"index":8,"playing_index":-1,"menu_name":"Net"})",
     "1|3|8|-1|Net"},
};

// Needs no set-up of its own; the base class supplies the table row through GetParam().
class KxcRecordMember : public ::testing::TestWithParam<MemberCase>
{
};

TEST_P(KxcRecordMember, ThatDoesNotConvertReadsAsAbsent)
{
    // Declared outside the check because EXPECT_NO_THROW runs its statement in a scope of its own.
    // After an exception the text stays empty, which would match rows that expect "", such as
    // DeviceModelNumber, so the no-throw check is what fails for those.
    std::string read;
    EXPECT_NO_THROW(read = GetParam().fields(GetParam().reply));
    // One side is a std::string, so this compares contents and not pointers.
    EXPECT_EQ(read, GetParam().read);
}

// Names each test after its row instead of its index, for example
// Records/KxcRecordMember.ThatDoesNotConvertReadsAsAbsent/CdNumbers, so that inserting a row does
// not rename the others.
INSTANTIATE_TEST_SUITE_P(Records, KxcRecordMember, ::testing::ValuesIn(memberCases),
                         [](const ::testing::TestParamInfo<MemberCase>& info) { return info.param.name; });

// The zone status carries the receiver's state: its volume must be a whole
// JSON number, and its texts strings.
TEST(KxcZoneStatusMembers, StayStrict)
{
    // Three ways to miss a whole number: a text, a null, and 12.0, which equals 12 but is written
    // with a fraction.
    for (const char* reply : {R"({"volume":"12"})", R"({"volume":null})", R"({"volume":12.0})"}) {
        // Adds the reply to a failure message, since the three passes share the same assertion
        // line.
        SCOPED_TRACE(reply);
        // Another exception type, or none, fails the check, so a caller's handling of
        // KxcConversionError is covered as well.
        EXPECT_THROW(fromJson<KxcZoneStatus>(reply), KxcConversionError);
    }
    // The volume is valid here, so the read completes and the other members can be examined.
    const auto status = fromJson<KxcZoneStatus>(R"({"volume":12,"power":true,"input":5,"sound_program":null})");
    EXPECT_EQ(status.volume, 12);
    // Texts of the wrong type do not throw: true, 5 and null each leave their field empty, and the
    // two bars are all that remains.
    EXPECT_EQ(status.power + "|" + status.input + "|" + status.soundProgram, "||");
}

} // namespace
