/*
 * Stores lists of boost::any values by key, split between the dictionary's own entries, sorted by
 * key, and a table that several dictionaries can share. m_fromTable holds one flag per table
 * entry, saying whether that entry's list belongs to this dictionary; a key is never both flagged
 * and own. Reads go through list, writes through slotToWrite, which copies a shared list before
 * changing it, and walks merge both parts in key order.
 */
#include "Model/DictionaryType.h"

#include <algorithm>

namespace {

// The pointer form of any_cast gives null for another type instead of throwing. Nothing is
// converted: 5u gives the fallback when asked for int.
template <typename T>
T anyCastOr(const boost::any& value, T fallback)
{
    if (const T* held = boost::any_cast<T>(&value))
        return *held;
    return fallback;
}

// Returns whether T is the held type and leaves the comparison in `same`. Both values must hold
// the same type, which sameValue tests first.
template <typename T>
bool sameHeld(const boost::any& a, const boost::any& b, bool& same)
{
    const T* left = boost::any_cast<T>(&a);
    if (!left)
        return false;
    same = *left == *boost::any_cast<T>(&b);
    return true;
}

// Writes `value` into `slot` when both hold a T.
template <typename T>
bool assignInPlace(boost::any& slot, const boost::any& value)
{
    T* held = boost::any_cast<T>(&slot);
    const T* given = boost::any_cast<T>(&value);
    if (!held || !given)
        return false;
    if (held != given)
        *held = *given;
    return true;
}

bool sameList(const DictionaryType::ValueList& a, const DictionaryType::ValueList& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), DictionaryType::sameValue);
}

} // namespace

// The held types must match too: 1 and 1u differ, while two empty values are equal. A type not
// listed here compares unequal even to itself, which costs slotToWrite an own copy but loses no
// value.
bool DictionaryType::sameValue(const boost::any& a, const boost::any& b)
{
    if (a.type() != b.type())
        return false;
    if (a.empty())
        return true;
    bool same = false;
    if (sameHeld<int>(a, b, same) || sameHeld<bool>(a, b, same) || sameHeld<std::string>(a, b, same)
        || sameHeld<std::pair<std::string, int>>(a, b, same) || sameHeld<unsigned>(a, b, same)
        || sameHeld<double>(a, b, same) || sameHeld<long>(a, b, same))
        return same;
    if (const auto* left = boost::any_cast<DictionaryType>(&a))
        return left->sameContent(*boost::any_cast<DictionaryType>(&b));
    if (const auto* left = boost::any_cast<DictionaryTypeList>(&a)) {
        const auto& right = *boost::any_cast<DictionaryTypeList>(&b);
        return left->size() == right.size()
               && std::equal(left->begin(), left->end(), right.begin(),
                             [](const DictionaryType& x, const DictionaryType& y) { return x.sameContent(y); });
    }
    return false;
}

// Finds the key in the table whether or not its flag is set, so callers must test m_fromTable.
int DictionaryType::tableIndex(const Key& key) const
{
    if (!m_table)
        return -1;
    const auto& keys = m_table->keys;
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    return it == keys.end() || *it != key ? -1 : static_cast<int>(it - keys.begin());
}

// The own entry with the key, or else the spot where it must be inserted to keep the order: with
// keys 2 and 5, 3 gives the entry of 5.
std::vector<DictionaryType::Entry>::iterator DictionaryType::place(const Key& key)
{
    return std::lower_bound(m_values.begin(), m_values.end(), key,
                            [](const Entry& entry, Key wanted) { return entry.first < wanted; });
}

std::vector<DictionaryType::Entry>::const_iterator DictionaryType::place(const Key& key) const
{
    return std::lower_bound(m_values.begin(), m_values.end(), key,
                            [](const Entry& entry, Key wanted) { return entry.first < wanted; });
}

// The pointer reaches into this dictionary or its table, so it must not be kept across a write.
const DictionaryType::ValueList* DictionaryType::list(const Key& key) const
{
    const auto it = place(key);
    if (it != m_values.end() && it->first == key)
        return &it->second;
    const int index = tableIndex(key);
    return index >= 0 && m_fromTable[static_cast<std::size_t>(index)] ? &m_table->lists[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

bool DictionaryType::contains(const Key& key) const
{
    return list(key) != nullptr;
}

const boost::any& DictionaryType::get(const Key& key, unsigned index) const
{
    static const boost::any empty;
    const ValueList* slots = list(key);
    if (!slots || index >= slots->size())
        return empty;
    return (*slots)[index];
}

void DictionaryType::set(const Key& key, unsigned index, const boost::any& value)
{
    if (boost::any* slot = slotToWrite(key, index, value))
        *slot = value;
}

void DictionaryType::set(const Key& key, unsigned index, boost::any&& value)
{
    if (boost::any* slot = slotToWrite(key, index, value))
        *slot = std::move(value);
}

// Returns the slot the caller must fill, or null when nothing is left to do. Say the table holds
// [7] for a key whose flag is off: setting slot 0 to 7 just turns the flag on; setting 8 next
// turns it off, copies [7] into an own entry and overwrites the 7 in place.
boost::any* DictionaryType::slotToWrite(const Key& key, unsigned index, const boost::any& value)
{
    auto own = place(key);
    if (own == m_values.end() || own->first != key) {
        const int entry = tableIndex(key);
        if (entry >= 0) {
            const auto at = static_cast<std::size_t>(entry);
            const ValueList& shared = m_table->lists[at];
            if (m_fromTable[at]) {
                if (index < shared.size() && sameValue(shared[index], value))
                    return nullptr;
                // Cleared before the own entry appears, or forEachList would visit the key twice.
                m_fromTable[at] = false;
                own = m_values.emplace(own, key, shared);
            } else if (index == 0 && shared.size() == 1 && sameValue(shared.front(), value)) {
                // A longer table list cannot be adopted on one write, as it would bring in values
                // nobody set.
                m_fromTable[at] = true;
                return nullptr;
            } else {
                own = m_values.emplace(own, key, ValueList());
            }
        } else {
            own = m_values.emplace(own, key, ValueList());
        }
    }
    ValueList& slots = own->second;
    // Slots skipped over become empty values: index 2 on a new list makes three slots.
    if (index >= slots.size())
        slots.resize(static_cast<std::size_t>(index) + 1);
    // A new number or text over one of its kind (a device value over the
    // last) is written in place, without a new holder for it.
    if (assignInPlace<int>(slots[index], value) || assignInPlace<bool>(slots[index], value) ||
        assignInPlace<std::string>(slots[index], value))
        return nullptr;
    return &slots[index];
}

std::size_t DictionaryType::valueCount(const Key& key) const
{
    const ValueList* slots = list(key);
    return slots ? slots->size() : 0;
}

void DictionaryType::forEachFirstValue(const std::function<void(Key, const boost::any&)>& visitor) const
{
    forEachValue([&visitor](Key key, const boost::any& value) {
        visitor(key, value);
        return false;
    });
}

bool DictionaryType::forEachValue(const std::function<bool(Key, const boost::any&)>& callback) const
{
    if (!callback)
        return false;
    return forEachList([&callback](Key key, const ValueList& slots) { return !slots.empty() && callback(key, slots.front()); });
}

// Merges the two sorted parts and stops with true once the callback returns true. Own keys 2 and 5
// with table keys 1, 3 (flag off) and 4 are visited as 1, 2, 4, 5.
bool DictionaryType::forEachList(const std::function<bool(Key, const ValueList&)>& callback) const
{
    std::size_t own = 0;
    std::size_t shared = 0;
    const std::size_t sharedCount = m_table ? m_table->keys.size() : 0;
    while (own < m_values.size() || shared < sharedCount) {
        if (shared < sharedCount && !m_fromTable[shared]) {
            ++shared;
            continue;
        }
        const bool takeShared =
            shared < sharedCount && (own == m_values.size() || m_table->keys[shared] < m_values[own].first);
        if (takeShared) {
            if (callback(m_table->keys[shared], m_table->lists[shared]))
                return true;
            ++shared;
        } else {
            // Saved before the call, as the callback may insert entries. If it adds 3 while at 5
            // in keys 2 and 5, the 5 moves to index 2 and the walk goes on at 3.
            const Key key = m_values[own].first;
            const std::size_t count = m_values.size();
            if (callback(key, m_values[own].second))
                return true;
            // A callback that added keys moved the entries: go on after the
            // key just visited, as a walk through a tree would.
            own = count == m_values.size() ? own + 1 : std::size_t(place(key) - m_values.begin()) + 1;
        }
    }
    return false;
}

// Copies the whole content, shared or own, into a new table. forEachList delivers the keys
// ascending, as tableIndex's binary search requires.
DictionaryType DictionaryType::sharedTableOf(const DictionaryType& values)
{
    auto table = std::make_shared<Table>();
    values.forEachList([&table](Key key, const ValueList& slots) {
        table->keys.push_back(key);
        table->lists.push_back(slots);
        return false;
    });
    DictionaryType shared;
    // Sized before the next line moves `table` away.
    shared.m_fromTable.assign(table->keys.size(), true);
    shared.m_table = std::move(table);
    return shared;
}

// Has the table but no content: with the flags off, list finds nothing until a write.
DictionaryType DictionaryType::withTableOf(const DictionaryType& other)
{
    DictionaryType empty;
    empty.m_table = other.m_table;
    if (empty.m_table)
        empty.m_fromTable.assign(empty.m_table->keys.size(), false);
    return empty;
}

// Keeps the content and changes where it is stored: lists equal to the table's are replaced by a
// flag, and the rest become own entries, appended in ascending order so that m_values stays
// sorted.
void DictionaryType::shareTableOf(const DictionaryType& other)
{
    DictionaryType rebuilt = withTableOf(other);
    forEachList([&rebuilt](Key key, const ValueList& slots) {
        const int entry = rebuilt.tableIndex(key);
        if (entry >= 0 && sameList(slots, rebuilt.m_table->lists[static_cast<std::size_t>(entry)]))
            rebuilt.m_fromTable[static_cast<std::size_t>(entry)] = true;
        else
            rebuilt.m_values.emplace_back(key, slots);
        return false;
    });
    *this = std::move(rebuilt);
}

bool DictionaryType::sharesTableWith(const DictionaryType& other) const
{
    return m_table && m_table == other.m_table;
}

bool DictionaryType::sameContent(const DictionaryType& other) const
{
    std::vector<std::pair<Key, const ValueList*>> mine;
    forEachList([&mine](Key key, const ValueList& slots) {
        mine.emplace_back(key, &slots);
        return false;
    });
    std::size_t at = 0;
    const bool differs = other.forEachList([&](Key key, const ValueList& slots) {
        if (at >= mine.size() || mine[at].first != key || !sameList(*mine[at].second, slots))
            return true;
        ++at;
        return false;
    });
    // A walk without mismatch can still end early: keys 1 and 2 against 1 alone leave `at` at 1,
    // not 2.
    return !differs && at == mine.size();
}

// An empty value or another type, unsigned and long included, gives 0.
int anyCastIntOrZero(const boost::any& value)
{
    return anyCastOr<int>(value, 0);
}

bool anyCastBoolOrFalse(const boost::any& value)
{
    return anyCastOr<bool>(value, false);
}

std::string anyCastStringOrEmpty(const boost::any& value)
{
    return anyCastOr<std::string>(value, {});
}

std::pair<std::string, int> anyCastStringIntPairOrEmpty(const boost::any& value)
{
    return anyCastOr<std::pair<std::string, int>>(value, {std::string(), 0});
}

DictionaryType anyCastDictionaryOrEmpty(const boost::any& value)
{
    return anyCastOr<DictionaryType>(value, DictionaryType());
}

DictionaryTypeList anyCastDictionaryListOrEmpty(const boost::any& value)
{
    return anyCastOr<DictionaryTypeList>(value, DictionaryTypeList());
}
