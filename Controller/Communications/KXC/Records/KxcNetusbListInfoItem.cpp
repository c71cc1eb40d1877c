/*
 * Reads one row and unpacks its flags from the bits of a single number.
 */
#include "Controller/Communications/KXC/Records/KxcNetusbListInfoItem.h"

#include "Controller/Communications/KXC/Records/KxcValue.h"

#include <cstdint>

namespace TRLN_Communications {

void KxcNetusbListInfoItem::readMember(const Entry& member)
{
    if (member.first == "text") {
        KxcValue::readText(member.second, text);
    } else if (member.first == "thumbnail") {
        KxcValue::readText(member.second, thumbnail);
    } else if (member.first == "attribute") {
        // Stays -1 when the value is no whole number or is negative, and the flags then keep their
        // values.
        std::int32_t bits = -1;
        KxcValue::readCount(member.second, bits);
        if (bits >= 0) {
            const auto attribute = static_cast<std::uint32_t>(bits);
            // For example, 6 is binary 110: folder and playable become true, attributeFlag false.
            folder = (attribute & (1u << 1)) != 0;
            playable = (attribute & (1u << 2)) != 0;
            attributeFlag = (attribute & (1u << 4)) != 0;
        }
    }
}

} // namespace TRLN_Communications
