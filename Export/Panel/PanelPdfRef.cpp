/*
 * Maps a reference to an embedded document to XML, with the id and pinch code as attributes and
 * the colour as a child element.
 */
#include "Export/Panel/PanelPdfRef.h"

#include "Export/Panel/PanelSchemaItems.h"

namespace QZTExport {

const XmlSchema<PanelPdfRef>& PanelPdfRef::schema()
{
    using S = XmlSchema<PanelPdfRef>;
    static const S schema = [] {
        S s;
        s.integer("PdfId", S::Attribute, &PanelPdfRef::PdfId)
            .integer("PdfPinchAction", S::Attribute, &PanelPdfRef::PdfPinchAction);
        return childItem(s, "Color", &PanelPdfRef::Color);
    }();
    return schema;
}

} // namespace QZTExport
