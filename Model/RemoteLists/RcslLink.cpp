/*
 * Maps a link's kind text to a number and reads its name, through one schema table.
 */
#include "Model/RemoteLists/RcslLink.h"

#include <unordered_map>

namespace {

using S = XmlSchema<RcslLink>;

// Links name the head-amp gain with a blank, unlike parameters.
void readType(RcslLink& link, const S::Tree& node)
{
    static const std::unordered_map<std::string, std::int32_t> types = {
        {"HA Gain", 0}, {"Gain", 1}, {"Level +10dB", 2}, {"Level 0dB", 3}, {"On", 4},
    };
    // These numbers are separate from those of RcslParameter: "On" is 4 here but 3 there, so the
    // two types cannot be compared directly.
    const auto found = types.find(node.data());
    if (found != types.end())
        link.type = found->second;
}

} // namespace

const XmlSchema<RcslLink>& RcslLink::schema()
{
    static const S schema = S().add("type", S::Attribute, readType, nullptr).text("Name", S::Element, &RcslLink::Name);
    return schema;
}
