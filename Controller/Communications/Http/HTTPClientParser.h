#pragma once

#include "Controller/Communications/Http/HTTPParser.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// Reads the status line of an HTTP/1.1 response.
class HTTPClientParser : public HTTPParser
{
public:
    // True when the first line is an HTTP/1.1 status line with a reason
    // phrase; then the status code and the reason hold its parts.
    bool parse(const char* text) override;

    std::int32_t getStatusCode() const { return statusCode; }
    std::string getReasonPhrase() const { return reasonPhrase; }

private:
    std::int32_t statusCode = 0;
    std::string reasonPhrase;
};

} // namespace TRLN_Communications
