#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// A row list of a conference device: the contacts (kind 15) or the recent
// calls (kind 16), in order. The record holds copies of the rows as they
// were when it was made, so it stays valid and unchanged whatever the device
// does with its own rows afterwards. The model name is empty.
class ZKListReceiveData : public ReceiveData
{
public:
    ZKListReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                      std::uint32_t deviceId, std::vector<ZKListData> rows);
    ~ZKListReceiveData() override;

    const std::vector<ZKListData> rows;
};

} // namespace TRLN_Communications
