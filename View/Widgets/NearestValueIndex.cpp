#include "View/Widgets/NearestValueIndex.h"

#include <algorithm>

std::optional<int> nearestValueIndex(int value, const std::vector<int>& values, bool oneWay)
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
    // The first entry after the first one that reaches the value (the last
    // one when none does).
    int p = 1;
    if (oneWay) {
        int above = n - 1;
        while (p < above) {
            const int middle = p + (above - p) / 2;
            if (at(middle) < v)
                p = middle + 1;
            else
                above = middle;
        }
    } else {
        while (p < n - 1 && at(p) < v)
            ++p;
    }
    return v - at(p - 1) < at(p) - v ? p - 1 : p;
}

bool runsOneWay(const std::vector<int>& values)
{
    return std::is_sorted(values.begin(), values.end()) || std::is_sorted(values.rbegin(), values.rend());
}
