#pragma once

#include "Model/DictionaryType.h"

#include <boost/any.hpp>

#include <functional>

// Walks through nested property dictionaries. A dictionary nests others as
// values of two kinds: a DictionaryType, and a list of them
// (DictionaryTypeList). Every walk visits slot 0 of each key in ascending
// key order, depth first.
namespace Common {

using PropertyValueCallback = std::function<bool(DictionaryType::Key, const boost::any&)>;

// DictionaryType::forEachValue of the dictionary.
bool forEachPropertyValue(const DictionaryType& dictionary, const PropertyValueCallback& callback);

// True when the key is at the top level or in any nested dictionary.
bool containsNestedKey(const DictionaryType& dictionary, DictionaryType::Key key);

// Copies slot 0 of the first holder of the key (the top level first, then
// nested dictionaries and list elements in walk order) into `value`.
bool findNestedValue(const DictionaryType& dictionary, DictionaryType::Key key, boost::any& value);

// Stores the value in slot 0 of the key: at the top level, or in the first
// nested dictionary that holds it (answering true). Inside lists every
// element that holds the key is changed and the walk goes on, so a key found
// only inside lists is set in all of them and the answer is false.
bool setNestedValue(DictionaryType::Key key, const boost::any& value, DictionaryType& dictionary);

// The same lookups under the names the style and property code call them by.
inline bool findPropertyValue(const DictionaryType& dictionary, DictionaryType::Key key, boost::any& value)
{
    return findNestedValue(dictionary, key, value);
}
inline bool setPropertyValue(DictionaryType::Key key, const boost::any& value, DictionaryType& dictionary)
{
    return setNestedValue(key, value, dictionary);
}

} // namespace Common
