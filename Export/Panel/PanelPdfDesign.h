#pragma once

#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelPdfRef.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of a document viewer: frame, corners, gradation and the document it shows.
class PanelPdfDesign : public SchemaRecord<PanelPdfDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 0;
    Owned<PanelPdfRef> Pdf = makeOwned<PanelPdfRef>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelPdfDesign>& schema();
};

} // namespace QZTExport
