#pragma once

#include "Model/DictionaryType.h"

#include <functional>
#include <string>
#include <vector>

// The shared blocks of the widget kinds' default dictionaries. Lengths are
// given in centimetres and stored in pixels of the current page, so the
// defaults follow the page's physical size; they are built anew on every
// call. GUI thread.
namespace DefaultWidgetProperties {

using Key = DictionaryType::Key;

// The widget type and the general keys every kind starts from: group, name,
// visibility, position and stacking order at the key table's defaults.
DictionaryType generalProperties(const std::string& widgetType);
// The dictionary every button kind starts from (before its type and its own
// keys).
DictionaryType buttonProperties();
// A factory's completion of a dictionary: slot 0 of every key of
// `defaults` that `given` holds replaces the default, unless `keepDefault`
// answers true for the key.
DictionaryType completedProperties(const DictionaryType& defaults, const DictionaryType& given,
                                   const std::function<bool(Key)>& keepDefault);
// A colour dictionary of the four components.
DictionaryType colorProperties(int red, int green, int blue, int alpha);
// Slot 0 of the key = the length in pixels of the current page; a scale
// width below 1 is stored as 1.
void setLengthProperty(Key key, DictionaryType& dictionary, double centimetres);
// Slot 0 of the key = the property-key table's default (int 0 without a row).
void setDefaultValue(Key key, DictionaryType& dictionary);
// setDefaultValue for each key, in order.
void setDefaultValues(std::initializer_list<Key> keys, DictionaryType& dictionary);
// A font description of the family at a size given in centimetres of the
// current page.
std::string fontDescription(const std::string& family, double centimetres);
// "Noto Sans CJK JP Regular" at 0.23 cm of the current page.
std::string defaultFontDescription();

// NONE, THICK, THINONBLACK, THINONWHITE: the border styles of the buttons
// and the image.
const std::vector<std::string>& buttonBorderStyles();
// NONE, SOLID: the border styles of the slider, meter and dial.
const std::vector<std::string>& plainBorderStyles();

// The defaults of a widget type for controller type 0; for a shape kind id
// the shape widget's with that shape; empty for an id without a factory.
DictionaryType defaultWidgetProperties(const std::string& typeOrShapeId);

} // namespace DefaultWidgetProperties
