/*
 * Maps the look of transport controls, the design of widget kind 12, to XML using child elements
 * only.
 */
#include "Export/Panel/PanelTransportationDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelTransportationDesign>& PanelTransportationDesign::schema()
{
    using S = XmlSchema<PanelTransportationDesign>;
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelTransportationDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelTransportationDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelTransportationDesign::Gradation);
        childItem(s, "Background", &PanelTransportationDesign::Background);
        childItem(s, "Key", &PanelTransportationDesign::Key);
        // The helpers changed s in place, so returning it hands over all five registrations,
        // including those whose results were ignored.
        return s;
    }();
    return schema;
}

} // namespace QZTExport
