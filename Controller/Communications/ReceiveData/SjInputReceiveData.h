#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The input list of a receiver zone (kind 10): the id selected now and the
// ids offered, in order. The model name is empty.
class SjInputReceiveData : public ReceiveData
{
public:
    SjInputReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                       std::uint32_t deviceId, std::string current, std::vector<std::string> ids);
    ~SjInputReceiveData() override;

    const std::string current;
    const std::vector<std::string> ids;
};

} // namespace TRLN_Communications
