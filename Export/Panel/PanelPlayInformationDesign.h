#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of a play-information panel: frame, corners, gradation and background.
class PanelPlayInformationDesign : public SchemaRecord<PanelPlayInformationDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 0;
    Owned<PanelBackground> Background = makeOwned<PanelBackground>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelPlayInformationDesign>& schema();
};

} // namespace QZTExport
