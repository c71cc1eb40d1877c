/*
 * Maps an indicator's look to XML, with the numbers as child elements rather than attributes and
 * the four nested records listed after them.
 */
#include "Export/Panel/PanelIndicatorDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelIndicatorDesign>& PanelIndicatorDesign::schema()
{
    using S = XmlSchema<PanelIndicatorDesign>;
    static const S schema = [] {
        S s;
        s.integer("CornerRadius", S::Element, &PanelIndicatorDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelIndicatorDesign::Gradation);
        s.integer("Effect", S::Element, &PanelIndicatorDesign::Effect);
        // childItem is a free function that takes the schema, so these entries are separate
        // statements instead of a member chain.
        childItem(s, "Border", &PanelIndicatorDesign::Border);
        childItem(s, "On", &PanelIndicatorDesign::On);
        childItem(s, "Off", &PanelIndicatorDesign::Off);
        childItem(s, "ShapeOption", &PanelIndicatorDesign::ShapeOption);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
