#pragma once

#include <boost/any.hpp>

#include <cstdint>
#include <functional>
#include <map>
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

    // The number of slots under the key (empty slots included); 0 when missing.
    std::size_t valueCount(const Key& key) const;

    // Calls visitor(key, slot 0) for every key with a non-empty list, in
    // ascending key order.
    void forEachFirstValue(const std::function<void(Key, const boost::any&)>& visitor) const;

    // Calls callback(key, slot 0) for every key with a non-empty list, in
    // ascending key order, until a call answers true; answers whether one did
    // (false without a callback).
    bool forEachValue(const std::function<bool(Key, const boost::any&)>& callback) const;

private:
    std::map<Key, ValueList> m_values;
};

// Typed reads with a default: each returns the held value when the value holds
// exactly that type, otherwise the default. No conversion between types.
int anyCastIntOrZero(const boost::any& value);
bool anyCastBoolOrFalse(const boost::any& value);
std::string anyCastStringOrEmpty(const boost::any& value);
std::pair<std::string, int> anyCastStringIntPairOrEmpty(const boost::any& value);
DictionaryType anyCastDictionaryOrEmpty(const boost::any& value);
DictionaryTypeList anyCastDictionaryListOrEmpty(const boost::any& value);
