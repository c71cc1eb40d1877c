/*
 * Keeps a text, a colour and a visibility flag for each of the two states, while font, alignment
 * and direction are single fields shared by both.
 */
#pragma once

#include "Model/ColorInfo.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The on and off texts of a button.
class WidgetTextInfo : public SchemaRecord<WidgetTextInfo>
{
public:
    std::string FontDescription;
    bool OffTextVisible = true;
    std::string OffText;
    Owned<ColorInfo> OffTextColor = makeOwned<ColorInfo>();
    bool OnTextVisible = true;
    std::string OnText;
    Owned<ColorInfo> OnTextColor = makeOwned<ColorInfo>();
    // The enumerated fields are plain integers, so the compiler does not stop a number outside the
    // enumeration.
    std::int32_t VerticalAlignment = 0;   // VALIGNMENT, center
    std::int32_t HorizontalAlignment = 1; // HALIGNMENT, center
    std::int32_t Direction = 0;           // DIRECTION, 0 degrees

    std::string getFontDescription() const { return FontDescription; }
    std::string getOnText() const { return OnText; }
    std::string getDirection() const;
    std::string getVerticalAlignment() const;
    std::string getHorizontalAlignment() const;

    static const XmlSchema<WidgetTextInfo>& schema();
};
