/*
 * Maps an image reference to four attributes and resets it when its settings image goes away.
 */
#include "Export/Panel/PanelImageRef.h"

namespace QZTExport {

void PanelImageRef::initializeBySettingsImageId(std::int32_t imageId)
{
    // For imageId 5, a reference with ImageId 5 and ImageType 1 is reset, but preset image 5 of
    // type 0 stays.
    if (imageId == -1 || ImageType != 1 || ImageId != imageId)
        return;
    // Enable keeps its value.
    ImageId = -1;
    ImageType = 0;
    ExpansionMode = 3;
}

const XmlSchema<PanelImageRef>& PanelImageRef::schema()
{
    using S = XmlSchema<PanelImageRef>;
    static const S schema = S().boolean("Enable", S::Attribute, &PanelImageRef::Enable)
                                .integer("ImageId", S::Attribute, &PanelImageRef::ImageId)
                                .integer("ImageType", S::Attribute, &PanelImageRef::ImageType)
                                .integer("ExpansionMode", S::Attribute, &PanelImageRef::ExpansionMode);
    return schema;
}

} // namespace QZTExport
