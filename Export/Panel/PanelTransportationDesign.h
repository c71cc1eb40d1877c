#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelKey.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// The look of transport controls: frame, corners, gradation, background and the key colour.
class PanelTransportationDesign : public SchemaRecord<PanelTransportationDesign>
{
public:
    Owned<PanelBorder> Border = makeOwned<PanelBorder>();
    std::int32_t CornerRadius = 10;
    std::int32_t Gradation = 0;
    Owned<PanelBackground> Background = makeOwned<PanelBackground>();
    Owned<PanelKey> Key = makeOwned<PanelKey>();

    void writeDesign(Tree& node) const { write(node); }

    static const XmlSchema<PanelTransportationDesign>& schema();
};

} // namespace QZTExport
