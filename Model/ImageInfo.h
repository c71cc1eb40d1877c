#pragma once

#include "Model/SchemaRecord.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One stored image: its id, its name, and its bytes together with their
// Base64 text as stored in the XML. An image that never received data holds
// empty bytes, an empty text and a size of 0.
class ImageInfo : public SchemaRecord<ImageInfo>
{
public:
    std::int32_t ImageId = -1;
    std::vector<unsigned char> rawData;
    std::int32_t rawDataSize = 0; // bytes in rawData
    std::string Data;             // the Base64 text of rawData
    std::string ImageName;

    // Replaces the bytes with a copy of `count` bytes at `bytes` (which may
    // point into rawData) and Data with their Base64 text. A count beyond the
    // 32-bit size raises std::length_error and changes nothing.
    void setData(const unsigned char* bytes, std::size_t count);
    // Keeps `text` unchanged as Data and its decoded bytes as rawData; a text
    // that is not Base64 raises Base64Error and changes nothing.
    void setEncodedData(const std::string& text);

    std::string getImageName() const { return ImageName; }

    // A copy whose Data is encoded afresh from the bytes.
    std::unique_ptr<ImageInfo> clone() const;

    static const XmlSchema<ImageInfo>& schema();

private:
    void assign(std::vector<unsigned char> bytes, std::string text);
};
