#pragma once

#include <string>

// The type id of a widget type number: the text that names the type in
// property dictionaries, in the widget factory registry and in the text
// catalogue. Both id prefixes occur; each type has exactly one id.

// The id of a type number below WIDGETTYPE_COUNT; any other number raises
// std::out_of_range("invalid map<K, T> key").
std::string widgetTypeToString(int widgetType);

// The id of a type number below WIDGETTYPE_COUNT; the empty text for any other number.
std::string widgetTypeIdOrEmpty(int widgetType);
