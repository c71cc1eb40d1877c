/*
 * Holds a page's grid settings with their defaults and owns the colour record nested in them.
 */
#pragma once

#include "Model/ColorInfo.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

// The design grid of a page.
class GridInfo : public SchemaRecord<GridInfo>
{
public:
    bool Snap = true;
    std::int32_t CellWidth = 20;
    Owned<ColorInfo> Color = makeOwned<ColorInfo>();

    static const XmlSchema<GridInfo>& schema();
};
