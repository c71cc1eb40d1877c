/*
 * Adds the PdfId name to the XML mapping that embedded-data records share.
 */
#include "Export/Panel/PanelPdf.h"

namespace QZTExport {

const XmlSchema<PanelPdf>& PanelPdf::schema()
{
    static const XmlSchema<PanelPdf> schema = embeddedDataSchema("PdfId", &PanelPdf::PdfId);
    return schema;
}

} // namespace QZTExport
