#include "Controller/Communications/Http/HTTPResponseReader.h"

#include "Controller/Communications/Http/HTTPClientCommunication.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

namespace TRLN_Communications {

namespace http = boost::beast::http;

std::optional<HTTPResponseReader::Response> HTTPResponseReader::read(const char* data, std::size_t length,
                                                                     std::size_t bodyLimit)
{
    if (data == nullptr)
        return std::nullopt;
    http::response_parser<http::string_body> parser;
    parser.header_limit(static_cast<std::uint32_t>(HTTPClientCommunication::kHeaderLimit));
    parser.body_limit(bodyLimit);
    // The header first, on its own: the body limit is checked against the
    // announced length before any of the body is taken.
    parser.eager(false);
    boost::beast::error_code error;
    const std::size_t header = parser.put(boost::asio::buffer(data, length), error);
    if (error && error != http::error::need_more)
        return std::nullopt;
    if (!parser.is_done()) {
        parser.eager(true);
        parser.put(boost::asio::buffer(data + header, length - header), error);
        if (error && error != http::error::need_more)
            return std::nullopt;
    }
    // Without Content-Length or chunked coding the header stands alone.
    if (parser.is_header_done() && !parser.is_done() && !parser.chunked() && !parser.content_length())
        parser.put_eof(error);
    if (!parser.is_done() || error)
        return std::nullopt;
    Response response;
    response.statusCode = static_cast<int>(parser.get().result_int());
    response.body = std::move(parser.get().body());
    return response;
}

} // namespace TRLN_Communications
