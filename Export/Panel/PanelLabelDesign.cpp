/*
 * Binds a label's look to XML child elements, with one table serving both reading and writing.
 */
#include "Export/Panel/PanelLabelDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelLabelDesign>& PanelLabelDesign::schema()
{
    using S = XmlSchema<PanelLabelDesign>;
    // Built by a lambda because childItem takes the schema by non-const reference, which a
    // temporary S() cannot bind to.
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelLabelDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelLabelDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelLabelDesign::Gradation);
        childItem(s, "Background", &PanelLabelDesign::Background);
        childItem(s, "ShapeOption", &PanelLabelDesign::ShapeOption);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
