/*
 * Builds the search answer as a run of length-prefixed items, masking the values with one key
 * byte, and leaves the datagram framing to KsdpAnswer.
 */
#include "tools/devsim/FileSendAnswer.h"

#include "tools/devsim/KsdpAnswer.h"

#include <algorithm>

namespace devsim {

namespace {

// The length byte counts the four-character tag too, which leaves 251 bytes for the value.
constexpr std::size_t kMaxValue = 255 - 4;

// One item: a length byte (tag and value), the four-character tag, the value.
void appendItem(std::vector<std::uint8_t>& body, const char* tag, const std::string& value, std::uint8_t key)
{
    const std::size_t length = std::min(value.size(), kMaxValue);
    body.push_back(static_cast<std::uint8_t>(length + 4));
    body.insert(body.end(), tag, tag + 4);
    for (std::size_t i = 0; i < length; ++i)
        body.push_back(static_cast<std::uint8_t>(value[i]) ^ key);
}

} // namespace

bool FileSendAnswer::isRequest(const std::vector<std::uint8_t>& datagram)
{
    return KsdpAnswer::isRequestFor(datagram, kService);
}

std::vector<std::uint8_t> FileSendAnswer::build(const Identity& identity)
{
    // Length 5 covers the tag and the key, which goes out unmasked so the receiver can undo the
    // XOR.
    std::vector<std::uint8_t> body{5, 'O', 'B', 'F', '1', identity.key};
    appendItem(body, "URI ", identity.uploadUrl, identity.key);
    appendItem(body, "SVN ", identity.serverName, identity.key);
    appendItem(body, "HOST", identity.hostName, identity.key);
    return KsdpAnswer::response(identity.address, kService, body);
}

} // namespace devsim
