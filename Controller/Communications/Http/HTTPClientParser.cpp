/*
 * Takes the first line the base class found and lets the framer judge it as a complete header; the
 * stored status and reason change only on success.
 */
#include "Controller/Communications/Http/HTTPClientParser.h"

#include "Controller/Communications/Http/HTTPResponseFramer.h"

namespace TRLN_Communications {

bool HTTPClientParser::parse(const char* text)
{
    if (!HTTPParser::parse(text))
        return false;
    // The status line alone, framed as a complete header.
    const std::string header = lines.front() + "\r\n\r\n";
    HTTPResponseFramer framer;
    framer.eager(false);
    boost::beast::error_code error;
    framer.put(boost::asio::buffer(header), error);
    // "HTTP/1.1 200 OK" yields 200 and "OK"; "HTTP/1.0 200 OK" has version 10 and fails.
    if (!framer.is_header_done() || framer.httpVersion() != 11 || framer.reason().empty())
        return false;
    statusCode = framer.statusCode();
    reasonPhrase = framer.reason();
    return true;
}

} // namespace TRLN_Communications
