#pragma once

#include "Model/ColorInfo.h"
#include "Model/ImageInfoRef.h"
#include "Model/SchemaRecord.h"

// A colour with an optional image: a page background, and the backgrounds
// of many widget designs.
class BackgroundInfo : public SchemaRecord<BackgroundInfo>
{
public:
    Owned<ColorInfo> Color = makeOwned<ColorInfo>(180, 180, 180, 255);
    Owned<ImageInfoRef> Image = makeOwned<ImageInfoRef>();

    static const XmlSchema<BackgroundInfo>& schema();
};
