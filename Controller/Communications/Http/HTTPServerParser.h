#pragma once

#include "Controller/Communications/Http/HTTPParser.h"

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// Reads the header of a file upload: "POST <path>?filename=<encoded name>
// HTTP/1.1" and the fields Content-Length, User-Agent and Host.
class HTTPServerParser : public HTTPParser
{
public:
    // True when the header is a valid upload request: the request line as
    // above with a decodable file name and, when present, a Content-Length
    // that fits a signed 32-bit number.
    bool parse(const char* text) override;

    std::string getUserAgent() const { return userAgent; }
    std::string getHost() const { return host; }
    std::int32_t getContentLength() const { return contentLength; }
    std::string getPath() const { return path; }
    std::string getFileName() const { return fileName; }

private:
    bool readTarget(const std::string& target);

    std::string userAgent;
    std::string host;
    std::int32_t contentLength = 0;
    std::string path;
    std::string fileName; // decoded
};

} // namespace TRLN_Communications
