/*
 * Builds two hash maps from one list of rows, so that reading a name and writing a value are each
 * a single lookup with a fallback on a miss. The constructor does all the filling; the lookups are
 * const and only read.
 */
#include "Model/EnumTable.h"

#include <cassert>

EnumTable::EnumTable(Rows rows, int readFallback, int writeFallback, const Rows& readOnlyNames)
    : m_rows(std::move(rows))
    , m_readFallback(readFallback)
    , m_writeFallback(writeFallback)
{
    m_valueByName.reserve(m_rows.size() + readOnlyNames.size());
    m_nameByValue.reserve(m_rows.size());
    for (const Row& row : m_rows) {
        // emplace keeps the first entry on a duplicate, so with asserts compiled out the earlier
        // row wins.
        const bool newName = m_valueByName.emplace(row.first, row.second).second;
        const bool newValue = m_nameByValue.emplace(row.second, row.first).second;
        assert(newName && newValue);
        (void)newName;
        (void)newValue;
    }
    // Older names never displace a current one.
    m_valueByName.insert(readOnlyNames.begin(), readOnlyNames.end());

    const auto fallback = m_nameByValue.find(m_writeFallback);
    assert(fallback != m_nameByValue.end());
    // Cached here so that a miss in toString needs no second search.
    if (fallback != m_nameByValue.end())
        m_writeFallbackName = fallback->second;
}

int EnumTable::fromString(const std::string& name) const
{
    const auto it = m_valueByName.find(name);
    return it != m_valueByName.end() ? it->second : m_readFallback;
}

std::string EnumTable::toString(int value) const
{
    const auto it = m_nameByValue.find(value);
    return it != m_nameByValue.end() ? it->second : m_writeFallbackName;
}

const EnumTable::Rows& EnumTable::rows() const
{
    return m_rows;
}

int EnumTable::readFallback() const
{
    return m_readFallback;
}

int EnumTable::writeFallback() const
{
    return m_writeFallback;
}
