/*
 * Translates the type attribute of a parameter element into a number by looking its text up in a
 * fixed table.
 */
#include "Model/RemoteLists/RcslParameter.h"

#include <string>
#include <unordered_map>

namespace {

// Any kind not listed is 12, "other".
std::int32_t parameterType(const std::string& name)
{
    static const std::unordered_map<std::string, std::int32_t> types = {
        {"HA_Gain", 0}, {"Gain", 1}, {"Level", 2}, {"On", 3}, {"List", 4}, {"NotRange List", 5},
        {"Upper List", 6}, {"Knob", 7}, {"Ratio", 8}, {"AEC Fader", 9}, {"NotRange Fader", 10},
        {"Mute Indicator", 11},
    };
    const auto found = types.find(name);
    // The fallback keeps an unrecognised kind distinct from a type that was not read, which stays
    // at -1; "HA Gain" with a blank also gives 12.
    return found != types.end() ? found->second : 12;
}

} // namespace

const XmlSchema<RcslParameter>& RcslParameter::schema()
{
    using S = XmlSchema<RcslParameter>;
    static const S schema = S().add(
        "type", S::Attribute, [](RcslParameter& r, const S::Tree& node) { r.type = parameterType(node.data()); },
        nullptr);
    return schema;
}
