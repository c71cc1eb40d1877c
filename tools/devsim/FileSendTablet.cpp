/*
 * Plays the receiving end of a file transfer on two threads: one answers search datagrams with the
 * upload URL, the other accepts TCP connections and serves them one at a time. start() opens the
 * sockets and mailboxes before it creates the threads that poll them, and stop() joins the threads
 * before it closes anything. A connection goes from readHead() through the header checks to
 * answer() and readBody(), and ends in exactly one record(). The recorded uploads and the count of
 * request heads are shared with waiting callers under uploadsLock_.
 */
#include "tools/devsim/FileSendTablet.h"

#include "tools/devsim/FileSendAnswer.h"
#include "tools/devsim/LoopbackAddress.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/parser.hpp>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>

namespace devsim {

namespace {

namespace http = boost::beast::http;

constexpr std::size_t kHeadLimit = 8 * 1024;
constexpr std::uint64_t kBodyLimit = 64ull * 1024 * 1024;
// How long a client may stay silent before the tablet gives up on it.
constexpr std::chrono::milliseconds kClientPatience{10000};
const char* const kFileNameQuery = "?filename=";

const char* reasonOf(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 503: return "Service Unavailable";
    // Any other status keeps its number but goes out with the reason text of 500.
    default: return "Internal Server Error";
    }
}

// Gives -1 for anything but a hex digit. Letters are lower-cased through unsigned char because
// tolower() is undefined for negative values other than EOF.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "%" and two hex digits become their byte; anything else stays.
std::string percentDecoded(const std::string& text)
{
    std::string decoded;
    // In "a%20b" the sequence at index 1 gives 2 * 16 + 0 = 32, a space, and i moves past both
    // digits. A cut-off "%4" at the end fails the length test and is copied as it is.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

bool sendText(int fd, const std::string& text)
{
    std::size_t sent = 0;
    // send() may take only part of the text, so each round resumes at the first unsent byte.
    // MSG_NOSIGNAL turns a connection closed by the client into an error return instead of a
    // SIGPIPE, which by default ends the process.
    while (sent < text.size()) {
        const ssize_t count = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        sent += static_cast<std::size_t>(count);
    }
    return true;
}

} // namespace

FileSendTablet::FileSendTablet(Options options)
    : options_(std::move(options))
{
}

FileSendTablet::~FileSendTablet()
{
    // Destroying a std::thread that is still joinable terminates the program, so both must be
    // joined before the members go.
    stop();
}

bool FileSendTablet::start()
{
    in_addr own{};
    if (!LoopbackAddress::parse(options_.address, own, lastError_))
        return false;
    hostAddress_ = ntohl(own.s_addr);
    if (!openEndpoints())
        return false;
    if (!discoveryMailbox_.open() || !uploadMailbox_.open()) {
        lastError_ = "cannot create the wake-up pipes";
        stop();
        return false;
    }
    discoveryThread_ = std::thread(&FileSendTablet::runDiscovery, this);
    // A port that refuses connections has nothing to accept, so no upload thread runs; the search
    // is still answered with its URL.
    if (options_.fault != FaultMode::Refuse)
        uploadThread_ = std::thread(&FileSendTablet::runUploads, this);
    return true;
}

// The broadcast endpoint first, so that a free discovery port is chosen
// there and then taken on the own address too.
bool FileSendTablet::openEndpoints()
{
    if (!broadcast_.open("127.255.255.255", options_.discoveryPort, lastError_)
        || !direct_.open(options_.address, broadcast_.port(), lastError_))
        return false;
    return listener_.open(options_.address, options_.port, options_.fault != FaultMode::Refuse, lastError_);
}

void FileSendTablet::stop()
{
    // Both threads are told to stop before either is joined, so they wind down together. The
    // closes come after the joins because the threads poll these descriptors.
    discoveryMailbox_.requestStop();
    uploadMailbox_.requestStop();
    if (discoveryThread_.joinable())
        discoveryThread_.join();
    if (uploadThread_.joinable())
        uploadThread_.join();
    broadcast_.close();
    direct_.close();
    listener_.close();
    discoveryMailbox_.close();
    uploadMailbox_.close();
}

const std::string& FileSendTablet::lastError() const
{
    return lastError_;
}

const FileSendTablet::Options& FileSendTablet::options() const
{
    return options_;
}

std::uint16_t FileSendTablet::discoveryPort() const
{
    return broadcast_.port();
}

std::uint16_t FileSendTablet::port() const
{
    return listener_.port();
}

std::string FileSendTablet::uploadUrl() const
{
    return "http://" + options_.address + ":" + std::to_string(port()) + kUploadPath;
}

std::vector<FileSendTablet::Upload> FileSendTablet::uploads() const
{
    // Returns a copy, since the upload thread may append to the list as soon as the lock is
    // released.
    std::lock_guard<std::mutex> lock(uploadsLock_);
    return uploads_;
}

bool FileSendTablet::waitForUploads(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(uploadsLock_);
    // The condition is tested before the first wait, so uploads recorded before the call count
    // too. False means the timeout passed with fewer than count.
    return uploadsChanged_.wait_for(lock, timeout, [&] { return uploads_.size() >= count; });
}

bool FileSendTablet::waitForRequestHeads(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(uploadsLock_);
    return uploadsChanged_.wait_for(lock, timeout, [&] { return requestHeads_ >= count; });
}

std::size_t FileSendTablet::answerCount() const
{
    return answers_;
}

void FileSendTablet::runDiscovery()
{
    // Built once for all answers; the listener is already bound when this thread starts, so the
    // URL carries its actual port.
    const FileSendAnswer::Identity identity{hostAddress_, uploadUrl(), options_.serviceName, options_.hostName};
    while (!discoveryMailbox_.stopRequested()) {
        std::array<pollfd, 3> fds{{{discoveryMailbox_.readFd(), POLLIN, 0},
                                   {broadcast_.fd(), POLLIN, 0},
                                   {direct_.fd(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        for (UdpEndpoint* endpoint : {&broadcast_, &direct_}) {
            std::vector<std::uint8_t> request;
            sockaddr_in from{};
            // Both endpoints are emptied after a wake-up, whichever was ready. Replies leave
            // through direct_ so that the requester sees the tablet's own address as sender even
            // after a broadcast.
            while (endpoint->receive(request, from)) {
                if (!FileSendAnswer::isRequest(request))
                    continue;
                direct_.sendTo(FileSendAnswer::build(identity), from);
                ++answers_;
            }
        }
        if (fds[0].revents != 0)
            discoveryMailbox_.takeAll();
    }
}

void FileSendTablet::runUploads()
{
    while (!uploadMailbox_.stopRequested()) {
        // revents start at zero, so a poll interrupted by a signal falls through and goes round
        // again.
        std::array<pollfd, 2> fds{{{uploadMailbox_.readFd(), POLLIN, 0}, {listener_.fd(), POLLIN, 0}}};
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents != 0) {
            const int fd = ::accept4(listener_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                serve(fd);
                ::close(fd);
            }
        }
        if (fds[0].revents != 0)
            uploadMailbox_.takeAll();
    }
}

void FileSendTablet::serve(int fd)
{
    Upload upload;
    std::string head;
    if (!readHead(fd, head)) {
        // A connection that never delivered a whole head is recorded with empty fields, so
        // waitForUploads() counts it as well.
        record(upload);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(uploadsLock_);
        ++requestHeads_;
    }
    uploadsChanged_.notify_all();
    http::request_parser<http::empty_body> parser;
    // Parsing must end with the header: the client holds the body back until it sees the 100
    // answer, and skip() keeps the parser from expecting one despite Content-Length.
    parser.eager(false);
    parser.skip(true);
    boost::beast::error_code error;
    parser.put(boost::asio::buffer(head), error);
    if (!parser.is_header_done()) {
        answer(fd, 400);
        record(upload);
        return;
    }
    const auto& request = parser.get();
    // Filled in before the checks below, so that a refused request is recorded with its fields
    // too.
    upload.target = std::string(request.target());
    upload.host = std::string(request[http::field::host]);
    upload.userAgent = std::string(request[http::field::user_agent]);
    upload.expect = std::string(request[http::field::expect]);
    upload.contentLength = parser.content_length().value_or(0);
    const std::size_t query = upload.target.find(kFileNameQuery);
    // The name runs to the end of the target: "/upload/?filename=a%20b.txt" gives "a b.txt".
    if (query != std::string::npos)
        upload.fileName = percentDecoded(upload.target.substr(query + std::char_traits<char>::length(kFileNameQuery)));
    // The presence of Content-Length is tested on the parser because value_or(0) above makes a
    // missing field look like an announced empty body.
    if (request.method() != http::verb::post || query == std::string::npos || upload.expect != "100-Continue"
        || !parser.content_length() || upload.contentLength > kBodyLimit) {
        answer(fd, 400);
        record(upload);
        return;
    }
    if (options_.uploadStatus != 200) {
        answer(fd, options_.uploadStatus);
        record(upload);
        return;
    }
    if (!answer(fd, 100) || !readBody(fd, upload)) {
        record(upload);
        return;
    }
    // Stays false when the final answer could not be sent, even though the whole body arrived.
    upload.complete = answer(fd, 200);
    record(upload);
}

bool FileSendTablet::readHead(int fd, std::string& head)
{
    // Read one byte at a time so that nothing after the blank line is consumed; body bytes stay in
    // the socket for readBody(). A head that has not ended after kHeadLimit bytes fails.
    char byte = 0;
    while (head.size() < kHeadLimit) {
        if (!waitReadable(fd, kClientPatience) || ::recv(fd, &byte, 1, 0) != 1)
            return false;
        head += byte;
        if (head.size() >= 4 && head.compare(head.size() - 4, 4, "\r\n\r\n") == 0)
            return true;
    }
    return false;
}

bool FileSendTablet::readBody(int fd, Upload& upload)
{
    // With close-mid-body and 1000 announced bytes, closeAt is 500 and the read fails once 500
    // have come. Otherwise it lies above every length serve() accepts and never takes effect.
    const std::uint64_t closeAt = options_.fault == FaultMode::CloseMidBody ? upload.contentLength / 2 : kBodyLimit + 1;
    std::array<char, 16 * 1024> buffer{};
    while (upload.body.size() < upload.contentLength) {
        if (upload.body.size() >= closeAt)
            return false;
        if (!waitReadable(fd, kClientPatience))
            return false;
        // Capped so that a read stops exactly at closeAt or at the end of the body, never beyond
        // it.
        const std::size_t wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(buffer.size(), std::min(upload.contentLength, closeAt) - upload.body.size()));
        const ssize_t got = ::recv(fd, buffer.data(), wanted, 0);
        if (got <= 0)
            return false;
        upload.body.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return true;
}

// Sends the status line (and for a final status "Connection: close"), shaped
// by the fault: nothing at all for silence (the tablet then waits for the
// client to give up), a line that is no status line for garbage.
bool FileSendTablet::answer(int fd, int status)
{
    if (options_.fault == FaultMode::Slow && !pause(options_.slowDelay))
        return false;
    if (options_.fault == FaultMode::Silence) {
        // Input is read and dropped until the client closes, stays quiet for kClientPatience or
        // the tablet stops. Returning false makes serve() end the connection.
        std::array<char, 4096> sink{};
        while (waitReadable(fd, kClientPatience) && ::recv(fd, sink.data(), sink.size(), 0) > 0) {
        }
        return false;
    }
    if (options_.fault == FaultMode::Garbage) {
        sendText(fd, "no status line here\r\n\r\n");
        return false;
    }
    std::string text = "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) + "\r\n";
    // 100 is only an interim answer, and the connection has to stay open for the body.
    if (status != 100)
        text += "Connection: close\r\n";
    return sendText(fd, text + "Server: devsim\r\n\r\n");
}

bool FileSendTablet::pause(std::chrono::milliseconds delay)
{
    pollfd wake{uploadMailbox_.readFd(), POLLIN, 0};
    // Only a poll that times out with 0 means the full delay has passed; a wake-up through the
    // mailbox cuts it short and returns false.
    return ::poll(&wake, 1, static_cast<int>(delay.count())) == 0 && !uploadMailbox_.stopRequested();
}

bool FileSendTablet::waitReadable(int fd, std::chrono::milliseconds timeout)
{
    std::array<pollfd, 2> fds{{{fd, POLLIN, 0}, {uploadMailbox_.readFd(), POLLIN, 0}}};
    // A hang-up or socket error also sets revents and counts as readable; the recv() that follows
    // then reports it.
    return ::poll(fds.data(), fds.size(), static_cast<int>(timeout.count())) > 0 && fds[0].revents != 0
           && !uploadMailbox_.stopRequested();
}

void FileSendTablet::record(Upload upload)
{
    {
        std::lock_guard<std::mutex> lock(uploadsLock_);
        uploads_.push_back(std::move(upload));
    }
    uploadsChanged_.notify_all();
}

} // namespace devsim
