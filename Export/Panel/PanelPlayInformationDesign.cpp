/*
 * Maps the look of a play-information panel to XML child elements, with the frame and background
 * as nested records.
 */
#include "Export/Panel/PanelPlayInformationDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelPlayInformationDesign>& PanelPlayInformationDesign::schema()
{
    using S = XmlSchema<PanelPlayInformationDesign>;
    // The static is built on the first call only, and the reference returned stays valid until the
    // program ends.
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelPlayInformationDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelPlayInformationDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelPlayInformationDesign::Gradation);
        childItem(s, "Background", &PanelPlayInformationDesign::Background);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
