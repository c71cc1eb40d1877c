#pragma once

#include <array>
#include <string>

// One family to which widget fonts are limited, with its second family name
// and PostScript names; an empty name means the family has no such face.
struct FontFamilyEntry
{
    const char* family;
    const char* secondFamily;
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
};

// The widget font families, in the order the font lists show them.
const std::array<FontFamilyEntry, 11>& fontFamilyTable();

// The entry of `family`, or null when it is not one of the table.
const FontFamilyEntry* findFontFamily(const std::string& family);
