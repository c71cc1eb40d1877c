#pragma once

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// One row of a media player's list page. Choosing a folder row opens it,
// choosing a playable row plays it; the offersType flags name the further
// row actions a receiver offers. index is the row number sent back with the
// request.
struct ListInfoItem {
    std::string text;
    std::string thumbnail;
    bool marked = false;
    bool folder = false;
    bool playable = false;
    bool attributeFlag = false;
    bool offersType3 = false;
    bool offersType4 = false;
    bool offersType5 = false;
    bool offersType6 = false;
    bool offersType7 = false;
    std::int32_t index = 0;
};

} // namespace TRLN_Communications
