/*
 * Builds GET and POST requests as text: the target is checked first, Beast then serializes the
 * message, and the length is checked last. An empty optional reports a failure of either check.
 */
#include "Controller/Communications/Http/HTTPRequestWriter.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <sstream>

namespace TRLN_Communications {

namespace http = boost::beast::http;

namespace {

template <class Message>
std::optional<std::string> serialized(const Message& message)
{
    std::ostringstream text;
    text << message;
    std::string request = text.str();
    // The limit covers the whole request, body included: 1023 bytes pass, 1024 are refused.
    if (request.size() > HTTPRequestWriter::kMaxRequestLength)
        return std::nullopt;
    return request;
}

} // namespace

std::optional<std::string> HTTPRequestWriter::get(const std::string& target)
{
    if (target.empty() || !isSafeTarget(target))
        return std::nullopt;
    return serialized(http::request<http::empty_body>(http::verb::get, target, 11));
}

std::optional<std::string> HTTPRequestWriter::post(const std::string& target, const std::string& host,
                                                   const std::string& body)
{
    // The host follows the same character rule, since a CR LF in it would start another header
    // field. Unlike the target, it may be empty.
    if (target.empty() || !isSafeTarget(target) || !isSafeTarget(host))
        return std::nullopt;
    http::request<http::string_body> request(http::verb::post, target, 11);
    request.set(http::field::host, host);
    request.body() = body;
    // Derives Content-Length from the body, so it must follow the assignment: a body of "hello"
    // gives 5.
    request.prepare_payload();
    return serialized(request);
}

bool HTTPRequestWriter::isSafeTarget(const std::string& target)
{
    return std::none_of(target.begin(), target.end(), [](char c) {
        // Where char is signed, a byte such as 0xC3 would be negative and wrongly count as a
        // control character.
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7F;
    });
}

} // namespace TRLN_Communications
