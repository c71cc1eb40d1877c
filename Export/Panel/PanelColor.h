#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// An RGBA colour, components 0..255 (alpha 255 opaque).
class PanelColor : public SchemaRecord<PanelColor>
{
public:
    PanelColor() = default;
    PanelColor(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha = 255)
        : Red(red), Green(green), Blue(blue), Alpha(alpha)
    {
    }

    std::int32_t Red = 0;
    std::int32_t Green = 0;
    std::int32_t Blue = 0;
    std::int32_t Alpha = 255;

    // Attributes Red, Green, Blue, Alpha.
    void writeColor(Tree& node) const { write(node); }

    static const XmlSchema<PanelColor>& schema();
};

} // namespace QZTExport
