#pragma once

#include "Controller/Communications/KXC/Records/KxcNetusbListInfoItem.h"
#include "Model/BaseJSON.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The reply to "netusb/getListInfo": one page of the network list. Two
// pages are equal when they show the same list and rows, wherever they
// start and whichever row plays.
class KxcNetusbListInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcNetusbListInfo& other) const;
    bool operator!=(const KxcNetusbListInfo& other) const { return !(*this == other); }
    // Whether the other page belongs to another list: another layer, line
    // count or menu name.
    bool isOtherList(const KxcNetusbListInfo& other) const;

    std::int32_t menuLayer = 0;
    std::int32_t maxLine = 0;
    std::int32_t index = 0;
    std::int32_t playingIndex = -1; // none
    std::string menuName;
    // The rows that are objects, each with its place on the page.
    std::vector<KxcNetusbListInfoItem> items;
    bool updated = false;
    bool listMoved = false; // a page read for a seek shows another list

private:
    std::int32_t listed_ = 0; // the elements of "list_info" read so far
};

} // namespace TRLN_Communications
