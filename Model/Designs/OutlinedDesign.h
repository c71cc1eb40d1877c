#pragma once

#include "Model/BorderInfo.h"
#include "Model/SchemaRecord.h"
#include "Model/WidgetDesign.h"

#include <cstdint>
#include <string>

// The outline that buttons, images, shapes, value displays and system
// monitors share: its shape (or polygon points), border, corner radius and
// gradation, always written first and in this order.
class OutlinedDesign : public SchemaRecord<OutlinedDesign, WidgetDesign>
{
public:
    std::int32_t ShapeType = 0; // SHAPE, rectangle
    // The outline points of a polygon, kept as written.
    std::string ShapePolygonPoints;
    Owned<BorderInfo> Border = makeOwned<BorderInfo>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 0; // GRADIENT, none

    std::string getShapeType() const;
    std::string getShapePolygonPoints() const { return ShapePolygonPoints; }
    std::string getGradation() const;

    static const XmlSchema<OutlinedDesign>& schema();
};
