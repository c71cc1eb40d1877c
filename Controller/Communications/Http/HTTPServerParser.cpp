/*
 * Turns the header block of an upload request into path, file name, length, user agent and host.
 * parse() runs the base class first and only then asks for headerBlock(), gives that block to
 * Beast's parser and the request target to readTarget(). The getters are meaningful only after
 * parse() returned true, since a refusal can come when some fields are already set.
 */
#include "Controller/Communications/Http/HTTPServerParser.h"

#include "Controller/Communications/Http/UrlCodec.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <limits>

namespace TRLN_Communications {

namespace http = boost::beast::http;

namespace {

const std::string kFileNameQuery = "?filename=";

} // namespace

bool HTTPServerParser::parse(const char* text)
{
    if (!HTTPParser::parse(text))
        return false;
    const std::string header = headerBlock();
    http::request_parser<http::empty_body> parser;
    parser.eager(false);
    parser.skip(true); // the header only: an upload's body is read by its receiver
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(header), error);
    if (!parser.is_header_done())
        return false;
    // Beast gives the version as major times ten plus minor, so 11 is HTTP/1.1.
    const auto& request = parser.get();
    if (request.method() != http::verb::post || request.version() != 11
        || !readTarget(std::string(request.target())))
        return false;
    if (const auto length = parser.content_length()) {
        if (*length > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return false;
        contentLength = static_cast<std::int32_t>(*length);
    }
    userAgent = std::string(request[http::field::user_agent]);
    host = std::string(request[http::field::host]);
    return true;
}

// "<path>?filename=<name>" with neither part empty.
bool HTTPServerParser::readTarget(const std::string& target)
{
    // For "/a?filename=b.txt" the marker is found at 2 and the name starts at 12. A target that
    // ends right after the marker is refused.
    const std::size_t query = target.rfind(kFileNameQuery);
    if (query == std::string::npos || query == 0 || query + kFileNameQuery.size() >= target.size())
        return false;
    const std::optional<std::string> name = UrlCodec::urlDecode(target.substr(query + kFileNameQuery.size()));
    if (!name)
        return false;
    // The path is kept as it was sent; only the name is decoded.
    path = target.substr(0, query);
    fileName = *name;
    return true;
}

} // namespace TRLN_Communications
