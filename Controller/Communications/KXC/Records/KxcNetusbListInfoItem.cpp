#include "Controller/Communications/KXC/Records/KxcNetusbListInfoItem.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <cstdint>

namespace TRLN_Communications {

void KxcNetusbListInfoItem::readMember(const Entry& member)
{
    if (member.first == "text") {
        text = KxcValue::text(member.second);
    } else if (member.first == "thumbnail") {
        thumbnail = KxcValue::text(member.second);
    } else if (member.first == "attribute") {
        const auto attribute = static_cast<std::uint32_t>(KxcValue::int32(member.second));
        folder = (attribute & (1u << 1)) != 0;
        playable = (attribute & (1u << 2)) != 0;
        attributeFlag = (attribute & (1u << 4)) != 0;
    }
}

} // namespace TRLN_Communications
