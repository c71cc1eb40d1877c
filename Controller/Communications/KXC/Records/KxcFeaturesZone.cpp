/*
 * Reads one zone of the features: its id, its selectable inputs and its value ranges. Inputs pass
 * through a fixed list of known ids, so the zone offers only those.
 */
#include "Controller/Communications/KXC/Records/KxcFeaturesZone.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <algorithm>
#include <array>

namespace TRLN_Communications {

namespace {

// The size must equal the number of entries: a larger one would leave null pointers at the end,
// which isKnownInputId would compare with a string.
const std::array<const char*, 54> knownInputIds = {
    "cd",       "tuner",    "multi_ch", "phono",    "hdmi1",    "hdmi2",    "hdmi3",     "hdmi4",     "hdmi5",
    "hdmi6",    "hdmi7",    "hdmi8",    "hdmi",     "av1",      "av2",      "av3",       "av4",       "av5",
    "av6",      "av7",      "v_aux",    "aux1",     "aux2",     "aux",      "audio1",    "audio2",    "audio3",
    "audio4",   "audio_cd", "audio",    "optical1", "optical2", "optical",  "coaxial1",  "coaxial2",  "coaxial",
    "digital1", "digital2", "digital",  "line1",    "line2",    "line3",    "line_cd",   "analog",    "tv",
    "bd_dvd",   "usb_dac",  "usb",      "bluetooth", "server",  "net_radio", "airplay",  "sj_link",   "main_sync",
};

} // namespace

bool KxcFeaturesZone::isKnownInputId(const std::string& id)
{
    return std::any_of(knownInputIds.begin(), knownInputIds.end(), [&](const char* known) { return id == known; });
}

void KxcFeaturesZone::readMember(const Entry& member)
{
    if (member.first == "id") {
        KxcValue::readText(member.second, id);
    } else if (member.first == "input_list") {
        // Read into a temporary list first, so that only known ids reach inputList: "cd", "foo",
        // "tv" adds "cd" and "tv", in that order. Repeated ids are kept.
        std::vector<std::string> inputs;
        KxcValue::appendTexts(member.second, inputs);
        std::copy_if(inputs.begin(), inputs.end(), std::back_inserter(inputList), isKnownInputId);
    } else if (member.first == "range_step") {
        KxcValue::appendRecords(member.second, rangeSteps);
    }
}

} // namespace TRLN_Communications
