#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelShapeOption.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of an album-art panel: the same fields as a label.
class PanelAlbumArtDesign : public SchemaRecord<PanelAlbumArtDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 0;
    Owned<PanelBackground> Background = makeOwned<PanelBackground>();
    Owned<PanelShapeOption> ShapeOption = makeOwned<PanelShapeOption>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelAlbumArtDesign>& schema();
};

} // namespace QZTExport
