#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace TRLN_Communications {

// Reads one HTTP response held in memory (as HTTPClientCommunication hands
// it up) with Boost.Beast's parser: the status and the body, which follows
// the blank line and is taken by Content-Length; header names match in any
// case and order.
class HTTPResponseReader
{
public:
    struct Response
    {
        int statusCode = 0;
        std::string body; // empty when the header announces none
    };

    // None when the bytes are no complete response within the limits.
    static std::optional<Response> read(const char* data, std::size_t length, std::size_t bodyLimit);
};

} // namespace TRLN_Communications
