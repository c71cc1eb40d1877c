// What the HTTP receivers take off the wire: a response framed the way the
// transport frames it and read the way the devices read it (the two must
// agree), the header parsers, and the percent codec. Requests written from
// the same bytes must read back as written.

#include "FuzzInput.h"

#include "Controller/Communications/Http/HTTPClientCommunication.h"
#include "Controller/Communications/Http/HTTPClientParser.h"
#include "Controller/Communications/Http/HTTPParser.h"
#include "Controller/Communications/Http/HTTPRequestWriter.h"
#include "Controller/Communications/Http/HTTPResponseFramer.h"
#include "Controller/Communications/Http/HTTPResponseReader.h"
#include "Controller/Communications/Http/HTTPServerParser.h"
#include "Controller/Communications/Http/UrlCodec.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <optional>
#include <string>

namespace {

using namespace TRLN_Communications;
namespace http = boost::beast::http;

constexpr std::size_t kBodyLimit = 64 * 1024;

volatile std::size_t sink = 0;

// How many bytes the transport takes as one response when they all wait in
// the socket and the peer has closed; none when it gives up.
std::optional<std::size_t> framedLength(std::string_view bytes)
{
    HTTPResponseFramer framer;
    framer.eager(false);
    framer.header_limit(static_cast<std::uint32_t>(HTTPClientCommunication::kHeaderLimit));
    framer.body_limit(kBodyLimit);
    std::size_t taken = 0;
    while (!framer.is_done() && !framer.endsWithHeader()) {
        if (taken == bytes.size())
            return std::nullopt; // closed before the response was complete
        boost::beast::error_code error;
        const std::size_t used = framer.put(boost::asio::buffer(bytes.data() + taken, bytes.size() - taken), error);
        if (error && error != http::error::need_more)
            return std::nullopt;
        if (used == 0)
            return std::nullopt; // waits for more, which never comes
        if (taken == 0 && used > HTTPClientCommunication::kHeaderLimit)
            return std::nullopt;
        taken += used;
    }
    sink = sink + framer.reason().size() + static_cast<std::size_t>(framer.statusCode());
    return taken;
}

void responses(const FuzzInput& input)
{
    const std::optional<HTTPResponseReader::Response> read = HTTPResponseReader::read(input.data(), input.size(), kBodyLimit);
    if (read)
        fuzzRequire(read->body.size() <= kBodyLimit, "a body stays within its limit");
    if (const std::optional<std::size_t> framed = framedLength(input.text()))
        fuzzRequire(HTTPResponseReader::read(input.data(), *framed, kBodyLimit).has_value(),
                    "a response the transport frames is one the devices read");
}

void headers(const std::string& text)
{
    HTTPParser lines;
    lines.parse(text.c_str());
    HTTPClientParser status;
    if (status.parse(text.c_str()))
        sink = sink + status.getReasonPhrase().size() + static_cast<std::size_t>(status.getStatusCode());
    HTTPServerParser upload;
    if (upload.parse(text.c_str())) {
        fuzzRequire(upload.getContentLength() >= 0, "an accepted upload announces no negative length");
        sink = sink + upload.getFileName().size() + upload.getPath().size() + upload.getHost().size();
    }
}

void percentCodec(const std::string& text)
{
    const std::string encoded = UrlCodec::urlEncode(text);
    fuzzRequire(UrlCodec::urlDecode(encoded) == text, "an encoded text decodes back");
    fuzzRequire(HTTPRequestWriter::isSafeTarget(encoded), "an encoded text is safe in a request line");
    if (const std::optional<std::string> decoded = UrlCodec::urlDecode(text))
        fuzzRequire(decoded->size() <= text.size(), "decoding never lengthens a text");
    UrlCodec::hexToChar(text);
}

// A request written for `target` reads back with that target and body.
void requests(const std::string& target, const std::string& body)
{
    const auto readBack = [](const std::string& request, const std::string& expectedBody, const std::string& target) {
        http::request_parser<http::string_body> parser;
        parser.eager(true);
        boost::beast::error_code error;
        parser.put(boost::asio::buffer(request), error);
        fuzzRequire(!error && parser.is_done() && parser.get().target() == target && parser.get().body() == expectedBody,
                    "a written request reads back as written");
    };
    if (const std::optional<std::string> get = HTTPRequestWriter::get(target)) {
        fuzzRequire(get->size() <= HTTPRequestWriter::kMaxRequestLength, "a request stays within its length");
        readBack(*get, std::string(), target);
    }
    if (const std::optional<std::string> post = HTTPRequestWriter::post(target, "127.0.0.1:80", body))
        readBack(*post, body, target);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::string text = input.copy();
    responses(input);
    headers(text);
    percentCodec(text);
    const std::string_view firstLine = input.firstLine();
    requests(std::string(firstLine), std::string(input.afterFirstLine()));
    return 0;
}
