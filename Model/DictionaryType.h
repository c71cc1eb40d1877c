#pragma once

#include <boost/any.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DictionaryType;

// A list of property bags, for example the widgets of a page.
using DictionaryTypeList = std::vector<DictionaryType>;

// The property bag in which widget, page and controller properties travel
// between the model, the controller and the widgets. Each 16-bit property key
// maps to a list of slots; a slot holds one value of any type or nothing.
// Values are copied in and out; a copy of a dictionary is a deep copy.
//
// Many dictionaries hold mostly the same values (every widget of a kind
// starts from the kind's defaults), so a dictionary may share an immutable
// table of values with others: a key whose whole list equals the table's is
// held as a mark on the table's entry, and only the keys that differ are
// held by the dictionary itself. A write of a value equal to the one the
// table holds keeps sharing; any other write copies that key's list into the
// dictionary first. What a dictionary reads is the same with or without a
// table; the table only saves memory and copies.
class DictionaryType
{
public:
    using Key = std::uint16_t;
    using ValueList = std::vector<boost::any>;

    DictionaryType() = default;
    DictionaryType(const DictionaryType&) = default;
    DictionaryType(DictionaryType&&) noexcept = default;
    DictionaryType& operator=(const DictionaryType&) = default;
    DictionaryType& operator=(DictionaryType&&) noexcept = default;
    virtual ~DictionaryType() = default;

    bool contains(const Key& key) const;

    // The value in the given slot, or a shared empty value when the key is
    // missing or the slot lies beyond the key's list.
    const boost::any& get(const Key& key, unsigned index = 0) const;

    // Stores a copy of the value in the slot, creating the key and growing its
    // list with empty slots as needed. The list never shrinks.
    void set(const Key& key, unsigned index, const boost::any& value);
    // The same, taking the value over instead of copying it: a list or a
    // dictionary built for the slot is moved in, not cloned.
    void set(const Key& key, unsigned index, boost::any&& value);

    // The number of slots under the key (empty slots included); 0 when missing.
    std::size_t valueCount(const Key& key) const;

    // Calls visitor(key, slot 0) for every key with a non-empty list, in
    // ascending key order.
    void forEachFirstValue(const std::function<void(Key, const boost::any&)>& visitor) const;

    // Calls callback(key, slot 0) for every key with a non-empty list, in
    // ascending key order, until a call answers true; answers whether one did
    // (false without a callback).
    bool forEachValue(const std::function<bool(Key, const boost::any&)>& callback) const;

    // A dictionary that holds what `values` holds, every key of it held by a
    // new shared table: copies of it and dictionaries built onto its table
    // (withTableOf) share the values.
    static DictionaryType sharedTableOf(const DictionaryType& values);
    // An empty dictionary that shares `other`'s table (none when `other` has
    // none): writes of the table's values then cost no copy.
    static DictionaryType withTableOf(const DictionaryType& other);
    // The same content, rebuilt onto `other`'s table.
    void shareTableOf(const DictionaryType& other);
    // Both use one shared table.
    bool sharesTableWith(const DictionaryType& other) const;
    // The keys this dictionary holds apart from its table.
    std::size_t unsharedKeyCount() const { return m_values.size(); }

    // The same keys with the same lists of equal values. Values compare by
    // type and content for the types dictionaries hold (numbers, bool, text,
    // text-number pairs, dictionaries and lists of them); values of other
    // types compare unequal unless both are empty.
    bool sameContent(const DictionaryType& other) const;
    static bool sameValue(const boost::any& a, const boost::any& b);

private:
    // Keys in ascending order with their lists; never changed once built.
    struct Table
    {
        std::vector<Key> keys;
        std::vector<ValueList> lists;
    };

    // The table entry of the key, or -1.
    int tableIndex(const Key& key) const;
    // The slot a set of `value` writes into, made as needed; nullptr when
    // the set is already done (the table holds the value, or a number or
    // text was written over one of its kind).
    boost::any* slotToWrite(const Key& key, unsigned index, const boost::any& value);
    // The list of the key, or null when the dictionary does not hold it.
    const ValueList* list(const Key& key) const;
    // Calls callback(key, list) for every key in ascending order until it
    // answers true.
    bool forEachList(const std::function<bool(Key, const ValueList&)>& callback) const;

    std::shared_ptr<const Table> m_table;
    // The key's place in m_values: its entry, or where it would go.
    using Entry = std::pair<Key, ValueList>;
    std::vector<Entry>::iterator place(const Key& key);
    std::vector<Entry>::const_iterator place(const Key& key) const;

    // Entry i of the table is part of this dictionary; a key is never both
    // marked here and held in m_values.
    std::vector<bool> m_fromTable;
    // The keys held apart from the table, in ascending order: a dictionary
    // holds a few dozen at most, and a sorted vector finds one in a couple
    // of cache lines where a tree follows a pointer per level.
    std::vector<Entry> m_values;
};

// Typed reads with a default: each returns the held value when the value holds
// exactly that type, otherwise the default. No conversion between types.
int anyCastIntOrZero(const boost::any& value);
bool anyCastBoolOrFalse(const boost::any& value);
std::string anyCastStringOrEmpty(const boost::any& value);
std::pair<std::string, int> anyCastStringIntPairOrEmpty(const boost::any& value);
DictionaryType anyCastDictionaryOrEmpty(const boost::any& value);
DictionaryTypeList anyCastDictionaryListOrEmpty(const boost::any& value);
