/*
 * Binds the grid's snap flag and cell width to attributes, with the line colour as a nested
 * record.
 */
#include "Export/Panel/PanelGrid.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelGrid>& PanelGrid::schema()
{
    using S = XmlSchema<PanelGrid>;
    static const S schema = [] {
        S s;
        s.boolean("Snap", S::Attribute, &PanelGrid::Snap).integer("CellWidth", S::Attribute, &PanelGrid::CellWidth);
        return childItem(s, "Color", &PanelGrid::Color);
    }();
    return schema;
}

} // namespace QZTExport
