/*
 * Holds a widget border's values and its owned colour, and publishes the schema that maps them to
 * XML.
 */
#pragma once

#include "Model/ColorInfo.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The border of a widget.
class BorderInfo : public SchemaRecord<BorderInfo>
{
public:
    std::int32_t Size = 0;
    // Kept as a number; getType() gives its text.
    std::int32_t Type = 0; // BORDERSTYLE
    bool Enable = false;
    Owned<ColorInfo> Color = makeOwned<ColorInfo>();

    std::string getType() const;

    static const XmlSchema<BorderInfo>& schema();
};
