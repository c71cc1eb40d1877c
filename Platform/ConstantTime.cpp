#include "Platform/ConstantTime.h"

namespace Platform {

bool ConstantTime::equals(std::string_view a, std::string_view b)
{
    // Every byte of the entered text is visited whatever the stored text holds.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned char other = i < b.size() ? static_cast<unsigned char>(b[i]) : 0;
        difference |= static_cast<unsigned char>(static_cast<unsigned char>(a[i]) ^ other);
    }
    // Keep the compiler from ending the loop early.
    volatile unsigned char result = difference;
    return result == 0;
}

} // namespace Platform
