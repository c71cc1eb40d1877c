#pragma once

#include "Model/ImageInfo.h"
#include "Model/Owned.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <memory>
#include <vector>

// The stored images of a project or style file, with the total size of
// their bytes. Images are added through append() and removed through
// removeImageInfo(), which keep totalDataSize equal to the sum of the
// rawDataSize of the images held.
class ImagesInfo : public SchemaRecord<ImagesInfo>
{
public:
    std::vector<Owned<ImageInfo>> images; // in the order they were appended
    // 64-bit: each image holds up to 2 GiB, so a 32-bit sum could overflow.
    std::int64_t totalDataSize = 0;

    // Adds the image after those held and its size to the total; null is
    // ignored.
    void append(std::unique_ptr<ImageInfo> image);
    // The first image with the id, or null; the list keeps ownership.
    ImageInfo* findImageInfo(std::int32_t imageId) const;
    // Removes the first image with the id and subtracts its size from the
    // total; an absent id changes nothing.
    void removeImageInfo(std::int32_t imageId);

    // Adds an "Images" element to `parent` and writes the list into it.
    void writeSection(Tree& parent) const;

    static const XmlSchema<ImagesInfo>& schema();
};

// A new empty image list that the caller owns.
std::unique_ptr<ImagesInfo> newImagesInfo();
