#pragma once

#include "Controller/Communications/ReceiveData/ListInfoItem.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// One page of a media player's browsable list (kind 14). The record owns its
// rows. The model name is empty.
class ListInfoReceiveData : public ReceiveData
{
public:
    ListInfoReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                        std::uint32_t deviceId, std::int32_t listStatus, std::int32_t layer,
                        std::int32_t totalRows, std::int32_t startRow, std::int32_t playingRow,
                        std::string title, std::vector<ListInfoItem> items);
    ~ListInfoReceiveData() override;

    const std::int32_t listStatus; // 0 the list is cleared, 1 a header or page
    const std::int32_t layer;
    const std::int32_t totalRows;
    const std::int32_t startRow;
    const std::int32_t playingRow; // -1 for none
    const std::string title;
    const std::vector<ListInfoItem> items;
};

} // namespace TRLN_Communications
