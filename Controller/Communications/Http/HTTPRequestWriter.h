#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace TRLN_Communications {

// Writes the requests of the HTTP devices with Boost.Beast's serializer
// into a std::string. A request longer than kMaxRequestLength is refused
// (none), never cut. Targets must already be safe: encoded query values, no
// blank or control character.
class HTTPRequestWriter
{
public:
    // The longest request the devices send.
    static constexpr std::size_t kMaxRequestLength = 1023;

    // "GET <target> HTTP/1.1", then the blank line: no header fields.
    static std::optional<std::string> get(const std::string& target);
    // "POST <target> HTTP/1.1" with the fields Host and Content-Length, then
    // the body.
    static std::optional<std::string> post(const std::string& target, const std::string& host,
                                           const std::string& body);
    // True when the target has no blank, control character or DEL.
    static bool isSafeTarget(const std::string& target);
};

} // namespace TRLN_Communications
