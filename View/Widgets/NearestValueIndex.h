#pragma once

#include <optional>
#include <vector>

// The position of the entry of a value table nearest to a device value: a
// value at or beyond an end gives that end, a tie between two entries goes
// to the later one, and a descending table is searched the same way. None
// for an empty table.
std::optional<int> nearestValueIndex(int value, const std::vector<int>& values);
