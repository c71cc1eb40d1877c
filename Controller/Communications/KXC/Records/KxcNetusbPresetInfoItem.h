#pragma once

#include "Model/BaseJSON.h"

#include <string>
#include <tuple>

namespace TRLN_Communications {

// One network favourite: the input it plays from and its name.
class KxcNetusbPresetInfoItem : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    bool operator==(const KxcNetusbPresetInfoItem& other) const
    {
        return std::tie(place, input, text) == std::tie(other.place, other.input, other.text);
    }

    // An empty slot: the receiver's input "unknown", or none given.
    bool isEmpty() const { return input.empty() || input == "unknown"; }

    std::int32_t place = 0; // among the favourites, from 0
    std::string input;
    std::string text;
};

} // namespace TRLN_Communications
