#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A fixed two-way mapping between the names an enumerated property is stored
// under and its in-memory value. Built once and never changed, so concurrent
// lookups need no lock.
//
// Reading matches the name exactly, byte for byte; a name that is not listed
// reads as the read fallback. Writing gives the name of the value's row, or the
// name of the write-fallback value for a value that is not listed. A table may
// also accept older names that are only ever read, never written.
class EnumTable
{
public:
    using Row = std::pair<std::string, int>;
    using Rows = std::vector<Row>;

    // `rows` is the write direction: one name per value and one value per
    // name. `writeFallback` must be the value of one of them.
    EnumTable(Rows rows, int readFallback, int writeFallback, const Rows& readOnlyNames = {});

    int fromString(const std::string& name) const;
    std::string toString(int value) const;

    const Rows& rows() const;
    int readFallback() const;
    int writeFallback() const;

private:
    Rows m_rows;
    std::unordered_map<std::string, int> m_valueByName;
    std::unordered_map<int, std::string> m_nameByValue;
    int m_readFallback;
    int m_writeFallback;
    std::string m_writeFallbackName;
};
