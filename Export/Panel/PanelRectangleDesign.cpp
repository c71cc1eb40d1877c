/*
 * Maps a rectangle's look to XML child elements, plain numbers mixed with nested records.
 */
#include "Export/Panel/PanelRectangleDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelRectangleDesign>& PanelRectangleDesign::schema()
{
    using S = XmlSchema<PanelRectangleDesign>;
    // A new field needs an item here as well as a member: reading and writing go through this
    // table, and without one the value is neither loaded nor saved.
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelRectangleDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelRectangleDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelRectangleDesign::Gradation);
        s.integer("Effect", S::Element, &PanelRectangleDesign::Effect);
        childItem(s, "Background", &PanelRectangleDesign::Background);
        childItem(s, "ShapeOption", &PanelRectangleDesign::ShapeOption);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
