#pragma once

#include "Export/Panel/PanelPdf.h"
#include "Model/SchemaRecord.h"

#include <vector>

namespace QZTExport {

// The documents embedded in the file.
class PanelPdfs : public SchemaRecord<PanelPdfs>
{
public:
    std::vector<Owned<PanelPdf>> pdfs;

    // One Pdf element per document.
    void writePdfs(Tree& node) const { write(node); }

    static const XmlSchema<PanelPdfs>& schema();
};

} // namespace QZTExport
