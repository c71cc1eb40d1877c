/*
 * Finds and changes values in dictionaries that hold other dictionaries, directly or in lists. The
 * two lookups recurse inside a forEachValue callback and rely on its result being true once the
 * callback answers true. setNestedValue instead collects the keys first and then works on copies
 * that it stores back.
 */
#include "View/Utility/Properties/PropertyDictionaryFunctions.h"

#include <vector>

namespace Common {

bool forEachPropertyValue(const DictionaryType& dictionary, const PropertyValueCallback& callback)
{
    return dictionary.forEachValue(callback);
}

bool containsNestedKey(const DictionaryType& dictionary, DictionaryType::Key key)
{
    if (dictionary.contains(key))
        return true;
    // The pointer form of any_cast gives null for another type instead of throwing, so plain
    // values simply end in false.
    return dictionary.forEachValue([key](DictionaryType::Key, const boost::any& value) {
        if (const auto* nested = boost::any_cast<DictionaryType>(&value))
            return containsNestedKey(*nested, key);
        if (const auto* list = boost::any_cast<DictionaryTypeList>(&value)) {
            for (const DictionaryType& element : *list) {
                if (containsNestedKey(element, key))
                    return true;
            }
        }
        return false;
    });
}

// `value` is assigned only on a hit; after false it still holds what the caller put there.
bool findNestedValue(const DictionaryType& dictionary, DictionaryType::Key key, boost::any& value)
{
    if (dictionary.contains(key)) {
        value = dictionary.get(key);
        return true;
    }
    return dictionary.forEachValue([key, &value](DictionaryType::Key, const boost::any& entry) {
        if (const auto* nested = boost::any_cast<DictionaryType>(&entry))
            return findNestedValue(*nested, key, value);
        if (const auto* list = boost::any_cast<DictionaryTypeList>(&entry)) {
            for (const DictionaryType& element : *list) {
                if (findNestedValue(element, key, value))
                    return true;
            }
        }
        return false;
    });
}

bool setNestedValue(DictionaryType::Key key, const boost::any& value, DictionaryType& dictionary)
{
    if (dictionary.contains(key)) {
        dictionary.set(key, 0, value);
        return true;
    }
    // Collecting the keys first keeps the set calls below from changing the dictionary while
    // forEachValue walks it.
    std::vector<DictionaryType::Key> entries;
    dictionary.forEachValue([&entries](DictionaryType::Key entry, const boost::any&) {
        entries.push_back(entry);
        return false;
    });
    for (const DictionaryType::Key entry : entries) {
        const boost::any& held = dictionary.get(entry);
        if (const auto* nested = boost::any_cast<DictionaryType>(&held)) {
            // The held value is const, so the change is made in a copy and stored back with set.
            DictionaryType copy = *nested;
            if (setNestedValue(key, value, copy)) {
                dictionary.set(entry, 0, copy);
                // This ends the walk, but lists under earlier keys that were already changed keep
                // their new values.
                return true;
            }
        } else if (const auto* list = boost::any_cast<DictionaryTypeList>(&held)) {
            // With three elements of which the first and third have the key at their top level,
            // both get the value and the list is stored once.
            DictionaryTypeList copy = *list;
            bool changed = false;
            for (DictionaryType& element : copy) {
                if (containsNestedKey(element, key)) {
                    setNestedValue(key, value, element);
                    changed = true;
                }
            }
            if (changed)
                dictionary.set(entry, 0, copy);
        }
    }
    // Also reached after list elements were written, so a caller cannot take false to mean that
    // nothing changed.
    return false;
}

} // namespace Common
