/*
 * Maps an outline to XML, with the shape code as an attribute and the points as repeated text
 * elements.
 */
#include "Export/Panel/PanelShapeOption.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelShapeOption>& PanelShapeOption::schema()
{
    using S = XmlSchema<PanelShapeOption>;
    // Built on the first call, then shared.
    static const S schema = [] {
        S s;
        s.integer("ShapeType", S::Attribute, &PanelShapeOption::ShapeType);
        return textListItem(s, "ShapePolygonPoints", &PanelShapeOption::ShapePolygonPoints);
    }();
    return schema;
}

} // namespace QZTExport
