#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

class ZKListData;

// A row list of a conference device: the contacts (kind 15) or the recent
// calls (kind 16), in order. The rows belong to the device; the record only
// points at them. The model name is empty.
class ZKListReceiveData : public ReceiveData
{
public:
    ZKListReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                      std::uint32_t deviceId, std::vector<ZKListData*> rows);
    ~ZKListReceiveData() override;

    const std::vector<ZKListData*> rows;
};

} // namespace TRLN_Communications
