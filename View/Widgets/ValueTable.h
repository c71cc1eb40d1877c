#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ValueTableLink;

// A parameter's value table as the widgets show it: the contact values in
// table order, the display text of each, and an index that answers "where
// does this value first stand" in logarithmic time for any table (sorted or
// not, with repeated values or without).
//
// Immutable, and shared: every widget bound to a parameter with the same
// table holds the same one (shared()), so a page of faders for the channels
// of a mixer keeps one table of a few thousand entries, not one per fader,
// and the look-up of each device value reads memory the other faders just
// read.
class ValueTable
{
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // A table with these values and texts: one already held by a widget when
    // there is one with the same content, else a new one. GUI thread (any
    // thread is safe).
    static std::shared_ptr<const ValueTable> shared(std::vector<int> values, std::vector<std::string> texts);
    // The table of a parameter, as the link gives it.
    static std::shared_ptr<const ValueTable> ofParameter(const ValueTableLink& link, const std::string& model,
                                                         const std::string& parameter);
    // The one table without entries, for a widget bound to no table.
    static const std::shared_ptr<const ValueTable>& none();

    ValueTable(std::vector<int> values, std::vector<std::string> texts);

    const std::vector<int>& values() const { return m_values; }
    const std::vector<std::string>& texts() const { return m_texts; }
    bool empty() const { return m_values.empty(); }
    std::size_t size() const { return m_values.size(); }

    // The first position in [from, to] (`to` included, clamped to the table)
    // that holds `value`; -1 when none does.
    int indexOf(int value, std::size_t from = 0, std::size_t to = npos) const;
    // The same within the stretch of `count` entries from `first`, counted
    // from `first`.
    int indexWithin(int value, std::size_t first, std::size_t count) const;
    // The display text at a position; empty beyond the texts.
    const std::string& textAt(int position) const;

private:
    std::vector<int> m_values;
    std::vector<std::string> m_texts;
    // (value, position) in ascending order: a value's positions in order.
    std::vector<std::pair<int, int>> m_positions;
};
