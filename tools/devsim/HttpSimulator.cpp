/*
 * Reads HTTP requests from a connection, lets a responder decide each answer and writes it out as
 * the fault mode shapes it. For each request, serve() parses, logs, asks the responder and hands
 * the answer to respond(), whose result tells whether the connection goes on. The responder is
 * either passed in or made by prepare() from the options, and it must be in place before serve()
 * runs.
 */
#include "tools/devsim/HttpSimulator.h"

#include "tools/devsim/KncReceiverResponder.h"
#include "tools/devsim/KxcReceiverResponder.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <sys/socket.h>

#include <array>
#include <sstream>

namespace devsim {

namespace {

namespace http = boost::beast::http;

constexpr std::uint32_t kHeaderLimit = 8 * 1024;
constexpr std::uint64_t kRequestBodyLimit = 64 * 1024;
constexpr std::size_t kFillerChunk = 64 * 1024;

std::unique_ptr<HttpResponder> makeResponder(const SimulatorOptions& options)
{
    if (options.protocol == SimulatorProtocol::Knc)
        return std::make_unique<KncReceiverResponder>();
    // Every protocol other than Knc ends up here.
    return std::make_unique<KxcReceiverResponder>(options.productName, options.receiverZones,
                                                  options.albumArtBytes);
}

std::string logLine(const http::request<http::string_body>& request)
{
    std::string line = std::string(request.method_string()) + " " + std::string(request.target());
    if (!request.body().empty())
        line += " Host=" + std::string(request[http::field::host]) + " " + request.body();
    return line;
}

} // namespace

HttpSimulator::HttpSimulator(Options options)
    : HttpSimulator(std::move(options), nullptr)
{
}

HttpSimulator::HttpSimulator(Options options, std::unique_ptr<HttpResponder> responder)
    : ThreadedSimulator(std::move(options))
    , responder_(std::move(responder))
{
}

HttpSimulator::~HttpSimulator()
{
    // Stops while responder_ and the serve() override still exist; in the base destructor both
    // would already be gone.
    stop();
}

void HttpSimulator::prepare()
{
    if (!responder_)
        responder_ = makeResponder(options());
}

// Serves requests until the client closes, a request breaks the grammar,
// a fault ends the connection or the simulator stops.
void HttpSimulator::serve(int fd)
{
    // Holds bytes received but not yet parsed. It outlives the parser, which handles a single
    // message, so the start of a following request that arrived in the same read is not lost.
    std::string pending;
    std::array<char, 16 * 1024> chunk;
    for (;;) {
        http::request_parser<http::string_body> parser;
        parser.header_limit(kHeaderLimit);
        parser.body_limit(kRequestBodyLimit);
        parser.eager(true);
        while (!parser.is_done()) {
            if (!pending.empty()) {
                boost::beast::error_code error;
                const std::size_t used = parser.put(boost::asio::buffer(pending), error);
                pending.erase(0, used);
                // need_more only says that the bytes so far end mid-element. Any other error, such
                // as a header or body above its limit, closes the connection without an answer.
                if (error && error != http::error::need_more)
                    return;
                // Parse on while bytes are being consumed and some remain; read from the socket
                // only when the parser is stuck or has used everything up.
                if (parser.is_done() || (used > 0 && !pending.empty()))
                    continue;
            }
            if (!server().waitReadable(fd))
                return;
            const ssize_t got = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (got <= 0)
                return;
            pending.append(chunk.data(), static_cast<std::size_t>(got));
        }
        const http::request<http::string_body>& request = parser.get();
        // Logged before the answer is made, so requests show up even when the fault withholds the
        // answer.
        server().log().recordLine(logLine(request));
        const HttpResponder::Answer answer =
            responder_->answer(std::string(request.method_string()), std::string(request.target()), request.body());
        if (!respond(fd, answer))
            return;
    }
}

// Writes the answer as the fault mode shapes it; false when the connection
// is to close.
bool HttpSimulator::respond(int fd, const HttpResponder::Answer& answer)
{
    // True keeps the connection open, so later requests are still read and logged.
    if (options().fault == FaultMode::Silence)
        return true;
    if (options().fault == FaultMode::Slow && !server().pause(options().slowDelay))
        return false;
    if (!answer.raw.empty())
        return server().sendAll(fd, answer.raw);
    // For a body of 100 bytes, wrong-length announces 164 and sends 100, leaving the client
    // waiting for the other 64.
    std::uint64_t announced = answer.body.size();
    if (options().fault == FaultMode::Oversized)
        announced = kOversizedLength;
    else if (options().fault == FaultMode::WrongLength)
        announced += kMissingBodyBytes;
    http::response_header<> header;
    header.version(11);
    header.result(answer.status);
    header.set(http::field::content_type, answer.contentType);
    header.set(http::field::content_length, std::to_string(announced));
    std::ostringstream text;
    text << header;
    const std::string head = text.str();
    switch (options().fault) {
    case FaultMode::Oversized: {
        const std::string filler(kFillerChunk, 'x');
        if (!server().sendAll(fd, head))
            return false;
        // The filler is not counted against the announced length; it streams until a send fails.
        while (server().sendAll(fd, filler)) {
        }
        return false;
    }
    case FaultMode::CloseMidBody:
        // The header still announces the full length: of a 101-byte body, 50 bytes go out before
        // the close.
        server().sendAll(fd, head + answer.body.substr(0, answer.body.size() / 2));
        return false;
    default:
        return server().sendAll(fd, head + answer.body);
    }
}

} // namespace devsim
