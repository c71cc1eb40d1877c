/*
 * Uploads a block of memory as an HTTP POST in two stages: the head goes out first, and the body
 * follows only when the peer answers 100. After connect has started the receive side, sendFile
 * copies the data and starts a thread that sends the head. Answers arrive in dataReceived on the
 * receive thread, which sends the body or reports the final status. Both threads reach the head
 * and the data under mutex_, and outcomeReported_ lets only one final outcome through to the
 * delegate.
 */
#include "Controller/Communications/FileTransfer/FTHTTPClient.h"

#include "Controller/Communications/FileTransfer/FTHTTPClientCommunication.h"
#include "Controller/Communications/FileTransfer/IFTHTTPClientDelegate.h"
#include "Controller/Communications/Http/HTTPClientParser.h"
#include "Controller/Communications/Http/HTTPRequestWriter.h"
#include "Controller/Communications/Http/UrlCodec.h"
#include "Platform/ThreadLauncher.h"

#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/write.hpp>

#include <algorithm>
#include <new>
#include <sstream>

namespace TRLN_Communications {

namespace {

namespace http = boost::beast::http;
using Clock = std::chrono::steady_clock;

constexpr std::int32_t kContinue = 100;
// Also reported when the peer's answer cannot be parsed, so this code need not have come from the
// peer.
constexpr std::int32_t kBadRequest = 400;

// A header value that cannot end its line early or start another one.
bool isPlainValue(const std::string& value)
{
    return std::none_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
}

} // namespace

FTHTTPClient::FTHTTPClient(IFTHTTPClientDelegate* delegate)
    : communication_(std::make_unique<FTHTTPClientCommunication>(this))
    , delegate_(delegate)
{
}

FTHTTPClient::~FTHTTPClient()
{
    // Set first so that a running upload gives up early. The upload thread uses communication_, so
    // it is joined before the connection is terminated.
    aborting_ = true;
    if (uploadThread_.joinable())
        uploadThread_.join();
    communication_->terminate();
}

void FTHTTPClient::setResponseTimeout(std::chrono::milliseconds timeout)
{
    responseTimeout_ = timeout;
}

bool FTHTTPClient::connect(std::uint32_t address, std::uint16_t port)
{
    communication_->initialize(address, port);
    if (communication_->buildConnection() < 0)
        return false;
    // The receive side has to run before a file is sent, as it is what picks up the answers.
    if (communication_->runThread())
        return true;
    communication_->terminate();
    return false;
}

bool FTHTTPClient::sendFile(const std::string& host, const std::string& path, const std::string& fileName,
                            const std::string& userAgent, const unsigned char* data, std::size_t length)
{
    // An empty upload is refused because an empty data_ means "nothing to send" to both sending
    // steps.
    if (length == 0 || data == nullptr)
        return false;
    // The previous thread must have ended before its thread object is assigned over below.
    if (uploadThread_.joinable())
        uploadThread_.join();
    std::optional<std::string> head = requestHead(host, path, fileName, userAgent, length);
    if (!head)
        return false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        try {
            // The copy lets the caller release its buffer once this call returns, while the upload
            // goes on in the background.
            data_.assign(data, data + length);
        } catch (const std::bad_alloc&) {
            data_.clear();
            return false;
        }
        head_ = std::move(*head);
    }
    uploadThread_ = Platform::ThreadLauncher::start([this] { uploadThread(); });
    if (uploadThread_.joinable())
        return true;
    // Without a thread no head goes out, so the copied data is dropped.
    std::lock_guard<std::mutex> lock(mutex_);
    data_.clear();
    return false;
}

void FTHTTPClient::suspendReceiving()
{
    // The deadline goes first, so that no time-out is reported after the exchange has ended.
    communication_->clearResponseDeadline();
    communication_->suspendThread();
}

std::optional<std::string> FTHTTPClient::requestHead(const std::string& host, const std::string& path,
                                                     const std::string& fileName, const std::string& userAgent,
                                                     std::size_t length)
{
    // "/upload" and "song" give "/upload?filename=song".
    const std::string target = path + "?filename=" + UrlCodec::urlEncode(fileName);
    // A line break in the host or user agent would start a new header line, so control characters
    // are refused.
    if (path.empty() || !HTTPRequestWriter::isSafeTarget(target) || !isPlainValue(host) || !isPlainValue(userAgent))
        return std::nullopt;
    http::request<http::empty_body> request(http::verb::post, target, 11);
    request.set(http::field::host, host);
    // Set by hand, because the message type has an empty body and the real one is sent separately.
    request.set(http::field::content_length, std::to_string(length));
    request.set(http::field::connection, "close");
    request.set(http::field::user_agent, userAgent);
    // Asks the peer to approve the request before the body is sent; dataReceived waits for that
    // answer.
    request.set(http::field::expect, "100-Continue");
    std::ostringstream text;
    text << request.base();
    return text.str();
}

void FTHTTPClient::uploadThread()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (data_.empty() || aborting_)
        return;
    // Armed before sending, since the answer can arrive on the receive thread before the send
    // returns; arming afterwards could revive a deadline already cleared.
    communication_->armResponseDeadline(responseTimeout_);
    if (communication_->sendMessage(head_.data(), head_.size()) != head_.size())
        reportSocketError();
}

void FTHTTPClient::dataReceived(const char* data, std::size_t length)
{
    HTTPClientParser parser;
    // The string copy adds the terminating null the parser needs, which the received bytes need
    // not have.
    if (!parser.parse(std::string(data, length).c_str())) {
        reportStatus(kBadRequest, "Bad Request");
        return;
    }
    // Any status but 100 is final, whether it refuses the request before the body or follows the
    // whole upload.
    if (parser.getStatusCode() == kContinue)
        sendBody();
    else
        reportStatus(parser.getStatusCode(), parser.getReasonPhrase());
}

void FTHTTPClient::dataReceived(const char*, std::size_t, const std::string&)
{
}

void FTHTTPClient::failedToReceive()
{
    if (!aborting_)
        reportSocketError();
}

// On the receive thread: the whole body, piece by piece, with the progress.
// A peer that takes nothing for the response time-out ends the upload.
void FTHTTPClient::sendBody()
{
    // Held while progress is reported, so a delegate must not call sendFile from that callback.
    std::lock_guard<std::mutex> lock(mutex_);
    if (data_.empty())
        return;
    const std::uint64_t total = data_.size();
    std::uint64_t sent = 0;
    std::int32_t lastPercent = -1;
    // Limits the time without progress, not the whole transfer: every accepted piece renews it.
    auto stallDeadline = Clock::now() + responseTimeout_;
    while (sent < total) {
        if (aborting_) {
            reportSocketError();
            return;
        }
        bool timedOut = false;
        const std::size_t count = communication_->sendMessage(reinterpret_cast<const char*>(data_.data() + sent),
                                                              static_cast<std::size_t>(total - sent), 1, timedOut);
        if (count == 0) {
            // No bytes without a time-out is a failed send and ends the upload at once. With a
            // time-out the loop tries again until the stall deadline, checking aborting_ each
            // round.
            if (!timedOut || Clock::now() >= stallDeadline) {
                reportSocketError();
                return;
            }
            continue;
        }
        sent += count;
        stallDeadline = Clock::now() + responseTimeout_;
        // 1,500,000 of 4,000,000 bytes give 37; 100 appears only once everything is sent. Starting
        // lastPercent at -1 lets 0 be reported too.
        const auto percent = static_cast<std::int32_t>(sent * 100 / total);
        if (percent != lastPercent) {
            lastPercent = percent;
            reportProgress(percent);
        }
    }
    // The wait for the final status starts here with a fresh deadline.
    communication_->armResponseDeadline(responseTimeout_);
}

// A final status ends the exchange: no further answer is read.
void FTHTTPClient::reportStatus(std::int32_t code, const std::string& reason)
{
    suspendReceiving();
    if (claimOutcome() && delegate_)
        delegate_->statusReceived(code, reason);
}

void FTHTTPClient::reportProgress(std::int32_t percent)
{
    // Progress claims nothing, but stops once an outcome has been reported.
    if (!outcomeReported_ && delegate_)
        delegate_->progressChanged(percent);
}

void FTHTTPClient::reportSocketError()
{
    communication_->clearResponseDeadline();
    if (claimOutcome() && delegate_)
        delegate_->socketError();
}

// The atomic exchange gives true to the first caller only, so when the upload and receive threads
// both fail, the delegate hears of it once.
bool FTHTTPClient::claimOutcome()
{
    return !outcomeReported_.exchange(true);
}

} // namespace TRLN_Communications
