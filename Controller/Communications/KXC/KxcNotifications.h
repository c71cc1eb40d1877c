#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TRLN_Communications {

// The records a receiver hands up after one reply or request, collected
// under the device's communication lock and delivered after it is released.
// Album-art records point into an image the batch keeps alive until the
// delivery is over, even when a newer image replaces it meanwhile.
class KxcNotifications
{
public:
    using Image = std::shared_ptr<const std::vector<std::uint8_t>>;

    void add(std::unique_ptr<ReceiveData> record);
    void keep(Image image);

    bool empty() const { return records_.empty(); }
    const std::vector<std::unique_ptr<ReceiveData>>& records() const { return records_; }

private:
    std::vector<std::unique_ptr<ReceiveData>> records_;
    std::vector<Image> images_;
};

} // namespace TRLN_Communications
