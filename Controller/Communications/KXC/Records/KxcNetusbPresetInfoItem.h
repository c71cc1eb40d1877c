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
        return std::tie(input, text) == std::tie(other.input, other.text);
    }

    std::string input;
    std::string text;
};

} // namespace TRLN_Communications
