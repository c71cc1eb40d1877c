#pragma once

#include "Model/PropertyKeyRow.h"
#include "Model/PropertyKeyTableSettings.h"
#include "Model/PropertyKeys.h"

#include <boost/any.hpp>

#include <cstdint>
#include <map>
#include <string>

using PropertyKeyTable = std::map<std::uint16_t, PropertyKeyRow>;

namespace Common {

// Replaces the settings the table is built with. Takes effect only before the
// first use of the table; returns false (and changes nothing) afterwards.
bool configurePropertyKeyTable(const PropertyKeyTableSettings& settings);

// Builds a fresh table with the given settings.
PropertyKeyTable buildPropertyKeyTable(const PropertyKeyTableSettings& settings);

// The table of every key that the property editor knows, built once on first
// use (thread-safe) and read-only afterwards.
const PropertyKeyTable& propertyKeyTable();

// The row's display-name id; for a group key its group label id; otherwise
// "ID_RESSTR_PROPERTIESEDITOR_UNKNOWN".
std::string propertyDisplayNameId(std::uint16_t key);
// A copy of the row's default value; the int 0 for a key without a row.
boost::any propertyDefaultValue(std::uint16_t key);
// The row's value type; Integer for a key without a row.
PropertyValueType propertyValueType(std::uint16_t key);
// False for a key without a row; a bit above 14 on a key with a row raises
// std::out_of_range("invalid bitset<N> position").
bool propertyHasAttribute(std::uint16_t key, unsigned bit);

bool isColorProperty(std::uint16_t key);
bool isImageProperty(std::uint16_t key);
bool isNonGroupKey(std::uint16_t key);
bool isChannelKey(std::uint16_t key);
bool isControlRangeKey(std::uint16_t key);
// 0.98 for a key with the RangeRatio98 bit, else 0.45 with RangeRatio45, else 0.
float rangeRatioOf(std::uint16_t key);
bool isFreeFormProperty(std::uint16_t key);

bool isReadOnlyProperty(std::uint16_t key);
bool isTranslatedValueProperty(std::uint16_t key);
bool isFontProperty(std::uint16_t key);
bool isPassCodeProperty(std::uint16_t key);
bool isSelectorProperty(std::uint16_t key);
bool isSizePositionProperty(std::uint16_t key);
bool isNameOrTextProperty(std::uint16_t key);
bool hasTextAttribute(std::uint16_t key);
bool isRangeMinimumProperty(std::uint16_t key);
bool isRangeMaximumProperty(std::uint16_t key);
bool isRangeRatioProperty(std::uint16_t key);
bool isRangeDerivedProperty(std::uint16_t key);
bool isFileNameProperty(std::uint16_t key);

} // namespace Common
