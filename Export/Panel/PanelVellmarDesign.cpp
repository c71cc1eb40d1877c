/*
 * Maps the design of widget kind 9 to XML, with frame, corner radius, gradation and background all
 * as child elements.
 */
#include "Export/Panel/PanelVellmarDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelVellmarDesign>& PanelVellmarDesign::schema()
{
    using S = XmlSchema<PanelVellmarDesign>;
    // The lambda runs once, on the first call; later calls return the same table.
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelVellmarDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelVellmarDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelVellmarDesign::Gradation);
        childItem(s, "Background", &PanelVellmarDesign::Background);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
