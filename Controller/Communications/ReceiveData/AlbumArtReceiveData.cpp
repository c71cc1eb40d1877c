/*
 * Builds the album art record by passing the common fields to ReceiveData and keeping the image
 * pointer and size as given.
 */
#include "Controller/Communications/ReceiveData/AlbumArtReceiveData.h"

#include <utility>

namespace TRLN_Communications {

AlbumArtReceiveData::AlbumArtReceiveData(std::uint32_t ipAddress, std::string address,
                                         std::int32_t kind, std::uint32_t deviceId,
                                         std::int32_t hasImage, const std::uint8_t* imageData,
                                         std::int32_t imageSize)
    : ReceiveData(ipAddress, std::move(address), kind, deviceId, std::string()),
      hasImage(hasImage), imageData(imageData), imageSize(imageSize)
{
}

// Leaves the image bytes alone; they must stay valid for as long as the record is read.
AlbumArtReceiveData::~AlbumArtReceiveData() = default;

} // namespace TRLN_Communications
