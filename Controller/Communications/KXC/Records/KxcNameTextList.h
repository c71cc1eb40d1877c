#pragma once

#include "Model/BaseJSON.h"

#include <string>

namespace TRLN_Communications {

// One user-visible name of the receiver: an id and its text.
class KxcNameTextList : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    std::string id;
    std::string text;
};

} // namespace TRLN_Communications
