/*
 * Answers GET requests under one URL prefix with JSON objects built from a constant table of
 * healthy members, keyed by path. A request goes through pathOf, then a whole body given to
 * replace wins, then the table's members merged with those given to change, and last a bare
 * response code. The two maps of overrides are shared by the test's thread and the one that
 * answers, and a mutex guards them; the table is only read once built. No request alters the
 * answers: after a set, the status reads as before.
 */
#include "tests/Support/KxcReceiverAnswers.h"

namespace {

using Members = KxcReceiverAnswers::Members;

const char* const kJsonType = "application/json";

// A run of members without braces: the getFeatures entry puts it after each zone's "id" and closes
// the object itself, so the text must neither begin nor end with a comma.
const std::string kZoneFeatures =
    R"("input_list":["net_radio","cd","tuner"],"range_step":[{"id":"volume","min":0,"max":161,"step":1}])";
// Each input's play_info_type is the first part of the path that tells what it plays: net_radio
// leads to netusb/getPlayInfo. zone_num has to agree with the three zones listed in getFeatures.
const std::string kSystem =
    R"({"input_list":[{"id":"cd","play_info_type":"cd"},{"id":"tuner","play_info_type":"tuner"},)"
    R"({"id":"net_radio","play_info_type":"netusb"}],"zone_num":3})";
// Three entries, as max_line in netusb/getListInfo says; change both together.
const std::string kListItems =
    R"([{"text":"a","attribute":2},{"text":"b","attribute":4},{"text":"c","attribute":4}])";
// Preset 1 and 87500 agree with the first entry of tuner/getPresetInfo.
const std::string kFm = R"({"preset":1,"freq":87500,"tuned":true,"audio_mode":"stereo"})";
const std::string kRds = R"({"program_type":"POP","program_service":"R1","radio_text_a":"A","radio_text_b":""})";

// `input` is JSON text and brings its own quotes, since objectText writes values as they stand.
Members zoneStatus(const std::string& input)
{
    return {{"response_code", "0"}, {"power", R"("on")"}, {"volume", "80"}, {"input", input},
            {"sound_program", R"("straight")"}};
}

const std::map<std::string, Members>& healthyAnswers()
{
    // Built on the first call, from the strings above. That call must not come from the
    // initializer of a static object in another source, which might run before those strings
    // exist.
    static const std::map<std::string, Members> answers = {
        {"system/getDeviceInfo", {{"response_code", "0"}, {"model_name", R"("RX-1")"}}},
        {"system/getFeatures",
         {{"response_code", "0"},
          {"system", kSystem},
          {"zone", R"([{"id":"main",)" + kZoneFeatures + R"(},{"id":"zone2",)" + kZoneFeatures
                       + R"(},{"id":"zone3",)" + kZoneFeatures + "}]"},
          {"tuner", R"({"func_list":["fm"],"preset":{"type":"common"}})"}}},
        {"system/getNameText",
         {{"response_code", "0"},
          {"input_list", R"([{"id":"net_radio","text":"Net Radio"},{"id":"cd","text":"Disc"}])"}}},
        {"main/getSoundProgramList", {{"response_code", "0"}, {"sound_program_list", R"(["straight","stereo"])"}}},
        {"zone2/getSoundProgramList", {{"response_code", "0"}, {"sound_program_list", R"(["straight"])"}}},
        {"zone3/getSoundProgramList", {{"response_code", "0"}, {"sound_program_list", R"(["straight"])"}}},
        {"main/getStatus", zoneStatus(R"("net_radio")")},
        {"zone2/getStatus", zoneStatus(R"("cd")")},
        {"zone3/getStatus", zoneStatus(R"("tuner")")},
        {"cd/getPlayInfo",
         {{"response_code", "0"}, {"device_status", R"("ready")"}, {"playback", R"("play")"},
          {"repeat", R"("off")"}, {"shuffle", R"("off")"}, {"play_time", "125"}, {"total_time", "300"},
          {"disc_time", "2400"}, {"track_number", "2"}, {"total_tracks", "2"}, {"artist", R"("Ar")"},
          {"album", R"("Al")"}, {"track", R"("Tr")"}}},
        {"tuner/getPlayInfo",
         {{"response_code", "0"}, {"band", R"("fm")"}, {"auto_scan", "false"}, {"fm", kFm}, {"rds", kRds}}},
        {"netusb/getPlayInfo",
         {{"response_code", "0"}, {"input", R"("net_radio")"}, {"playback", R"("play")"}, {"repeat", R"("off")"},
          {"shuffle", R"("off")"}, {"play_time", "42"}, {"total_time", "300"}, {"artist", R"("Artist")"},
          {"album", R"("Album")"}, {"track", R"("Song")"}, {"albumart_url", R"("")"}, {"albumart_id", "1"},
          {"usb_devicetype", R"("")"}, {"attribute", "511"}}},
        {"netusb/getListInfo",
         {{"response_code", "0"}, {"menu_layer", "1"}, {"max_line", "3"}, {"index", "0"}, {"playing_index", "1"},
          {"menu_name", R"("Net Radio")"}, {"list_info", kListItems}}},
        {"netusb/getPresetInfo",
         {{"response_code", "0"},
          {"preset_info", R"([{"input":"net_radio","text":"Jazz"},{"input":"unknown","text":""}])"}}},
        {"tuner/getPresetInfo",
         {{"response_code", "0"}, {"preset_info", R"([{"band":"fm","number":87500},{"band":"fm","number":90100}])"}}},
    };
    return answers;
}

// A request that operates the receiver: its answer carries no record.
bool operates(const std::string& path)
{
    // The verb is what follows the first slash: in "main/setVolume" the slash is at 4 and the
    // comparison starts at 5, where "set" matches. Only the beginning is compared, and the zone
    // before the slash is not checked.
    const std::size_t verb = path.find('/');
    if (verb == std::string::npos)
        return false;
    for (const char* start : {"set", "toggle", "recall"}) {
        if (path.compare(verb + 1, std::char_traits<char>::length(start), start) == 0)
            return true;
    }
    return false;
}

} // namespace

const std::vector<std::string>& KxcReceiverAnswers::numbersJsonDoesNotAllow()
{
    // Kept as text because each goes bare into a member's value, which objectText neither quotes
    // nor checks.
    static const std::vector<std::string> numbers = {"007", "-00", "+1", ".5", "1.", "0x10", "NaN", "Infinity"};
    return numbers;
}

KxcReceiverAnswers::Members KxcReceiverAnswers::healthy(const std::string& path)
{
    // The result is a copy, so a caller may change it freely. An empty one means an unknown path,
    // and answer relies on that to tell the two apart.
    const auto found = healthyAnswers().find(path);
    return found != healthyAnswers().end() ? found->second : Members();
}

std::string KxcReceiverAnswers::objectText(const Members& members)
{
    // Text longer than the opening brace means a member is already there and a comma is due:
    // {"a","1"} and {"b","2"} give {"a":1,"b":2}, and no members give {}. Keys are not escaped,
    // values may be broken on purpose.
    std::string text = "{";
    for (const auto& [key, value] : members)
        text += (text.size() > 1 ? "," : "") + ("\"" + key + "\":") + value;
    return text + "}";
}

KxcReceiverAnswers::Members KxcReceiverAnswers::changed(Members members, const Members& changes)
{
    for (const auto& [key, value] : changes) {
        bool found = false;
        // The search goes on after a match, so a key held twice changes in both places. Order is
        // kept, and where `changes` repeats a key its last value stays.
        for (auto& member : members) {
            if (member.first == key) {
                member.second = value;
                found = true;
            }
        }
        if (!found)
            members.emplace_back(key, value);
    }
    return members;
}

std::string KxcReceiverAnswers::pathOf(const std::string& target)
{
    const std::string prefix = kPrefix;
    // A target shorter than the prefix compares unequal too, so the substr below never starts past
    // the end. The bare prefix gives an empty path, which answer refuses like a foreign target.
    if (target.compare(0, prefix.size(), prefix) != 0)
        return std::string();
    const std::size_t end = target.find('?', prefix.size());
    return target.substr(prefix.size(), end == std::string::npos ? std::string::npos : end - prefix.size());
}

void KxcReceiverAnswers::change(const std::string& path, const Members& changes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Takes the place of the path's earlier changes rather than adding to them. Has no effect on
    // the answer while the path has a body from replace.
    changes_[path] = changes;
}

void KxcReceiverAnswers::replace(const std::string& path, std::string body)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // The body is not checked, so it may be malformed JSON or empty. It stays until another one
    // replaces it.
    bodies_[path] = std::move(body);
}

KxcReceiverAnswers::Answer KxcReceiverAnswers::answer(const std::string& method, const std::string& target,
                                                      const std::string&)
{
    const std::string path = pathOf(target);
    if (method != "GET" || path.empty())
        return {404, kJsonType, R"({"response_code":3})"};
    // Held until the answer is built, because `body` and `changes` point into the maps.
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto body = bodies_.find(path); body != bodies_.end())
        return {200, kJsonType, body->second};
    Members members = healthy(path);
    // A path outside the table starts from response_code 0, so changing "zone4/getStatus" by power
    // "on" gives {"response_code":0,"power":"on"}. The changes are applied last and may set
    // another response_code.
    if (const auto changes = changes_.find(path); changes != changes_.end())
        members = changed(members.empty() ? Members{{"response_code", "0"}} : members, changes->second);
    if (!members.empty())
        return {200, kJsonType, objectText(members)};
    // The receiver has no such request, or does not have what it asks for.
    return {200, kJsonType, operates(path) ? R"({"response_code":0})" : R"({"response_code":3})"};
}
