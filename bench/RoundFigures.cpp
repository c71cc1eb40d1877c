/*
 * Collects values by figure name over the rounds and writes their summary into the benchmark's
 * counters. The reports work on whatever add() has gathered by then, so they come after the last
 * round.
 */
#include "RoundFigures.h"

#include <algorithm>

void RoundFigures::add(const std::string& name, double value)
{
    m_rounds[name].push_back(value);
}

double RoundFigures::median(const std::string& name) const
{
    const auto found = m_rounds.find(name);
    if (found == m_rounds.end() || found->second.empty())
        return 0;
    // Sorts a copy, so the stored rounds keep their order.
    std::vector<double> sorted = found->second;
    std::sort(sorted.begin(), sorted.end());
    // Three values 1, 4, 9 give index 1, so 4; four values 1, 4, 6, 9 give index 2, so (4 + 6) / 2
    // = 5.
    const std::size_t middle = sorted.size() / 2;
    // An even count: the mean of the two middle rounds.
    return sorted.size() % 2 == 1 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

void RoundFigures::report(benchmark::State& state) const
{
    for (const auto& [name, values] : m_rounds) {
        if (values.empty())
            continue;
        const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
        state.counters[name] = median(name);
        state.counters[name + "_min"] = *lowest;
        state.counters[name + "_max"] = *highest;
    }
}

void RoundFigures::reportRatios(benchmark::State& state, const RoundFigures& baseline,
                                const std::vector<std::string>& names) const
{
    for (const std::string& name : names) {
        // Skips a zero median, which cannot divide, and a negative one too.
        if (baseline.median(name) > 0)
            state.counters[name + "_ratio"] = median(name) / baseline.median(name);
    }
}
