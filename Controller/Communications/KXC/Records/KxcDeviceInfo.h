#pragma once

#include "Model/BaseJSON.h"

#include <string>

namespace TRLN_Communications {

// The reply to "system/getDeviceInfo": the receiver's model name.
class KxcDeviceInfo : public BaseJSON
{
public:
    void readMember(const Entry& member) override;

    std::string modelName;
};

} // namespace TRLN_Communications
