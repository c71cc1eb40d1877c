/*
 * Plays a receiver over HTTP GET, mixing fixed JSON with a little state that requests can change.
 * answer() splits the target into path and query, takes the mutex and calls route(), which tries
 * the album art, then the zone prefixes, then the device-wide commands. Set requests store into
 * the zones, the tuner band or the playback text, and later get requests report those values. The
 * handlers rely on the lock taken in answer() and must not take it again.
 */
#include "tools/devsim/KxcReceiverResponder.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

namespace devsim {

namespace {

const char* const kJson = "application/json";
const std::string kBase = "/KorvanExtendedControl/v1/";
const std::string kOk = "{\"response_code\":0}";
// The three arrays are indexed by the same zone number, so they must keep the same length and
// order; the constructor limits the zone count by this one.
const std::array<const char*, 4> kZoneIds = {"main", "zone2", "zone3", "zone4"};
const std::array<const char*, 4> kZoneInputs = {"net_radio", "tuner", "cd", "hdmi1"};
const std::array<int, 4> kZoneVolumes = {80, 40, 20, 10};
constexpr int kVolumeMax = 161;
constexpr int kListLines = 20;
constexpr int kListPageSize = 8;

// Escapes quotes and backslashes, since some of the texts come from requests and a bare quote
// would end the JSON string early.
std::string quoted(const std::string& text)
{
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + '"';
}

} // namespace

KxcReceiverResponder::KxcReceiverResponder(std::string modelName, std::size_t zones, std::size_t albumArtBytes)
    : modelName_(std::move(modelName))
    , albumArtBytes_(albumArtBytes)
{
    // There is at least one zone and at most one per id: 0 gives "main" alone, 9 gives all four.
    zones = std::clamp<std::size_t>(zones, 1, kZoneIds.size());
    for (std::size_t zone = 0; zone < zones; ++zone) {
        Zone state;
        state.volume = kZoneVolumes[zone];
        state.input = kZoneInputs[zone];
        zones_.push_back(state);
    }
}

// The bytes depend on the size alone, so a caller can rebuild the image and compare it with what
// was served. Byte 36 is 252 and byte 37 wraps from 259 to 3.
std::vector<char> KxcReceiverResponder::albumArtImage(std::size_t size)
{
    std::vector<char> image(size);
    for (std::size_t i = 0; i < size; ++i)
        image[i] = static_cast<char>((i * 7) % 256); // NUL bytes included, as in real images
    return image;
}

HttpResponder::Answer KxcReceiverResponder::answer(const std::string& method, const std::string& target,
                                                   const std::string&)
{
    if (method != "GET")
        return {405, kJson, "{\"response_code\":3}"};
    const std::size_t mark = target.find('?');
    // Without a '?' mark is npos, and substr() then returns the whole target.
    const std::string path = target.substr(0, mark);
    const Query query = mark == std::string::npos ? Query() : parseQuery(target.substr(mark + 1));
    // Parsing uses only local data and stays outside the lock; routing reads and changes shared
    // state, so it runs inside.
    std::lock_guard<std::mutex> lock(mutex_);
    return route(path, query);
}

HttpResponder::Answer KxcReceiverResponder::route(const std::string& path, const Query& query)
{
    if (path == kAlbumArtPath) {
        const std::vector<char> image = albumArtImage(albumArtBytes_);
        // Copying by iterators keeps the full length; a C-string copy would end at once, as the
        // first byte is NUL.
        return {200, "image/jpeg", std::string(image.begin(), image.end())};
    }
    if (path.compare(0, kBase.size(), kBase) != 0)
        return {404, kJson, "{\"response_code\":404}"};
    const std::string command = path.substr(kBase.size());
    // Only configured zones are tried. With two zones, "zone3/setPower" matches nothing here or
    // below, gets the plain success answer and changes nothing.
    for (std::size_t zone = 0; zone < zones_.size(); ++zone) {
        const std::string prefix = std::string(kZoneIds[zone]) + "/";
        if (command.compare(0, prefix.size(), prefix) == 0)
            return zoneRequest(zone, command.substr(prefix.size()), query);
    }
    if (command == "system/getDeviceInfo")
        return {200, kJson, "{\"response_code\":0,\"model_name\":" + quoted(modelName_) + ",\"api_version\":1.17}"};
    if (command == "system/getFeatures")
        return {200, kJson, features()};
    if (command == "system/getNameText")
        return {200, kJson, nameText()};
    if (command == "cd/getPlayInfo")
        return {200, kJson,
                "{\"response_code\":0,\"device_status\":\"ready\",\"playback\":\"play\",\"repeat\":\"off\","
                "\"shuffle\":\"off\",\"play_time\":125,\"total_time\":300,\"disc_time\":2400,\"track_number\":3,"
                "\"total_tracks\":12,\"artist\":\"The Band\",\"album\":\"Live\",\"track\":\"Opening\"}"};
    if (command == "tuner/getPlayInfo")
        return {200, kJson,
                "{\"response_code\":0,\"band\":" + quoted(tunerBand_)
                    + ",\"auto_scan\":false,\"am\":{\"preset\":0,\"freq\":1620,\"tuned\":false},"
                      "\"fm\":{\"preset\":1,\"freq\":87500,\"tuned\":true,\"audio_mode\":\"stereo\"},"
                      "\"rds\":{\"program_type\":\"POP M\",\"program_service\":\"RADIO 1\",\"radio_text_a\":\"\","
                      "\"radio_text_b\":\"News\"},\"dab\":{\"preset\":0,\"id\":3,\"status\":\"ready\","
                      "\"service_label\":\"DAB One\",\"program_type\":\"Pop\",\"dls\":\"Now playing\",\"freq\":225648}}"};
    if (command == "tuner/setBand") {
        // A request without the parameter keeps the current band; a given value is stored
        // unchecked and echoed by tuner/getPlayInfo.
        tunerBand_ = query.count("band") ? query.at("band") : tunerBand_;
        return {200, kJson, kOk};
    }
    // A missing band becomes an empty text, which matches no preset group, so the list comes back
    // empty.
    if (command == "tuner/getPresetInfo")
        return {200, kJson, tunerPresets(query.count("band") ? query.at("band") : std::string())};
    if (command == "netusb/getPlayInfo")
        return {200, kJson, netusbPlayInfo()};
    if (command == "netusb/setPlayback") {
        netusbPlayback_ = query.count("playback") ? query.at("playback") : netusbPlayback_;
        return {200, kJson, kOk};
    }
    // atoi() gives 0 for text that is not a number, so such an index starts at the top of the
    // list.
    if (command == "netusb/getListInfo")
        return {200, kJson, listInfo(query.count("index") ? std::atoi(query.at("index").c_str()) : 0)};
    if (command == "netusb/getPresetInfo")
        return {200, kJson,
                "{\"response_code\":0,\"preset_info\":[{\"input\":\"net_radio\",\"text\":\"Jazz FM\"},"
                "{\"input\":\"unknown\",\"text\":\"\"}]}"};
    return {200, kJson, kOk}; // every other command is accepted
}

HttpResponder::Answer KxcReceiverResponder::zoneRequest(std::size_t zone, const std::string& operation,
                                                        const Query& query)
{
    Zone& state = zones_[zone];
    // A missing parameter reads as empty text, so setVolume without a volume yields 0.
    const auto value = [&](const char* name) { return query.count(name) ? query.at(name) : std::string(); };
    if (operation == "getStatus")
        return {200, kJson, status(zone)};
    if (operation == "getSoundProgramList")
        return {200, kJson, "{\"response_code\":0,\"sound_program_list\":[\"straight\",\"stereo\",\"movie\"]}"};
    if (operation == "setPower") {
        const std::string power = value("power");
        // Toggle turns "on" into "standby" and anything else into "on"; other values are stored as
        // given.
        state.power = power == "toggle" ? (state.power == "on" ? "standby" : "on") : power;
    } else if (operation == "setVolume") {
        // Kept within 0..161, the range features() announces: 200 becomes 161 and -5 becomes 0.
        state.volume = std::clamp(std::atoi(value("volume").c_str()), 0, kVolumeMax);
    } else if (operation == "setInput") {
        state.input = value("input");
    } else if (operation == "setSoundProgram") {
        state.soundProgram = value("program");
    }
    return {200, kJson, kOk};
}

// The zone number and the zone array both come from zones_, so they agree however many zones were
// configured.
std::string KxcReceiverResponder::features() const
{
    std::ostringstream json;
    json << "{\"response_code\":0,\"system\":{\"func_list\":[\"wired_lan\"],\"zone_num\":" << zones_.size()
         << ",\"input_list\":[{\"id\":\"cd\",\"play_info_type\":\"cd\"},{\"id\":\"tuner\",\"play_info_type\":\"tuner\"},"
            "{\"id\":\"net_radio\",\"play_info_type\":\"netusb\"},{\"id\":\"usb\",\"play_info_type\":\"netusb\"},"
            "{\"id\":\"hdmi1\",\"play_info_type\":\"none\"}]},\"zone\":[";
    for (std::size_t zone = 0; zone < zones_.size(); ++zone) {
        // Each zone offers "future_input", which neither the system input list nor nameText()
        // contains, so a client meets an input without a description.
        json << (zone ? "," : "") << "{\"id\":" << quoted(kZoneIds[zone])
             << ",\"func_list\":[\"power\",\"volume\"],\"input_list\":[\"cd\",\"tuner\",\"net_radio\",\"usb\","
                "\"hdmi1\",\"future_input\"],\"range_step\":[{\"id\":\"volume\",\"min\":0,\"max\":"
             << kVolumeMax << ",\"step\":1}]}";
    }
    json << "],\"tuner\":{\"func_list\":[\"am\",\"fm\",\"dab\"],\"preset\":{\"type\":\"separate\",\"num\":40}}}";
    return json.str();
}

// Names only the main zone and one sound program, fewer than the other answers list, so a client
// needs a fallback for ids without a text.
std::string KxcReceiverResponder::nameText() const
{
    return "{\"response_code\":0,\"zone_list\":[{\"id\":\"main\",\"text\":\"Living Room\"}],"
           "\"input_list\":[{\"id\":\"cd\",\"text\":\"CD\"},{\"id\":\"tuner\",\"text\":\"Tuner\"},"
           "{\"id\":\"net_radio\",\"text\":\"Net Radio\"},{\"id\":\"usb\",\"text\":\"USB\"},"
           "{\"id\":\"hdmi1\",\"text\":\"Blu-ray\"}],"
           "\"sound_program_list\":[{\"id\":\"straight\",\"text\":\"Straight\"}]}";
}

// The zone number must be below zones_.size(), as nothing checks it here; the loop in route()
// ensures that.
std::string KxcReceiverResponder::status(std::size_t zone) const
{
    const Zone& state = zones_[zone];
    std::ostringstream json;
    json << "{\"response_code\":0,\"power\":" << quoted(state.power) << ",\"volume\":" << state.volume
         << ",\"mute\":false,\"max_volume\":" << kVolumeMax << ",\"input\":" << quoted(state.input)
         << ",\"sound_program\":" << quoted(state.soundProgram) << "}";
    return json.str();
}

std::string KxcReceiverResponder::netusbPlayInfo() const
{
    return "{\"response_code\":0,\"input\":\"net_radio\",\"playback\":" + quoted(netusbPlayback_)
           + ",\"repeat\":\"off\",\"shuffle\":\"off\",\"play_time\":42,\"total_time\":0,\"artist\":\"Artist\","
             "\"album\":\"Album\",\"track\":\"Song\",\"albumart_url\":"
           + quoted(kAlbumArtPath) + ",\"albumart_id\":7,\"usb_devicetype\":\"\",\"attribute\":511}";
}

std::string KxcReceiverResponder::listInfo(int index) const
{
    index = std::clamp(index, 0, kListLines - 1);
    std::ostringstream json;
    json << "{\"response_code\":0,\"input\":\"net_radio\",\"menu_layer\":0,\"max_line\":" << kListLines
         << ",\"index\":" << index << ",\"playing_index\":-1,\"menu_name\":\"Net Radio\",\"list_info\":[";
    for (int line = index; line < std::min(index + kListPageSize, kListLines); ++line)
        json << (line > index ? "," : "") << "{\"text\":\"Station " << line << "\",\"thumbnail\":\"\",\"attribute\":"
             << (line % 2 ? 4 : 2) << "}";
    json << "]}";
    return json.str();
}

std::string KxcReceiverResponder::tunerPresets(const std::string& band)
{
    const std::map<std::string, std::string> presets = {
        {"am", "{\"band\":\"am\",\"number\":999}"},
        {"fm", "{\"band\":\"fm\",\"number\":87500},{\"band\":\"unknown\",\"number\":0}"},
        {"dab", "{\"band\":\"dab\",\"number\":12}"},
    };
    std::string items;
    // The map iterates in key order, so "common" lists am, dab, fm whatever order they are written
    // in above.
    for (const auto& [name, list] : presets) {
        if (band == name || band == "common")
            items += (items.empty() ? "" : ",") + list;
    }
    return "{\"response_code\":0,\"preset_info\":[" + items + "]}";
}

// Splits at '&' and '=' before decoding, so an encoded %26 or %3D stays part of its value. Parts
// without '=' are dropped and a repeated key keeps its last value: "a=1&b&a=2" leaves only a=2.
KxcReceiverResponder::Query KxcReceiverResponder::parseQuery(const std::string& text)
{
    Query query;
    std::istringstream parts(text);
    std::string part;
    while (std::getline(parts, part, '&')) {
        // Only the first '=' separates, so "k=x=y" gives the value "x=y".
        const std::size_t equals = part.find('=');
        if (equals != std::string::npos)
            query[decode(part.substr(0, equals))] = decode(part.substr(equals + 1));
    }
    return query;
}

std::string KxcReceiverResponder::decode(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%': "%41" becomes 'A', while a cut-off "%4" is copied
        // unchanged. A '+' is also copied, not turned into a space.
        if (text[i] == '%' && i + 2 < text.size()) {
            decoded += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

} // namespace devsim
