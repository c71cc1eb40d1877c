#pragma once

#include "Model/ColorInfo.h"
#include "Model/ImageInfoRef.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// The scale beside a slider or a meter.
class ScaleInfo : public SchemaRecord<ScaleInfo>
{
public:
    std::int32_t Position = 2; // SCALEPOSITION, right
    std::int32_t Width = 0;
    Owned<ColorInfo> Color = makeOwned<ColorInfo>();
    bool ValueVisible = true;
    std::string ValueFont;
    Owned<ColorInfo> ValueColor = makeOwned<ColorInfo>();
    Owned<ImageInfoRef> Image = makeOwned<ImageInfoRef>();
    std::int32_t Type = 0; // QZTSCALETYPE, named by the empty text

    std::string getPosition() const;
    std::string getType() const;

    static const XmlSchema<ScaleInfo>& schema();
};
