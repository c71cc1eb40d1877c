#pragma once

#include "Export/Panel/PanelEmbeddedData.h"

#include <cstdint>

namespace QZTExport {

// A document embedded in the file, named by its id from document references.
class PanelPdf : public PanelEmbeddedData<PanelPdf>
{
public:
    std::int32_t PdfId = -1;

    // Attribute PdfId; elements Title, Data.
    void writePdf(Tree& node) const { write(node); }

    static const XmlSchema<PanelPdf>& schema();
};

} // namespace QZTExport
