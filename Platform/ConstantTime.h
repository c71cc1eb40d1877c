#pragma once

#include <string_view>

namespace Platform {

// Comparison of secrets (pass codes) whose running time does not depend on
// where the texts first differ, so that timing reveals nothing of a stored
// code beyond its length.
class ConstantTime
{
public:
    // True when both texts have the same length and the same bytes.
    static bool equals(std::string_view a, std::string_view b);
};

} // namespace Platform
