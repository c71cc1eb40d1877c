/*
 * Converts an image reference's stored enumeration codes to their text ids, resets a reference
 * whose settings image goes away, and maps its fields to XML through one shared schema.
 */
#include "Model/ImageInfoRef.h"

#include "Model/Enumerations.h"

std::string ImageInfoRef::getImageType() const
{
    return imageTypeToString(ImageType);
}

std::string ImageInfoRef::getExpansionMode() const
{
    return expansionModeToString(ExpansionMode);
}

void ImageInfoRef::initializeBySettingsImageId(std::int32_t imageId)
{
    // The type is compared by its text id, so a reference of another type that holds the same
    // number keeps its image: for imageId 7, only a settings reference holding 7 is reset.
    if (imageId == -1 || getImageType() != "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS" || ImageId != imageId)
        return;
    ImageId = -1;
    ImageType = IMAGETYPE_SETTINGS;
    ExpansionMode = EXPANSIONMODE_ASPECTFIT;
}

const XmlSchema<ImageInfoRef>& ImageInfoRef::schema()
{
    using S = XmlSchema<ImageInfoRef>;
    static const S schema =
        S()
            .boolean("Enable", S::Attribute, &ImageInfoRef::Enable)
            .integer("ImageId", S::Attribute, &ImageInfoRef::ImageId)
            .enumeration("ImageType", S::Element, &ImageInfoRef::ImageType, imageTypeFromString, imageTypeToString)
            .enumeration("ExpansionMode", S::Element, &ImageInfoRef::ExpansionMode, expansionModeFromString,
                         expansionModeToString);
    return schema;
}
