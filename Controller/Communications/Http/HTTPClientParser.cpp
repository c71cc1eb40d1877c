#include "Controller/Communications/Http/HTTPClientParser.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

namespace TRLN_Communications {

namespace http = boost::beast::http;

bool HTTPClientParser::parse(const char* text)
{
    if (!HTTPParser::parse(text))
        return false;
    // The status line alone, framed as a complete header.
    const std::string header = lines.front() + "\r\n\r\n";
    http::response_parser<http::empty_body> parser;
    parser.eager(false);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(header), error);
    if (!parser.is_header_done())
        return false;
    const auto& response = parser.get();
    if (response.version() != 11 || response.reason().empty())
        return false;
    statusCode = static_cast<std::int32_t>(response.result_int());
    reasonPhrase = std::string(response.reason());
    return true;
}

} // namespace TRLN_Communications
