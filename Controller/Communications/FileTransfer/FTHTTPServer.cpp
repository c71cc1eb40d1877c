/*
 * Takes a posted file from its request head to the finished file in the receive folder.
 * handleRequest reads and checks the head, answers 100 and moves the socket to a body thread,
 * where receiveBody stores the file, sends the final status, closes the socket and releases the
 * client. settingsMutex_ guards the name, path, folder and limits; what network code needs of them
 * is copied out first, so the lock is not held during a wait for the client. bodySocketMutex_
 * guards the handle through which the destructor wakes the body thread.
 */
#include "Controller/Communications/FileTransfer/FTHTTPServer.h"

#include "Controller/Communications/FileTransfer/IFTHTTPServerDelegate.h"
#include "Controller/Communications/Http/HTTPServerParser.h"
#include "Model/SafeFileWriter.h"
#include "Platform/ThreadLauncher.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include <sys/socket.h>

namespace TRLN_Communications {

namespace {

namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;
using Platform::Socket;

constexpr int kContinue = 100;
constexpr int kOk = 200;
constexpr int kBadRequest = 400;
constexpr int kForbidden = 403;
constexpr int kNotFound = 404;
constexpr int kInternalError = 500;
constexpr int kServiceUnavailable = 503;

const char* reasonOf(int code)
{
    switch (code) {
    case kContinue: return "Continue";
    case kOk: return "OK";
    case kBadRequest: return "Bad Request";
    case kForbidden: return "Forbidden";
    case kNotFound: return "Not Found";
    case kServiceUnavailable: return "Service Unavailable";
    default: return "Internal Server Error";
    }
}

// A path segment nobody can guess: 64 bits from the system's entropy source.
std::string randomPathNumber()
{
    std::random_device entropy;
    // Each draw gives 32 bits, and the first becomes the upper half. It is widened before the
    // shift, because shifting a 32-bit value by 32 is undefined.
    const std::uint64_t value = (std::uint64_t(entropy()) << 32) | entropy();
    return std::to_string(value);
}

// Keeps a CR or LF in the name from ending the Server line and starting another header: "A\r\nB"
// becomes "AB". The unsigned cast lets UTF-8 bytes through, which would be negative as signed char
// and so fall below 0x20.
std::string withoutControlCharacters(const std::string& text)
{
    std::string plain;
    std::copy_if(text.begin(), text.end(), std::back_inserter(plain), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F;
    });
    return plain;
}

} // namespace

FTHTTPServer::FTHTTPServer(IFTHTTPServerDelegate* delegate, std::string pathPrefix)
    : delegate_(delegate), pathPrefix_(std::move(pathPrefix))
{
}

FTHTTPServer::~FTHTTPServer()
{
    stop();
    // Set before the handle is looked up, to match receiveBody, which publishes its handle before
    // it tests this flag. Either the handle is found here and shut down, or the body thread sees
    // the flag and skips the body.
    stopping_ = true;
    {
        // Wakes a body thread that waits for the client.
        std::lock_guard<std::mutex> lock(bodySocketMutex_);
        if (bodySocket_ >= 0)
            ::shutdown(bodySocket_, SHUT_RDWR);
    }
    joinBodyThread();
}

void FTHTTPServer::setServerName(const std::string& name)
{
    std::lock_guard<std::mutex> lock(settingsMutex_);
    serverName_ = withoutControlCharacters(name);
    // From here on a client that still uses an earlier path is answered 400, since checkRequest
    // compares with the current one. With the prefix "up" and the number 42 the path is "/up42/".
    urlPath_ = "/" + pathPrefix_ + randomPathNumber() + "/";
}

std::string FTHTTPServer::getPath() const
{
    std::lock_guard<std::mutex> lock(settingsMutex_);
    return urlPath_;
}

void FTHTTPServer::setReceiveFolder(const std::filesystem::path& folder)
{
    {
        std::lock_guard<std::mutex> lock(settingsMutex_);
        folder_ = folder;
    }
    // The folder is stored first, so that a client accepted from now on finds it in place. An
    // empty folder turns accepting off again.
    setAcceptingClients(!folder.empty());
}

void FTHTTPServer::setLimits(std::int64_t bodyLimit, std::chrono::milliseconds headerTimeout,
                             std::chrono::milliseconds bodyTimeout)
{
    // An upload whose body is already being received keeps its old body time-out, because
    // storeBody copies the value at its start.
    std::lock_guard<std::mutex> lock(settingsMutex_);
    bodyLimit_ = bodyLimit;
    headerTimeout_ = headerTimeout;
    bodyTimeout_ = bodyTimeout;
}

std::string FTHTTPServer::responseText(int code, const std::string& serverName)
{
    // An unknown code gets the reason text of 500 from reasonOf, and that match turns the code
    // itself into 500: 404 stays 404, while 418 goes out as 500.
    const int sent = std::string(reasonOf(code)) == reasonOf(kInternalError) ? kInternalError : code;
    http::response<http::empty_body> response;
    response.version(11);
    response.result(static_cast<unsigned>(sent));
    response.reason(reasonOf(sent));
    // 100 is an interim answer: the same connection still has to carry the body and the final
    // status, so it must not announce a close.
    if (sent != kContinue)
        response.set(http::field::connection, "close");
    response.set(http::field::server, serverName);
    std::ostringstream text;
    text << response.base();
    return text.str();
}

bool FTHTTPServer::isPlainFileName(const std::string& name)
{
    // The safe replace writes the file under a longer temporary name first;
    // that whole name must fit, or the body would be read only to fail.
    return !name.empty() && name.size() + safeReplaceTempNameExtra <= kMaxFileNameLength && name.front() != '.'
           && std::none_of(name.begin(), name.end(), [](char c) {
                  const auto byte = static_cast<unsigned char>(c);
                  return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
              });
}

void FTHTTPServer::handleRequest()
{
    Socket& client = clientSocket();
    std::string header;
    if (!receiveRequestHeader(client, header)) {
        sendResponse(client, kBadRequest);
        closeClient();
        return;
    }
    Upload upload;
    std::string userAgent;
    std::string host;
    const int verdict = checkRequest(header, upload, userAgent, host);
    if (verdict != kContinue) {
        sendResponse(client, verdict);
        closeClient();
        return;
    }
    if (delegate_)
        delegate_->requestReceived(upload.fileName, userAgent, host, clientAddress().addressText());
    sendResponse(client, kContinue);
    // The previous body thread releases its client before it has quite ended, so it may still be
    // running here. It must be joined before bodyThread_ takes a new thread.
    joinBodyThread();
    // Held by a shared pointer so that the socket is still at hand for the 503 below when no
    // thread starts. Once a thread has started, the socket belongs to it and must not be touched
    // here.
    auto taken = std::make_shared<Socket>(takeClient());
    bodyThread_ = Platform::ThreadLauncher::start([this, taken, upload] { receiveBody(std::move(*taken), upload); });
    if (bodyThread_.joinable())
        return;
    // No thread to take the body: the upload is refused as one the server
    // cannot serve now, and nothing is stored.
    sendResponse(*taken, kServiceUnavailable);
    taken->shutdown();
    taken->close();
    releaseClient();
    if (delegate_)
        delegate_->connectionClosed();
}

void FTHTTPServer::clientDisconnected()
{
    if (delegate_)
        delegate_->connectionClosed();
}

void FTHTTPServer::refuseClient(Socket& socket)
{
    sendResponse(socket, kServiceUnavailable);
}

void FTHTTPServer::rejectBusyClient(Socket& socket)
{
    sendResponse(socket, kNotFound);
}

bool FTHTTPServer::receiveRequestHeader(Socket& socket, std::string& header) const
{
    std::chrono::milliseconds timeout;
    {
        std::lock_guard<std::mutex> lock(settingsMutex_);
        timeout = headerTimeout_;
    }
    const auto deadline = Clock::now() + timeout;
    header.clear();
    // One byte at a time, so that no byte of the body is taken.
    while (header.size() < kMaxRequestHeader - 1) {
        // The deadline covers the whole head, so a client that sends single bytes slowly gains no
        // extra time: with 4800 of 5000 ms used, the next wait is at most 200 ms.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0 || socket.waitReadable(left) != Socket::WaitResult::Ready)
            return false;
        char byte = 0;
        if (socket.receive(&byte, 1, MSG_DONTWAIT) != 1)
            return false;
        header += byte;
        if (header.size() >= 4 && header.compare(header.size() - 4, 4, "\r\n\r\n") == 0)
            return true;
    }
    return false;
}

int FTHTTPServer::checkRequest(const std::string& header, Upload& upload, std::string& userAgent,
                               std::string& host) const
{
    HTTPServerParser parser;
    // getPath locks settingsMutex_ itself, so these checks must come before the lock below;
    // std::mutex cannot be locked twice by one thread.
    if (!parser.parse(header.c_str()) || parser.getPath() != getPath() || !isPlainFileName(parser.getFileName())
        || parser.getContentLength() <= 0)
        return kBadRequest;
    std::lock_guard<std::mutex> lock(settingsMutex_);
    // A body of exactly the limit is accepted; one byte more is answered 403.
    if (parser.getContentLength() > bodyLimit_)
        return kForbidden;
    upload.fileName = parser.getFileName();
    upload.length = parser.getContentLength();
    userAgent = parser.getUserAgent();
    host = parser.getHost();
    return kContinue;
}

void FTHTTPServer::sendResponse(Socket& socket, int code) const
{
    std::string name;
    {
        std::lock_guard<std::mutex> lock(settingsMutex_);
        name = serverName_;
    }
    const std::string text = responseText(code, name);
    socket.sendAll(text.data(), text.size(), std::chrono::milliseconds(1000), std::chrono::milliseconds(1000));
}

// On the body thread: the file into the folder, then the final answer.
void FTHTTPServer::receiveBody(Socket socket, Upload upload)
{
    if (delegate_)
        delegate_->receiveStarted(static_cast<std::int32_t>(upload.length));
    {
        std::lock_guard<std::mutex> lock(bodySocketMutex_);
        bodySocket_ = socket.handle();
    }
    const bool stored = !stopping_ && storeBody(socket, upload);
    sendResponse(socket, stored ? kOk : kInternalError);
    {
        std::lock_guard<std::mutex> lock(bodySocketMutex_);
        // Cleared under the lock and before the close, so that the destructor cannot shut down a
        // handle number the system has since given to another connection.
        bodySocket_ = -1;
        socket.shutdown();
        socket.close();
    }
    releaseClient();
    if (delegate_)
        delegate_->connectionClosed();
}

bool FTHTTPServer::storeBody(Socket& socket, const Upload& upload)
{
    std::filesystem::path folder;
    std::chrono::milliseconds stallLimit;
    {
        std::lock_guard<std::mutex> lock(settingsMutex_);
        folder = folder_;
        stallLimit = bodyTimeout_;
    }
    const auto writer = [&](const std::filesystem::path&, std::ofstream& stream) {
        std::array<char, 64 * 1024> buffer{};
        std::int64_t received = 0;
        while (received < upload.length) {
            // The limit applies to each wait and not to the whole body, so a slow upload may take
            // far longer as long as bytes keep coming.
            if (socket.waitReadable(stallLimit) != Socket::WaitResult::Ready)
                return false;
            // Asks for no more than the announced length, so later bytes are left unread. A body
            // of 150000 bytes with full reads is taken as 65536, 65536 and 18928.
            const auto wanted = static_cast<std::size_t>(
                std::min<std::int64_t>(upload.length - received, static_cast<std::int64_t>(buffer.size())));
            const ssize_t got = socket.receive(buffer.data(), wanted, MSG_DONTWAIT);
            if (got <= 0)
                return false;
            stream.write(buffer.data(), got);
            received += got;
            if (delegate_)
                delegate_->receiveProgress(static_cast<std::int32_t>(received), static_cast<std::int32_t>(upload.length));
        }
        stream.close();
        return true;
    };
    // The name must have passed isPlainFileName: joining an absolute path would replace the
    // folder, and ".." would lead out of it.
    return writeFileViaTemp(folder / upload.fileName, std::ios::binary | std::ios::trunc | std::ios::out, {},
                            writer);
}

void FTHTTPServer::joinBodyThread()
{
    // There is nothing to join before the first upload or after an earlier join.
    if (bodyThread_.joinable())
        bodyThread_.join();
}

} // namespace TRLN_Communications
