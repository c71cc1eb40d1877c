/*
 * Builds immutable value tables and hands out one object for equal content. shared() passes the
 * vectors to a single Registry, which looks them up by hash and holds tables weakly, so the
 * widgets' shared pointers alone decide how long a table lives. The constructor sorts (value,
 * position) pairs once, and every look-up afterwards is a binary search over them.
 */
#include "View/Widgets/ValueTable.h"

#include "View/Utility/Link/ValueTableLink.h"

#include <boost/container_hash/hash.hpp>

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace {

std::size_t contentHash(const std::vector<int>& values, const std::vector<std::string>& texts)
{
    std::size_t seed = boost::hash_range(values.begin(), values.end());
    boost::hash_combine(seed, boost::hash_range(texts.begin(), texts.end()));
    return seed;
}

// The tables some widget holds, by content hash. Entries of tables no widget
// holds any more are dropped when the registry has doubled since the last
// sweep, so it stays within twice what is alive.
class Registry
{
public:
    std::shared_ptr<const ValueTable> find(std::vector<int>& values, std::vector<std::string>& texts)
    {
        // Hashed before the lock is taken, so that reading a long table keeps no other caller
        // waiting.
        const std::size_t hash = contentHash(values, texts);
        std::lock_guard<std::mutex> lock(m_lock);
        const auto range = m_tables.equal_range(hash);
        for (auto it = range.first; it != range.second; ++it) {
            std::shared_ptr<const ValueTable> table = it->second.lock();
            // Different contents can share a hash, so the contents decide. The vectors are still
            // whole here, as they are moved from only after every candidate has failed.
            if (table && table->values() == values && table->texts() == texts)
                return table;
        }
        auto table = std::make_shared<const ValueTable>(std::move(values), std::move(texts));
        m_tables.emplace(hash, table);
        // With the starting mark of 16 the first sweep comes at 32 entries. If 30 are alive then,
        // the next comes at 60; if 5 are, the floor of 16 puts it at 32 again. The new table
        // survives the sweep because the local pointer holds it.
        if (m_tables.size() >= 2 * m_swept) {
            for (auto it = m_tables.begin(); it != m_tables.end();)
                it = it->second.expired() ? m_tables.erase(it) : std::next(it);
            m_swept = std::max<std::size_t>(m_tables.size(), 16);
        }
        return table;
    }

private:
    std::mutex m_lock;
    std::unordered_multimap<std::size_t, std::weak_ptr<const ValueTable>> m_tables;
    std::size_t m_swept = 16;
};

} // namespace

std::shared_ptr<const ValueTable> ValueTable::shared(std::vector<int> values, std::vector<std::string> texts)
{
    static Registry registry;
    return registry.find(values, texts);
}

std::shared_ptr<const ValueTable> ValueTable::ofParameter(const ValueTableLink& link, const std::string& model,
                                                           const std::string& parameter)
{
    const std::vector<std::int32_t> contacts = link.contactValues(model, parameter);
    return shared(std::vector<int>(contacts.begin(), contacts.end()), link.physicalValues(model, parameter));
}

const std::shared_ptr<const ValueTable>& ValueTable::none()
{
    // Made outside the registry, so shared() with two empty vectors gives another object: test
    // empty(), not the pointer.
    static const std::shared_ptr<const ValueTable> empty =
        std::make_shared<const ValueTable>(std::vector<int>(), std::vector<std::string>());
    return empty;
}

ValueTable::ValueTable(std::vector<int> values, std::vector<std::string> texts)
    : m_values(std::move(values)), m_texts(std::move(texts))
{
    m_positions.reserve(m_values.size());
    for (std::size_t i = 0; i < m_values.size(); ++i)
        m_positions.emplace_back(m_values[i], static_cast<int>(i));
    std::sort(m_positions.begin(), m_positions.end());
}

int ValueTable::indexOf(int value, std::size_t from, std::size_t to) const
{
    if (m_values.empty() || from >= m_values.size() || from > to)
        return -1;
    // The pair order lands on the first position not before `from`. For the values 5, 3, 5 the
    // index is (3,1), (5,0), (5,2); looking for 5 from 1 finds (5,2) and answers 2, or -1 when
    // `to` is 1.
    const auto found = std::lower_bound(m_positions.begin(), m_positions.end(),
                                        std::make_pair(value, static_cast<int>(from)));
    if (found == m_positions.end() || found->first != value || std::size_t(found->second) > to)
        return -1;
    return found->second;
}

int ValueTable::indexWithin(int value, std::size_t first, std::size_t count) const
{
    // Without this, a count of 0 at position 0 would wrap the upper bound round to npos and search
    // the whole table.
    if (count == 0)
        return -1;
    const int at = indexOf(value, first, first + count - 1);
    return at < 0 ? -1 : at - static_cast<int>(first);
}

const std::string& ValueTable::textAt(int position) const
{
    // Static because a reference is returned, which must outlive the call.
    static const std::string none;
    return position >= 0 && std::size_t(position) < m_texts.size() ? m_texts[std::size_t(position)] : none;
}
