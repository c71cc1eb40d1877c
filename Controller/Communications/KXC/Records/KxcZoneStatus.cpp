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

bool KxcZoneStatus::operator==(const KxcZoneStatus& other) const
{
    return std::tie(input, soundProgram, power, volume)
           == std::tie(other.input, other.soundProgram, other.power, other.volume);
}

} // namespace TRLN_Communications
