#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace TRLN_Communications {

// The header of a KSDP packet as read from the wire, and the constants of the
// packet format (UDP port 54330; big-endian numbers):
//
//   0       4  magic "KSDP"
//   4       2  R = bytes after this field (27 + n + B); size must be R + 6
//   6       1  flags: bit 7 response, bits 6..4 and 3..0 further fields
//   7       1  address family, 4 or 6
//   8      16  sender address (IPv4 in the first four bytes, network order)
//   24      6  MAC address
//   30      1  n, the service-name length
//   31      n  service name, no terminator
//   31+n    2  B, the body length
//   33+n    B  body
class KSDPBase
{
public:
    static constexpr std::array<char, 4> kMagic{'K', 'S', 'D', 'P'};
    static constexpr char kServiceDaz[] = "_kpa-daz";
    static constexpr char kServiceFileSend[] = "_kpa-qz-filesend";
    static constexpr std::uint8_t kAddressFamilyIPv4 = 4;
    static constexpr std::uint8_t kAddressFamilyIPv6 = 6;
    static constexpr std::size_t kMagicSize = 4;
    // Magic and R.
    static constexpr std::size_t kPrefixSize = 6;
    // Flags to the service-name length, without the name.
    static constexpr std::size_t kFixedHeaderSize = 25;
    static constexpr std::size_t kBodyLengthSize = 2;
    static constexpr std::size_t kMaxPacketSize = 1518;

    KSDPBase() = default;
    KSDPBase(const KSDPBase&) = default;
    KSDPBase& operator=(const KSDPBase&) = default;
    virtual ~KSDPBase();

    void clear();
    // The first four address bytes as one value in network byte order.
    std::uint32_t ipv4Address() const;

    std::uint32_t isResponse = 0;
    std::uint32_t headerBits6to4 = 0;
    std::uint32_t headerBits3to0 = 0;
    std::uint8_t addressFamily = 0;
    std::array<std::uint8_t, 16> address{};
    std::array<std::uint8_t, 6> macAddress{};
    std::string serviceName;
};

} // namespace TRLN_Communications
