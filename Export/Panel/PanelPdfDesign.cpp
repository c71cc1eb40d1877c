/*
 * Maps a document viewer's look to XML child elements, the last of which refers to a document by
 * id and does not hold its data.
 */
#include "Export/Panel/PanelPdfDesign.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelPdfDesign>& PanelPdfDesign::schema()
{
    using S = XmlSchema<PanelPdfDesign>;
    static const S schema = [] {
        S s;
        childItem(s, "Border", &PanelPdfDesign::Border);
        s.integer("CornerRadius", S::Element, &PanelPdfDesign::CornerRadius);
        s.integer("Gradation", S::Element, &PanelPdfDesign::Gradation);
        childItem(s, "Pdf", &PanelPdfDesign::Pdf);
        return s;
    }();
    return schema;
}

} // namespace QZTExport
