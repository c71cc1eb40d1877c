/*
 * Fixes the request flag in KSDPGenerator and inherits its generateBody, which adds nothing.
 */
#include "Controller/Communications/Discovery/KSDPGenRequest.h"

#include <utility>

namespace TRLN_Communications {

KSDPGenRequest::KSDPGenRequest(std::string serviceName)
    : KSDPGenerator(false, std::move(serviceName))
{
}

KSDPGenRequest::~KSDPGenRequest() = default;

} // namespace TRLN_Communications
