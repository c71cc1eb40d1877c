#pragma once

#include <optional>
#include <vector>

// The position of the entry of a value table nearest to a device value: a
// value at or beyond an end gives that end, a tie between two entries goes
// to the later one, and a descending table is searched the same way. None
// for an empty table.
//
// `oneWay`: the caller knows that the table runs one way (up, or down,
// repeats allowed; see runsOneWay), and the entry is found by halving
// instead of by a walk along the table. The answer is the same.
std::optional<int> nearestValueIndex(int value, const std::vector<int>& values, bool oneWay = false);

// Whether the table's values never fall or never rise from its first to its
// last entry.
bool runsOneWay(const std::vector<int>& values);
