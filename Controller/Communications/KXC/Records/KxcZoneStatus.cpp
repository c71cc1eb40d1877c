/*
 * Reads a zone's status reply into plain fields, and separately judges whether such a reply may
 * stand for the zone's state. readMember fills the fields one member at a time, while givesState
 * looks at the untouched tree and changes no record, so passing one says nothing about the other
 * having run. The comparison tells whether two readings carry the same state.
 */
#include "Controller/Communications/KXC/Records/KxcZoneStatus.h"

#include "Controller/Communications/KXC/Records/KxcFeatures.h"
#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <algorithm>
#include <optional>

#include <tuple>

namespace TRLN_Communications {

// Keys outside these four are passed over. Text of another type keeps the field's earlier value,
// whereas a bad volume throws before the assignment, so volume keeps its old value too.
void KxcZoneStatus::readMember(const Entry& member)
{
    if (member.first == "input")
        KxcValue::readText(member.second, input);
    else if (member.first == "sound_program")
        KxcValue::readText(member.second, soundProgram);
    else if (member.first == "power")
        KxcValue::readText(member.second, power);
    else if (member.first == "volume")
        volume = KxcValue::int32(member.second);
}

// One pass in whatever order the members come; the first member that fails decides, and unknown
// keys are ignored.
bool KxcZoneStatus::givesState(const Tree& reply, const KxcFeatures& features, const std::string& zoneId)
{
    using Type = JsonValue::Type;
    if (reply.data().type != Type::Object)
        return false;
    const auto is = [](const Tree& value, Type type) { return value.data().type == type; };
    const std::vector<std::string> inputs = features.zoneInputs(zoneId);
    bool power = false;
    bool volume = false;
    bool input = false;
    for (const Entry& member : reply) {
        const std::string& key = member.first;
        const Tree& value = member.second;
        const std::string& text = value.data();
        if (key == "response_code") {
            // An empty optional also differs from 0, so a number such as 0.5 is refused just like
            // 3.
            if (!is(value, Type::Number) || KxcValue::toInt32(text) != 0)
                return false;
        } else if (key == "power") {
            if (!is(value, Type::String) || (text != kOn && text != kStandby))
                return false;
            power = true;
        } else if (key == "volume") {
            if (!is(value, Type::Number))
                return false;
            const std::optional<std::int32_t> level = KxcValue::toInt32(text);
            // A range whose limits did not read (they read as 0) spans
            // nothing and bounds nothing, as it scales nothing on display.
            const bool ranged = features.hasVolumeRange(zoneId) && features.volumeMax(zoneId) > features.volumeMin(zoneId);
            // With limits 0 and 100, 101 is refused; with both limits 0 there is no range, and 101
            // passes.
            if (!level || (ranged && (*level < features.volumeMin(zoneId) || *level > features.volumeMax(zoneId))))
                return false;
            volume = true;
        } else if (key == "input") {
            // Compares text alone, so the type test below is still needed: the number 5 has the
            // text 5 too.
            const bool known =
                inputs.empty() ? !text.empty() : std::find(inputs.begin(), inputs.end(), text) != inputs.end();
            if (!is(value, Type::String) || !known)
                return false;
            input = true;
        } else if (key == "sound_program") {
            if (!is(value, Type::String))
                return false;
        }
    }
    return power && volume && input;
}

bool KxcZoneStatus::operator==(const KxcZoneStatus& other) const
{
    // The updated mark is left out, so a reading that differs in that mark alone counts as equal.
    return std::tie(input, soundProgram, power, volume)
           == std::tie(other.input, other.soundProgram, other.power, other.volume);
}

} // namespace TRLN_Communications
