#pragma once

#include <boost/beast/http/basic_parser.hpp>

#include <cstdint>
#include <string>

namespace TRLN_Communications {

// Boost.Beast's response parser without a body store: it finds where a
// response ends (header, Content-Length or chunked body) and keeps the
// status line as it was written. The body bytes themselves are taken by
// whoever feeds it.
class HTTPResponseFramer : public boost::beast::http::basic_parser<false>
{
public:
    int statusCode() const { return statusCode_; }
    // The reason phrase as received (possibly empty).
    const std::string& reason() const { return reason_; }
    // 10 for HTTP/1.0, 11 for HTTP/1.1.
    int httpVersion() const { return version_; }
    // The header announces no length and no chunked body: the response is
    // the header alone.
    bool endsWithHeader() const;

private:
    using string_view = boost::beast::string_view;
    using error_code = boost::beast::error_code;

    void on_request_impl(boost::beast::http::verb, string_view, string_view, int, error_code&) override {}
    void on_response_impl(int code, string_view reason, int version, error_code&) override;
    void on_field_impl(boost::beast::http::field, string_view, string_view, error_code&) override {}
    void on_header_impl(error_code&) override {}
    void on_body_init_impl(const boost::optional<std::uint64_t>&, error_code&) override {}
    std::size_t on_body_impl(string_view body, error_code&) override { return body.size(); }
    void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}
    std::size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code&) override { return body.size(); }
    void on_finish_impl(error_code&) override {}

    int statusCode_ = 0;
    std::string reason_;
    int version_ = 0;
};

} // namespace TRLN_Communications
