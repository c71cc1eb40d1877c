#pragma once

#include "Export/Panel/PanelBaseXML.h"
#include "Model/SchemaRecord.h"

#include <cstdint>

namespace QZTExport {

// A reference to an image of the file's image list (a settings image,
// ImageType 1) or to a preset image of the tablet app (ImageType 0).
class PanelImageRef : public SchemaRecord<PanelImageRef>
{
public:
    bool Enable = false;
    std::int32_t ExpansionMode = 3; // aspect fit
    std::int32_t ImageId = -1;
    std::int32_t ImageType = 0;

    // When the reference names the settings image `imageId` (not -1), it
    // becomes no image: id -1, type 0, expansion mode 3.
    void initializeBySettingsImageId(std::int32_t imageId);

    // Attributes Enable, ImageId, ImageType, ExpansionMode.
    void writeImageRef(Tree& node) const { write(node); }

    static const XmlSchema<PanelImageRef>& schema();
};

} // namespace QZTExport
