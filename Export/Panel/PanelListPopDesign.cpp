/*
 * Maps the look of a list pop-up button to XML child elements, some plain numbers and some nested
 * records.
 */
#include "Export/Panel/PanelListPopDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelListPopDesign>& PanelListPopDesign::schema()
{
    using S = XmlSchema<PanelListPopDesign>;
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelListPopDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelListPopDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelListPopDesign::Gradation);
        s.integer("Effect", S::Element, &PanelListPopDesign::Effect);
        // On and Off have the same type, so only the element name tells them apart; mixing them up
        // would compile and swap the two looks.
        childItem(s, "On", &PanelListPopDesign::On);
        childItem(s, "Off", &PanelListPopDesign::Off);
        childItem(s, "ShapeOption", &PanelListPopDesign::ShapeOption);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
