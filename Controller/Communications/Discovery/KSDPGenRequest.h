#pragma once

#include "Controller/Communications/Discovery/KSDPGenerator.h"

#include <string>

namespace TRLN_Communications {

// A KSDP request: the flags say "request" and the body is empty.
class KSDPGenRequest : public KSDPGenerator
{
public:
    explicit KSDPGenRequest(std::string serviceName);
    ~KSDPGenRequest() override;
};

} // namespace TRLN_Communications
