#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The figures of a benchmark's rounds. Each figure is reported as the
// median of its rounds, with the lowest and the highest beside it
// ("<name>_min", "<name>_max"), never as the value of whichever round ran
// last: the machine's other work makes single rounds wander.
class RoundFigures
{
public:
    // One round's value of the figure.
    void add(const std::string& name, double value);
    // The median of the figure's rounds; 0 when it has none.
    double median(const std::string& name) const;
    // Sets the counters of every figure: its median, lowest and highest.
    void report(benchmark::State& state) const;
    // Sets "<name>_ratio" to the figure's median over the baseline's, for
    // each of `names` the baseline has a median of.
    void reportRatios(benchmark::State& state, const RoundFigures& baseline,
                      const std::vector<std::string>& names) const;

private:
    std::map<std::string, std::vector<double>> m_rounds;
};
