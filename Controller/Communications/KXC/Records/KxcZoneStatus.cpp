#include "Controller/Communications/KXC/Records/KxcZoneStatus.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <tuple>

namespace TRLN_Communications {

void KxcZoneStatus::readMember(const Entry& member)
{
    if (member.first == "input")
        input = KxcValue::text(member.second);
    else if (member.first == "sound_program")
        soundProgram = KxcValue::text(member.second);
    else if (member.first == "power")
        power = KxcValue::text(member.second);
    else if (member.first == "volume")
        volume = KxcValue::int32(member.second);
}

bool KxcZoneStatus::givesState(const Tree& reply)
{
    // A JSON text keeps no text of its own on an object or an array; an
    // empty one reads like an empty text, which no required field may be.
    const auto isText = [](const Tree& value) { return value.empty(); };
    bool power = false;
    bool volume = false;
    bool input = false;
    for (const Entry& member : reply) {
        const std::string& key = member.first;
        const Tree& value = member.second;
        if (key == "response_code") {
            if (!isText(value) || KxcValue::toInt32(value.data()) != 0)
                return false;
        } else if (key == "power") {
            if (!isText(value) || value.data().empty())
                return false;
            power = true;
        } else if (key == "volume") {
            if (!isText(value) || !KxcValue::toInt32(value.data()))
                return false;
            volume = true;
        } else if (key == "input" || key == "sound_program") {
            if (!isText(value))
                return false;
            input = input || key == "input";
        }
    }
    return power && volume && input;
}

bool KxcZoneStatus::operator==(const KxcZoneStatus& other) const
{
    return std::tie(input, soundProgram, power, volume)
           == std::tie(other.input, other.soundProgram, other.power, other.volume);
}

} // namespace TRLN_Communications
