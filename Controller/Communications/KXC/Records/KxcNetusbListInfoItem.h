#pragma once

#include "Model/BaseJSON.h"

#include <string>
#include <tuple>

namespace TRLN_Communications {

// One row of a network list page. The flags are bits 1, 2 and 4 of
// "attribute": the row opens a folder, can be played, carries a mark.
class KxcNetusbListInfoItem : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcNetusbListInfoItem& other) const
    {
        return std::tie(place, text, thumbnail, folder, playable, attributeFlag)
               == std::tie(other.place, other.text, other.thumbnail, other.folder, other.playable,
                           other.attributeFlag);
    }

    std::int32_t place = 0; // on the page, from 0
    std::string text;
    std::string thumbnail;
    bool folder = false;
    bool playable = false;
    bool attributeFlag = false;
};

} // namespace TRLN_Communications
