#pragma once

#include "Export/Panel/PanelDevices.h"
#include "Export/Panel/PanelGlobal.h"
#include "Export/Panel/PanelImages.h"
#include "Export/Panel/PanelPages.h"
#include "Export/Panel/PanelPdfs.h"
#include "Export/Panel/PanelRedrawEvents.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// One touch-panel controller: the format version and the six parts, all
// created with the configuration.
class PanelConfig : public SchemaRecord<PanelConfig>
{
public:
    std::int32_t Version = 1;
    Owned<PanelGlobal> Global = makeOwned<PanelGlobal>();
    Owned<PanelPages> Pages = makeOwned<PanelPages>();
    Owned<PanelRedrawEvents> RedrawEvents = makeOwned<PanelRedrawEvents>();
    Owned<PanelImages> Images = makeOwned<PanelImages>();
    Owned<PanelPdfs> Pdfs = makeOwned<PanelPdfs>();
    Owned<PanelDevices> Devices = makeOwned<PanelDevices>();

    // Forgets the settings image `imageId` (nothing for -1) wherever a
    // settings image may stand: the screen lock, every page background, the
    // On and Off faces of button (kinds 0 to 5, 10, 19, 20), input selector
    // (11) and list pop-up (15) designs, and the background of rectangle (7),
    // label (8), transportation (12), play-information (13) and album-art
    // (14) designs.
    void detachImageIdFromAllSettingsImages(std::int32_t imageId);

    // Attribute Version; elements Global, Pages, RedrawEvents, Images, Pdfs,
    // Devices.
    void writePanelConfig(Tree& node) const { write(node); }

    static const XmlSchema<PanelConfig>& schema();
};

} // namespace QZTExport
