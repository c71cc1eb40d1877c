/*
 * Keeps a list of images with a running sum of their raw sizes, and reads and writes that list as
 * repeated Image elements. Reading goes through append(), so the sum grows as the elements arrive,
 * and removal takes the same amount off again. Changing the vector directly would leave the sum
 * behind.
 */
#include "Model/ImagesInfo.h"

#include "Model/RecordList.h"
#include "Model/XmlValues.h"

#include <algorithm>

namespace {

std::int32_t imageIdOf(const ImageInfo& image)
{
    return image.ImageId;
}

void readImage(ImagesInfo& list, const BaseXML::Tree& node)
{
    auto image = std::make_unique<ImageInfo>();
    // Read before appending: append() adds rawDataSize at that moment, so a size filled in later
    // would not be counted.
    image->read(node);
    list.append(std::move(image));
}

void writeImages(const ImagesInfo& list, BaseXML::Tree& element)
{
    for (const auto& image : list.images) {
        if (image)
            image->write(addElement(element, "Image"));
    }
}

} // namespace

void ImagesInfo::append(std::unique_ptr<ImageInfo> image)
{
    if (!image)
        return;
    // Must come before the move, which leaves `image` null.
    totalDataSize += image->rawDataSize;
    images.emplace_back(std::move(image));
}

ImageInfo* ImagesInfo::findImageInfo(std::int32_t imageId) const
{
    return findRecordById(images, imageId, imageIdOf);
}

void ImagesInfo::removeImageInfo(std::int32_t imageId)
{
    const auto held = std::find_if(images.begin(), images.end(), [imageId](const Owned<ImageInfo>& image) {
        return image && image->ImageId == imageId;
    });
    if (held == images.end())
        return;
    // Subtract while the record still exists, since erase() destroys it. With sizes 100 and 40
    // held, removing the second takes the total from 140 to 100.
    totalDataSize -= (*held)->rawDataSize;
    images.erase(held);
}

void ImagesInfo::writeSection(Tree& parent) const
{
    write(addElement(parent, "Images"));
}

const XmlSchema<ImagesInfo>& ImagesInfo::schema()
{
    using S = XmlSchema<ImagesInfo>;
    static const S schema = S().add("Image", S::Element, readImage, writeImages);
    return schema;
}

std::unique_ptr<ImagesInfo> newImagesInfo()
{
    return std::make_unique<ImagesInfo>();
}
