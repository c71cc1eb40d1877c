/*
 * Builds the list page record: the common fields go to ReceiveData, the page's position, title and
 * rows stay here.
 */
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"

#include <utility>

namespace TRLN_Communications {

// The title and rows are taken by value and moved in, so a caller that passes temporaries pays for
// no copy of the rows. startRow and totalRows are not checked against them.
ListInfoReceiveData::ListInfoReceiveData(std::uint32_t ipAddress, std::string address,
                                         std::int32_t kind, std::uint32_t deviceId,
                                         std::int32_t listStatus, std::int32_t layer,
                                         std::int32_t totalRows, std::int32_t startRow,
                                         std::int32_t playingRow, std::string title,
                                         std::vector<ListInfoItem> items)
    : ReceiveData(ipAddress, std::move(address), kind, deviceId, std::string()),
      listStatus(listStatus), layer(layer), totalRows(totalRows), startRow(startRow),
      playingRow(playingRow), title(std::move(title)), items(std::move(items))
{
}

ListInfoReceiveData::~ListInfoReceiveData() = default;

} // namespace TRLN_Communications
