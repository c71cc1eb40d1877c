/*
 * Resets a packet header to its defaults and reads its IPv4 address.
 */
#include "Controller/Communications/Discovery/KSDPBase.h"

#include <cstring>

namespace TRLN_Communications {

KSDPBase::~KSDPBase() = default;

void KSDPBase::clear()
{
    *this = KSDPBase();
}

std::uint32_t KSDPBase::ipv4Address() const
{
    std::uint32_t value = 0;
    // Copying the raw bytes keeps them in network order on any host.
    std::memcpy(&value, address.data(), sizeof value);
    return value;
}

} // namespace TRLN_Communications
