#include "Controller/Communications/KXC/Records/KxcZoneStatus.h"

#include "Controller/Communications/KXC/Records/KxcFeatures.h"
#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <algorithm>
#include <optional>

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

bool KxcZoneStatus::givesState(const KxcJson::TypedTree& reply, const KxcFeatures& features, const std::string& zoneId)
{
    using Type = KxcJsonValue::Type;
    if (reply.data().type != Type::Object)
        return false;
    const auto is = [](const KxcJson::TypedTree& value, Type type) { return value.data().type == type; };
    const std::vector<std::string> inputs = features.zoneInputs(zoneId);
    bool power = false;
    bool volume = false;
    bool input = false;
    for (const KxcJson::TypedTree::value_type& member : reply) {
        const std::string& key = member.first;
        const KxcJson::TypedTree& value = member.second;
        const std::string& text = value.data();
        if (key == "response_code") {
            if (!is(value, Type::Number) || KxcValue::toInt32(text) != 0)
                return false;
        } else if (key == "power") {
            if (!is(value, Type::String) || (text != kOn && text != kStandby))
                return false;
            power = true;
        } else if (key == "volume") {
            const std::optional<std::int32_t> level = is(value, Type::Number) ? KxcValue::toInt32(text) : std::nullopt;
            if (!level
                || (features.hasVolumeRange(zoneId)
                    && (*level < features.volumeMin(zoneId) || *level > features.volumeMax(zoneId))))
                return false;
            volume = true;
        } else if (key == "input") {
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
    return std::tie(input, soundProgram, power, volume)
           == std::tie(other.input, other.soundProgram, other.power, other.volume);
}

} // namespace TRLN_Communications
