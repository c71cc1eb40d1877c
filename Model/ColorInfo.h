#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>

// An RGBA colour; components are 0..255 by convention and never clamped.
class ColorInfo : public SchemaRecord<ColorInfo>
{
public:
    ColorInfo() = default;
    ColorInfo(std::int32_t red, std::int32_t green, std::int32_t blue, std::int32_t alpha = 255)
        : Red(red), Green(green), Blue(blue), Alpha(alpha)
    {
    }

    std::int32_t Red = 0;
    std::int32_t Green = 0;
    std::int32_t Blue = 0;
    std::int32_t Alpha = 255;

    static const XmlSchema<ColorInfo>& schema();
};
