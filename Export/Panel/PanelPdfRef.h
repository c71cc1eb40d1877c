#pragma once

#include "Export/Panel/PanelColor.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The document a document-viewer design shows, named by its id in the
// file's document list.
class PanelPdfRef : public SchemaRecord<PanelPdfRef>
{
public:
    std::int32_t PdfId = -1;
    std::int32_t PdfPinchAction = 1;
    Owned<PanelColor> Color = makeOwned<PanelColor>();

    // Attributes PdfId, PdfPinchAction; element Color.
    void writePdfRef(Tree& node) const { write(node); }

    static const XmlSchema<PanelPdfRef>& schema();
};

} // namespace QZTExport
