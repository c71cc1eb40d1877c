/*
 * Maps a button design to its XML form, with the plain numbers as elements beside the nested
 * parts, through a schema built on first use.
 */
#include "Export/Panel/PanelButtonDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelButtonDesign>& PanelButtonDesign::schema()
{
    using S = XmlSchema<PanelButtonDesign>;
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelButtonDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelButtonDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelButtonDesign::Gradation);
        s.integer("Effect", S::Element, &PanelButtonDesign::Effect);
        // Both faces are PanelBackground records, so the element name alone tells them apart.
        childItem(s, "On", &PanelButtonDesign::On);
        childItem(s, "Off", &PanelButtonDesign::Off);
        childItem(s, "ShapeOption", &PanelButtonDesign::ShapeOption);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
