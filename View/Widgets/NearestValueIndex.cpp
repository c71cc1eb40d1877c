#include "View/Widgets/NearestValueIndex.h"

#include <cstddef>

std::optional<int> nearestValueIndex(int value, const std::vector<int>& values)
{
    const auto n = static_cast<int>(values.size());
    if (n == 0)
        return std::nullopt;
    // A descending table is searched as the ascending table of its negations
    // (in 64 bits, so that the smallest int negates).
    const bool descending = values.back() < values.front();
    const auto at = [&](int i) {
        const long long v = values[std::size_t(i)];
        return descending ? -v : v;
    };
    const long long v = descending ? -static_cast<long long>(value) : value;
    if (v >= at(n - 1))
        return n - 1;
    if (v <= at(0))
        return 0;
    int p = 1;
    while (p < n - 1 && at(p) < v)
        ++p;
    return v - at(p - 1) < at(p) - v ? p - 1 : p;
}
