#pragma once

#include "Controller/Communications/KMDP/KMDPItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace TRLN_Communications {
namespace KMDP {

// Splits one meter datagram into its items. Nothing from the wire is
// trusted: every item header, block length and payload is checked against
// the bytes that remain, and parsing stops at the first item that does not
// fit. The items read before it stay available. Never throws except for
// allocation.
class KMDPParser
{
public:
    enum Result : int { Complete = 0, Incomplete = 1 };

    KMDPParser() = default;
    KMDPParser(const KMDPParser&) = delete;
    KMDPParser& operator=(const KMDPParser&) = delete;
    virtual ~KMDPParser();

    // Complete (0) when the last item (bit 7 clear) was read; Incomplete (1)
    // for absent data, a missing header, or a bad or cut-off item.
    int parse(const std::uint8_t* data, std::size_t length);

    const std::vector<std::unique_ptr<KMDPItem>>& items() const { return m_items; }

private:
    // Reads one item at data; false when it is malformed. On success
    // `consumed` is its whole size and `last` tells whether it ends the
    // datagram.
    bool parseItem(const std::uint8_t* data, std::size_t length, std::size_t& consumed, bool& last);

    std::vector<std::unique_ptr<KMDPItem>> m_items;
};

} // namespace KMDP
} // namespace TRLN_Communications
