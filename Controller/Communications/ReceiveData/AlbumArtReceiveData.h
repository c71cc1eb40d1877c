#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The album art of a receiver (kind 12). The image bytes stay with the device
// that reports them: the record only points at them and never frees them.
// The model name is empty.
class AlbumArtReceiveData : public ReceiveData
{
public:
    AlbumArtReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                        std::uint32_t deviceId, std::int32_t hasImage,
                        const std::uint8_t* imageData, std::int32_t imageSize);
    ~AlbumArtReceiveData() override;

    const std::int32_t hasImage; // 1 when imageData holds image bytes, else 0
    const std::uint8_t* const imageData;
    const std::int32_t imageSize;
};

} // namespace TRLN_Communications
