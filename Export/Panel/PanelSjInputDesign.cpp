/*
 * Maps the look of an input selector to XML, where even the two plain numbers are child elements
 * rather than attributes.
 */
#include "Export/Panel/PanelSjInputDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelSjInputDesign>& PanelSjInputDesign::schema()
{
    using S = XmlSchema<PanelSjInputDesign>;
    static const S schema = [] {
        S s;
        // The frame is registered ahead of the numbers, whereas the slider design registers it
        // after them.
        childItem(s, "Border", &PanelSjInputDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelSjInputDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelSjInputDesign::Gradation);
        childItem(s, "On", &PanelSjInputDesign::On);
        childItem(s, "Off", &PanelSjInputDesign::Off);
        childItem(s, "ShapeOption", &PanelSjInputDesign::ShapeOption);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
