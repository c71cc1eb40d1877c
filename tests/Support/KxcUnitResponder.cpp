/*
 * Makes a simulated receiver of four zones pass for a smaller unit, with fewer zones or without
 * some sources. Each request is first held against the unit: what it lacks gets an error code, the
 * feature list is written here, and the rest goes to the simulator. The unit and the simulator's
 * inputs change together under one mutex, so an answer never sees one without the other.
 */
#include "tests/Support/KxcUnitResponder.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <utility>

namespace {

const char* const kJson = "application/json";
const std::string kBase = "/KorvanExtendedControl/v1/";
// The order matters: a unit of two zones has the first two, and kZoneInputs is read by the same
// index.
const std::array<const char*, 4> kZoneIds = {"main", "zone2", "zone3", "zone4"};

// The inputs of the simulator's receiver, with the source each plays
// ("" for one that plays none), and the input each of its zones starts on.
const std::array<std::pair<const char*, const char*>, 5> kInputs = {
    {{"cd", "cd"}, {"tuner", "tuner"}, {"net_radio", "netusb"}, {"usb", "netusb"}, {"hdmi1", ""}}};
const std::array<const char*, 4> kZoneInputs = {"net_radio", "tuner", "cd", "hdmi1"};

// Empty both for an input that plays nothing, such as "hdmi1", and for an unknown one.
std::string sourceOf(const std::string& input)
{
    for (const auto& [id, source] : kInputs) {
        if (input == id)
            return source;
    }
    return std::string();
}

bool startsWith(const std::string& text, const std::string& start)
{
    return text.compare(0, start.size(), start) == 0;
}

} // namespace

KxcUnitResponder::KxcUnitResponder(std::string modelName, Unit unit)
    : m_receiver(std::move(modelName), kZoneIds.size(), 4096)
{
    takeUnit(std::move(unit));
}

void KxcUnitResponder::replace(Unit unit)
{
    // takeUnit must not lock again: std::mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_mutex);
    takeUnit(std::move(unit));
}

// Under the lock, or before any answer.
void KxcUnitResponder::takeUnit(Unit unit)
{
    m_unit = std::move(unit);
    // All four zones are set, also those beyond the unit's, by asking m_receiver directly and so
    // passing by lacks. Without "cd" in the sources, zone3 would start on a source the unit does
    // not have, so it goes to "hdmi1", which needs none.
    for (std::size_t zone = 0; zone < kZoneIds.size(); ++zone) {
        const std::string source = sourceOf(kZoneInputs[zone]);
        const std::string input = source.empty() || m_unit.sources.count(source) ? kZoneInputs[zone] : "hdmi1";
        m_receiver.answer("GET", kBase + kZoneIds[zone] + "/setInput?input=" + input, std::string());
    }
}

devsim::HttpResponder::Answer KxcUnitResponder::answer(const std::string& method, const std::string& target,
                                                       const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Comes first so that m_receiver, which has every zone, never answers for a missing one. The
    // refusal is in the body; the HTTP status stays 200.
    if (lacks(target))
        return {200, kJson, "{\"response_code\":3}"};
    if (method == "GET" && target == kBase + "system/getFeatures")
        return {200, kJson, features()};
    return m_receiver.answer(method, target, body);
}

// A request of a zone beyond the unit's, or of a source it lacks (the album
// art is the network player's).
bool KxcUnitResponder::lacks(const std::string& target) const
{
    if (target == devsim::KxcReceiverResponder::kAlbumArtPath)
        return m_unit.sources.count("netusb") == 0;
    // With two zones this refuses zone3 and zone4; with four or more it refuses none. The slash at
    // the end keeps the match to a whole path segment.
    for (std::size_t zone = m_unit.zones; zone < kZoneIds.size(); ++zone) {
        if (startsWith(target, kBase + kZoneIds[zone] + "/"))
            return true;
    }
    for (const char* source : {"cd", "tuner", "netusb"}) {
        if (startsWith(target, kBase + source + "/") && m_unit.sources.count(source) == 0)
            return true;
    }
    return false;
}

std::string KxcUnitResponder::features() const
{
    std::string inputs;
    for (const auto& [id, source] : kInputs) {
        // An empty source means the input needs none and stays on every unit. With only "cd" in
        // the sources the list is "cd","hdmi1".
        if (*source != '\0' && m_unit.sources.count(source) == 0)
            continue;
        inputs += std::string(inputs.empty() ? "" : ",") + "\"" + id + "\"";
    }
    std::ostringstream json;
    json << "{\"response_code\":0,\"system\":{\"func_list\":[\"wired_lan\"],\"zone_num\":" << m_unit.zones
         << ",\"input_list\":[";
    bool first = true;
    for (const auto& [id, source] : kInputs) {
        // The same condition as above, so that the system's inputs and each zone's agree.
        if (*source != '\0' && m_unit.sources.count(source) == 0)
            continue;
        json << (first ? "" : ",") << "{\"id\":\"" << id << "\",\"play_info_type\":\"" << (*source ? source : "none")
             << "\"}";
        first = false;
    }
    json << "]},\"zone\":[";
    // The second bound keeps the index inside kZoneIds when the unit asks for more than four
    // zones.
    for (std::size_t zone = 0; zone < m_unit.zones && zone < kZoneIds.size(); ++zone) {
        json << (zone ? "," : "") << "{\"id\":\"" << kZoneIds[zone]
             << "\",\"func_list\":[\"power\",\"volume\"],\"input_list\":[" << inputs
             << "],\"range_step\":[{\"id\":\"volume\",\"min\":0,\"max\":161,\"step\":1}]}";
    }
    json << "]";
    // A unit without a tuner has no such member at all, rather than an empty one.
    if (m_unit.sources.count("tuner"))
        json << ",\"tuner\":{\"func_list\":[\"am\",\"fm\",\"dab\"],\"preset\":{\"type\":\"separate\",\"num\":40}}";
    json << "}";
    return json.str();
}
