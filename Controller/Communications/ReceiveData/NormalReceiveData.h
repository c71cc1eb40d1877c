#pragma once

#include "Controller/Communications/ReceiveData/ReceiveData.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// A value report (kinds 2 to 9): a number, a text and a producer's marker.
// Its model name is always empty.
class NormalReceiveData : public ReceiveData
{
public:
    NormalReceiveData(std::uint32_t ipAddress, std::string address, std::int32_t kind,
                      std::uint32_t deviceId, std::int32_t value, std::string text, bool flag);
    ~NormalReceiveData() override;

    const std::int32_t value;
    const std::string text;
    // Set by the DAZ devices only in preset and scene reports built from a
    // device reply.
    const bool flag;
};

} // namespace TRLN_Communications
