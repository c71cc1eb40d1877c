#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>
#include <vector>

namespace QZTExport {

// The outline of a design: rectangle (0), ellipse (1) or polygon (2) with its
// points, each kept as "{x,y}".
class PanelShapeOption : public SchemaRecord<PanelShapeOption>
{
public:
    std::int32_t ShapeType = 0;
    std::vector<std::string> ShapePolygonPoints;

    // Attribute ShapeType; one ShapePolygonPoints element per point.
    void writeShapeOption(Tree& node) const { write(node); }

    static const XmlSchema<PanelShapeOption>& schema();
};

} // namespace QZTExport
