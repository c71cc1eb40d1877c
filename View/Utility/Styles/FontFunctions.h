#pragma once

#include "Model/FontFamilyTable.h"

#include <QString>

#include <array>
#include <string>

class QWidget;

// Font descriptions (the toolkit's comma-separated text form of a font, e.g.
// "Noto Sans CJK JP Regular,26,-1,5,50,0,0,0,0,0") and the embedded
// application font.
namespace Common {

// The widget font families (kept with the model, which the export shares).
using ::FontFamilyEntry;
using ::fontFamilyTable;

// Keeps a family of the table (dropping bold or italic where the family has
// no such face); any other family becomes "Noto Sans CJK JP Regular" with
// normal weight and style.
std::string normalizeFontString(const std::string& description);

// The description with "Noto Sans CJK JP Regular" (else "Noto Sans") when the
// font database does not know its family.
std::string fontWithFallback(const std::string& description);
// The same with "Noto Sans Mono", else "Noto Sans".
std::string monoFontWithFallback(const std::string& description);
// The description with `fallback` as family when the font database does not
// know its family; otherwise unchanged. An empty description (the default
// font) gets the embedded application font's family instead, once an
// application object exists.
std::string fontWithFamilyFallback(const std::string& description, const QString& fallback);

// The family of the embedded ":/fonts/NotoSans-Regular.ttf", registered at
// the first call; empty when registration failed (never retried).
QString applicationFontFamily();
// Gives the widget the application font's family and, when `pointSize` > 0,
// that size.
void setApplicationFont(QWidget* widget, int pointSize);
// setApplicationFont with 9 points on the widget and every descendant.
void applyApplicationFontToChildren(QWidget* widget);

} // namespace Common
