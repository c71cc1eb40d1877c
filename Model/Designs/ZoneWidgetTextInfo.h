#pragma once

#include "Model/ColorInfo.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The text shown on a zone widget.
class ZoneWidgetTextInfo : public SchemaRecord<ZoneWidgetTextInfo>
{
public:
    std::string FontDescription;
    bool OnTextVisible = true;
    std::string OnText;
    Owned<ColorInfo> OnTextColor = makeOwned<ColorInfo>();
    std::int32_t VerticalAlignment = 0;   // VALIGNMENT, center
    std::int32_t HorizontalAlignment = 1; // HALIGNMENT, center
    std::int32_t Direction = 0;           // DIRECTION, 0 degrees

    static const XmlSchema<ZoneWidgetTextInfo>& schema();
};
