/*
 * Checks discovery requests and assembles responses purely as byte vectors, without touching a
 * socket. Both directions share one layout: magic, a two-byte length, a fixed header, a
 * length-prefixed service name, then a body behind its own two-byte length. build() makes the body
 * for the default service and response() wraps it, so the offsets used for checking must match the
 * order in which response() appends.
 */
#include "tools/devsim/KsdpAnswer.h"

#include <algorithm>
#include <array>

namespace devsim {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic{'K', 'S', 'D', 'P'};
const std::string kService = "_kpa-daz";
constexpr std::size_t kPrefixSize = 6;
constexpr std::size_t kFlagsOffset = 6;
constexpr std::size_t kNameLengthOffset = 30;
constexpr std::size_t kNameOffset = 31;
constexpr std::uint8_t kResponseFlag = 0x80;
constexpr std::uint8_t kFamilyIPv4 = 4;

std::size_t readUint16(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return (static_cast<std::size_t>(bytes[at]) << 8) | bytes[at + 1];
}

void appendUint16(std::vector<std::uint8_t>& bytes, std::size_t value)
{
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// The length byte and the copied text use the same cut, so they agree: 300 characters become the
// byte 255 and 255 characters.
void appendText(std::vector<std::uint8_t>& bytes, const std::string& text)
{
    const std::size_t length = std::min(text.size(), KsdpAnswer::kMaxTextLength);
    bytes.push_back(static_cast<std::uint8_t>(length));
    bytes.insert(bytes.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
}

} // namespace

bool KsdpAnswer::isDazRequest(const std::vector<std::uint8_t>& datagram)
{
    return isRequestFor(datagram, kService);
}

bool KsdpAnswer::isRequestFor(const std::vector<std::uint8_t>& datagram, const std::string& service)
{
    // The size test must come first, because the later tests read fixed offsets up to 30. The
    // length field leaves out the first six bytes: a request for "_kpa-daz" with an empty body has
    // 41 bytes and a field of 35.
    if (datagram.size() < kNameOffset || !std::equal(kMagic.begin(), kMagic.end(), datagram.begin())
        || datagram.size() != readUint16(datagram, kMagic.size()) + kPrefixSize
        || (datagram[kFlagsOffset] & kResponseFlag) != 0)
        return false;
    const std::size_t nameLength = datagram[kNameLengthOffset];
    // The extra 2 demands room for the body length after the name.
    if (kNameOffset + nameLength + 2 > datagram.size())
        return false;
    const std::string name(datagram.begin() + kNameOffset, datagram.begin() + static_cast<std::ptrdiff_t>(kNameOffset + nameLength));
    return name == service;
}

// Header (response flag, IPv4 address, zero MAC, service name), then the
// body: a product text, the model name, the unit text and a version text.
std::vector<std::uint8_t> KsdpAnswer::build(const Identity& identity)
{
    std::vector<std::uint8_t> body;
    for (const std::string& text : {std::string("devsim"), identity.modelName, identity.unitText, std::string("V1.00")})
        appendText(body, text);
    return response(identity.address, kService, body);
}

std::vector<std::uint8_t> KsdpAnswer::response(std::uint32_t address, const std::string& service,
                                               const std::vector<std::uint8_t>& body)
{
    std::vector<std::uint8_t> header{kResponseFlag, kFamilyIPv4};
    for (int shift = 24; shift >= 0; shift -= 8)
        header.push_back(static_cast<std::uint8_t>(address >> shift));
    // Flag, family and address take 6 bytes; these 18 make 24, so after the 6-byte prefix the name
    // length lands at offset 30.
    header.insert(header.end(), 12 + 6, 0);
    appendText(header, service);
    std::vector<std::uint8_t> packet(kMagic.begin(), kMagic.end());
    appendUint16(packet, header.size() + 2 + body.size());
    packet.insert(packet.end(), header.begin(), header.end());
    appendUint16(packet, body.size());
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

} // namespace devsim
