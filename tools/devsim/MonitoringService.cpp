/*
 * Answers one HTTP request per connection with the status page, a 404 or a WebSocket handshake.
 * Bytes from the descriptor collect in a buffer that feeds Beast's request parser; after a
 * handshake the same descriptor and the unread rest of that buffer go to the frame loop. That loop
 * cuts off one frame at a time, joins fragments into a message and answers those that ask for the
 * overall status. The severity is the atomic state shared by the setter, the page and the socket
 * answers, and is read anew for each answer.
 */
#include "tools/devsim/MonitoringService.h"

#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/websocket/detail/hybi13.hpp>
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <sys/socket.h>

#include <array>
#include <sstream>
#include <type_traits>

namespace devsim {

namespace {

namespace http = boost::beast::http;
namespace hybi13 = boost::beast::websocket::detail;

// The handshake's accept value is made by Beast's own function, which is not
// a documented interface of Boost: this check stops the compilation should a
// release change how it is called here.
static_assert(std::is_same_v<decltype(&hybi13::make_sec_ws_accept),
                             void (*)(hybi13::sec_ws_accept_type&, boost::beast::string_view)>);

// The outer key of both the request and the answer. It is also used as part of a property tree
// path, where a dot separates levels, so it must not contain one.
const char* const kEnvelope = "zu-zevovo-rezuvaz";

enum Opcode : unsigned { Continuation = 0x0, Text = 0x1, Binary = 0x2, Close = 0x8, Ping = 0x9, Pong = 0xA };

// One frame from the client, which masks every frame.
struct Frame {
    // False when continuation frames with the rest of the message are to follow.
    bool final = true;
    unsigned opcode = 0;
    std::string payload;
};

// NeedMore leaves the buffer as it was, so the caller can append bytes and try again; Broken is
// final for the connection.
enum class FrameState { Complete, NeedMore, Broken };

// Takes one frame from the front of `bytes` when it is complete.
FrameState takeFrame(std::string& bytes, Frame& frame)
{
    if (bytes.size() < 2)
        return FrameState::NeedMore;
    // Plain char may be signed; without the cast a byte such as 0x81 would be sign-extended and
    // spoil the length arithmetic.
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    frame.final = (byte(0) & 0x80) != 0;
    frame.opcode = byte(0) & 0x0F;
    if ((byte(1) & 0x80) == 0)
        return FrameState::Broken; // unmasked client frame
    // Seven bits hold lengths up to 125; 126 and 127 say that the real length follows in 2 or 8
    // bytes, highest byte first. The bytes FE 01 00 thus give 126, then 0x0100 = 256.
    std::uint64_t length = byte(1) & 0x7F;
    std::size_t at = 2;
    if (length == 126 || length == 127) {
        const std::size_t extra = length == 126 ? 2 : 8;
        if (bytes.size() < at + extra)
            return FrameState::NeedMore;
        length = 0;
        for (std::size_t i = 0; i < extra; ++i)
            length = (length << 8) | byte(at + i);
        at += extra;
    }
    // Checked before the sum below, so that a huge 64-bit length can't overflow it, and before
    // waiting for a payload that would be refused anyway.
    if (length > MonitoringService::kMessageLimit)
        return FrameState::Broken;
    if (bytes.size() < at + 4 + length)
        return FrameState::NeedMore;
    const std::size_t maskAt = at;
    at += 4;
    frame.payload.assign(bytes, at, static_cast<std::size_t>(length));
    // The four mask bytes repeat over the payload: byte 5 is combined with mask byte 1.
    for (std::size_t i = 0; i < frame.payload.size(); ++i)
        frame.payload[i] = static_cast<char>(frame.payload[i] ^ bytes[maskAt + i % 4]);
    // Removes just this frame; later frames that came in the same read stay for the next call.
    bytes.erase(0, at + static_cast<std::size_t>(length));
    return FrameState::Complete;
}

// A final, unmasked server frame.
std::string frameOf(unsigned opcode, const std::string& payload)
{
    // 0x80 is the final bit, so a text frame starts with 0x81. The mask bit of the length byte
    // stays clear, as it must for a server.
    std::string frame(1, static_cast<char>(0x80 | opcode));
    const std::size_t size = payload.size();
    // The shortest length form that fits is required: 125 takes one byte, while 200 becomes 126,
    // 0x00, 0xC8.
    if (size < 126) {
        frame += static_cast<char>(size);
    } else if (size <= 0xFFFF) {
        frame += static_cast<char>(126);
        frame += static_cast<char>((size >> 8) & 0xFF);
        frame += static_cast<char>(size & 0xFF);
    } else {
        frame += static_cast<char>(127);
        for (int shift = 56; shift >= 0; shift -= 8)
            frame += static_cast<char>((static_cast<std::uint64_t>(size) >> shift) & 0xFF);
    }
    return frame + payload;
}

// The connection is closed after this answer because serve() reads a single request.
std::string httpAnswer(const std::string& status, const std::string& type, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size())
         + "\r\nConnection: close\r\n\r\n" + body;
}

const char* severityWord(int severity)
{
    static const std::array<const char*, 4> words = {"OK", "Warning", "Error", "Fault"};
    return severity >= 0 && severity < 4 ? words[static_cast<std::size_t>(severity)] : "Unknown";
}

} // namespace

// The argument has been moved into the base by the time status_ is set, so the value comes from
// the base's copy through this->options().
MonitoringService::MonitoringService(Options options)
    : ThreadedSimulator(std::move(options))
    , status_(this->options().monitoringStatus)
{
}

// Stops here rather than leaving it to the base: when a base destructor runs, status_ is gone and
// a call to serve() no longer reaches this class.
MonitoringService::~MonitoringService()
{
    stop();
}

// Nothing is pushed to open sockets; the new severity shows in the next answer or page.
void MonitoringService::setStatus(int severity)
{
    status_ = severity;
}

int MonitoringService::status() const
{
    return status_;
}

std::string MonitoringService::webUrl() const
{
    return "http://" + options().address + ":" + std::to_string(port()) + "/app/index.html";
}

// The severity goes out as a JSON string, not a number: 2 gives "data":"2".
std::string MonitoringService::statusAnswer(int severity)
{
    return std::string("{\"") + kEnvelope + "\":{\"from\":\"web-server\",\"response\":{\"type\":\"get\","
           "\"command\":\"system-overall-status\",\"data\":\"" + std::to_string(severity) + "\"}}}";
}

bool MonitoringService::isStatusRequest(const std::string& message)
{
    // Both malformed JSON and an absent envelope throw a type derived from ptree_error, so either
    // simply means "not a status request". An absent command or type reads as empty and fails the
    // comparison.
    try {
        std::istringstream in(message);
        boost::property_tree::ptree tree;
        boost::property_tree::read_json(in, tree);
        const boost::property_tree::ptree& request = tree.get_child(std::string(kEnvelope) + ".request");
        return request.get<std::string>("command", "") == "system-overall-status"
            && request.get<std::string>("type", "") == "get";
    } catch (const boost::property_tree::ptree_error&) {
        return false;
    }
}

std::string MonitoringService::page() const
{
    const int severity = status_;
    return std::string("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>System Monitor</title>"
                       "<style>body{font-family:sans-serif;background:#24252a;color:#d5d5d5;margin:40px}"
                       "h1{font-weight:normal}.status{font-size:48px}</style></head><body>"
                       "<h1>System Monitor</h1><p>Overall status</p><p class=\"status\">")
         + severityWord(severity) + "</p><p>Simulated by devsim on " + options().address + "</p></body></html>";
}

// One HTTP request: the page, a 404, or the socket's handshake.
void MonitoringService::serve(int fd)
{
    std::string pending;
    std::array<char, 4096> chunk;
    http::request_parser<http::string_body> parser;
    // A head or body over its limit makes put() fail, which ends the connection without an answer.
    parser.header_limit(static_cast<std::uint32_t>(kMessageLimit));
    parser.body_limit(kMessageLimit);
    // Lets one put() go on from the head into the body instead of stopping after the head.
    parser.eager(true);
    while (!parser.is_done()) {
        if (!pending.empty()) {
            boost::beast::error_code error;
            const std::size_t used = parser.put(boost::asio::buffer(pending), error);
            // The parser may take just a part of the bytes; the rest must stay at the front to be
            // offered again. What is left once the request is complete belongs to the socket.
            pending.erase(0, used);
            // need_more is no failure: the parser waits for the rest of an incomplete element.
            if (error && error != http::error::need_more)
                return;
            // After progress the remaining bytes are tried again at once. Without progress more
            // data is needed, or the loop would spin on the same bytes.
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
    const std::string target(request.target());
    // Logged before the target is judged, so a 404 and a refused handshake leave a line too.
    server().log().recordLine("GET " + target);
    const auto upgrade = request.find(http::field::upgrade);
    const auto key = request.find(http::field::sec_websocket_key);
    if (upgrade != request.end() && boost::beast::iequals(upgrade->value(), "websocket")) {
        // The key is 16 bytes in base64, which makes 24 characters.
        if (key == request.end() || key->value().size() != 24) {
            server().sendAll(fd, httpAnswer("400 Bad Request", "text/plain", "bad handshake"));
            return;
        }
        hybi13::sec_ws_accept_type accept;
        hybi13::make_sec_ws_accept(accept, key->value());
        const std::string handshake = "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n"
                                      "Connection: Upgrade\r\nSec-WebSocket-Accept: "
                                    + std::string(accept.data(), accept.size()) + "\r\n\r\n";
        // A client may send frames right behind its request; those already read are in pending and
        // would be lost if it were not handed over.
        if (server().sendAll(fd, handshake))
            serveSocket(fd, std::move(pending));
        return;
    }
    if (target == "/app/index.html" || target == "/")
        server().sendAll(fd, httpAnswer("200 OK", "text/html; charset=utf-8", page()));
    else
        server().sendAll(fd, httpAnswer("404 Not Found", "text/plain", "not here"));
}

void MonitoringService::serveSocket(int fd, std::string pending)
{
    std::array<char, 4096> chunk;
    // Gathers the fragments of one message across loop rounds until a final frame completes it.
    std::string message;
    for (;;) {
        Frame frame;
        const FrameState state = takeFrame(pending, frame);
        if (state == FrameState::Broken)
            return;
        if (state == FrameState::NeedMore) {
            // The extra 16 bytes leave room for a frame header of at most 14: 2 fixed, 8 of length
            // and 4 of mask.
            if (pending.size() > kMessageLimit + 16 || !server().waitReadable(fd))
                return;
            const ssize_t got = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (got <= 0)
                return;
            pending.append(chunk.data(), static_cast<std::size_t>(got));
            continue;
        }
        switch (frame.opcode) {
        case Close:
            // The first two payload bytes are the close code, sent back as the confirmation; an
            // empty payload gives an empty close frame.
            server().sendAll(fd, frameOf(Close, frame.payload.substr(0, 2)));
            return;
        // A ping may come between the fragments of a message, so it is answered without touching
        // the text gathered so far.
        case Ping:
            if (!server().sendAll(fd, frameOf(Pong, frame.payload)))
                return;
            continue;
        case Text:
        case Continuation:
            message += frame.payload;
            // takeFrame() limits a single frame; this limits the sum of the fragments.
            if (message.size() > kMessageLimit)
                return;
            break;
        default:
            continue;
        }
        if (!frame.final)
            continue;
        // Any other message gets no answer and the socket stays open.
        if (isStatusRequest(message)) {
            server().log().recordLine("status request");
            if (!server().sendAll(fd, frameOf(Text, statusAnswer(status_))))
                return;
        }
        message.clear();
    }
}

} // namespace devsim
