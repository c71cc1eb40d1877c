#pragma once

#include "Model/DictionaryType.h"

#include <QColor>
#include <QString>

// Colours as property dictionaries: four ints 0..255 under COLOR_RED,
// COLOR_GREEN, COLOR_BLUE and COLOR_ALPHA.
namespace Common {

// Missing or non-integer components read as 0; values are clamped to 0..255.
QColor colorFromDictionary(const DictionaryType& dictionary);
DictionaryType colorDictionaryFromQColor(const QColor& color);
// "#RRGGBBAA" (exactly 9 characters, the first not examined); any other text,
// or a pair that is not two hexadecimal digits, gives an empty dictionary.
DictionaryType colorDictionaryFromText(const QString& text);
// red = green = blue = level.
QColor grayColor(int level, int alpha);

} // namespace Common
