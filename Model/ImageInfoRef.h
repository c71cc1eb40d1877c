#pragma once

#include "Model/SchemaRecord.h"

#include <cstdint>
#include <string>

// A reference to an image of the project (a settings image) or to one of the
// program's preset images.
class ImageInfoRef : public SchemaRecord<ImageInfoRef>
{
public:
    bool Enable = false;
    std::int32_t ExpansionMode = 3; // EXPANSIONMODE, aspect fit
    std::int32_t ImageId = -1;      // -1: no image
    std::int32_t ImageType = 1;     // IMAGETYPE, settings

    std::string getImageType() const;
    std::string getExpansionMode() const;

    // Forgets a settings image that is being removed: when this reference
    // names the settings image `imageId` (not -1), it is reset to no image,
    // settings type, aspect fit. Enable is left as it is.
    void initializeBySettingsImageId(std::int32_t imageId);

    static const XmlSchema<ImageInfoRef>& schema();
};
