#pragma once

#include <boost/any.hpp>

#include <bitset>
#include <string>

// The run-time type of a property key's values.
enum class PropertyValueType {
    Integer, // int
    Real,    // double
    Boolean, // bool
    Text,    // std::string, UTF-8; enumerated values are resource ids
    Image,   // std::pair<std::string, int>: image type id and image id
    Colour   // DictionaryType with COLOR_RED, COLOR_GREEN, COLOR_BLUE, COLOR_ALPHA
};

// The attribute bits of a key table row, tested by the property editor, the
// widget layer and the master styles.
namespace PropertyAttribute {
enum Bit : unsigned {
    ReadOnly = 0,
    TranslatedValue = 1,
    FontDescription = 2,
    PassCode = 3,
    Selector = 4,
    SizePosition = 5,
    Points = 6,
    Degrees = 7,
    Name = 8,
    Text = 9,
    RangeMinimum = 10,
    RangeMaximum = 11,
    RangeRatio98 = 12,
    RangeRatio45 = 13,
    FileName = 14,
    Count = 15
};
} // namespace PropertyAttribute

// One row of the property-key table.
struct PropertyKeyRow
{
    std::string displayNameId;
    std::bitset<PropertyAttribute::Count> attributes;
    boost::any defaultValue;
    PropertyValueType valueType = PropertyValueType::Integer;
};
