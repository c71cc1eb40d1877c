/*
 * Keeps an image's bytes, their count and their Base64 text in step by sending every change made
 * through the setters to assign.
 */
#include "Model/ImageInfo.h"

#include "Model/Base64.h"

#include <limits>
#include <stdexcept>

void ImageInfo::setData(const unsigned char* bytes, std::size_t count)
{
    // Copied and encoded before any member changes, because bytes may point into rawData.
    std::vector<unsigned char> copy(bytes, bytes + count);
    std::string text = base64Encode(copy);
    assign(std::move(copy), std::move(text));
}

void ImageInfo::setEncodedData(const std::string& text)
{
    assign(base64Decode(text), text);
}

std::unique_ptr<ImageInfo> ImageInfo::clone() const
{
    auto copy = std::make_unique<ImageInfo>();
    copy->ImageId = ImageId;
    copy->setData(rawData.data(), rawData.size());
    copy->ImageName = ImageName;
    return copy;
}

void ImageInfo::assign(std::vector<unsigned char> bytes, std::string text)
{
    // rawDataSize and the totals built from it are 32-bit.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("image data beyond 2 GiB");
    // The size is taken before the move empties bytes; the check above precedes every write, so a
    // refused image leaves the members unchanged.
    rawDataSize = static_cast<std::int32_t>(bytes.size());
    rawData = std::move(bytes);
    Data = std::move(text);
}

const XmlSchema<ImageInfo>& ImageInfo::schema()
{
    using S = XmlSchema<ImageInfo>;
    // Reading Data goes through setEncodedData, which also fills rawData and rawDataSize; writing
    // emits the kept text without encoding again.
    static const S schema =
        S()
            .integer("ImageId", S::Attribute, &ImageInfo::ImageId)
            .text("ImageName", S::Element, &ImageInfo::ImageName)
            .add(
                "Data", S::Element, [](ImageInfo& image, const S::Tree& node) { image.setEncodedData(node.data()); },
                [](const ImageInfo& image, S::Tree& element) { addElement(element, "Data", image.Data); });
    return schema;
}
