#pragma once

#include "Controller/Communications/Transport/ICommunicationDelegate.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <boost/thread/thread.hpp>

namespace TRLN_Communications {

class FTHTTPClientCommunication;
class IFTHTTPClientDelegate;

// Uploads one file to a file-send peer over HTTP/1.1:
//
//   POST <path>?filename=<encoded name> HTTP/1.1
//   Host, Content-Length, Connection: close, User-Agent,
//   Expect: 100-Continue
//
// The body follows only after the peer answered 100 Continue, in pieces of
// at most 1000 bytes with the progress reported on every change of the
// percentage; any other status ends the upload. The request is written with
// Boost.Beast, the answers framed by it.
//
// Every step is bounded: the connect (1 s), each send (1 s without
// progress), and the peer's answers (the response time-out after the
// request head and after the body). An upload reports at most one outcome:
// a status, or socketError for a failed connection, a peer that closed or
// went silent, or an upload stopped while its body was being sent.
class FTHTTPClient : public ICommunicationDelegate
{
public:
    static constexpr std::chrono::milliseconds kDefaultResponseTimeout{10000};

    explicit FTHTTPClient(IFTHTTPClientDelegate* delegate);
    // Stops the upload: a body being sent ends (reported as socketError),
    // and both threads are joined.
    ~FTHTTPClient() override;
    FTHTTPClient(const FTHTTPClient&) = delete;
    FTHTTPClient& operator=(const FTHTTPClient&) = delete;

    // How long the peer may stay silent when an answer is due; set before
    // connect.
    void setResponseTimeout(std::chrono::milliseconds timeout);

    // Connects to the peer (address in host byte order) within 1000 ms and
    // starts the receive thread; false when no connection was made or its
    // threads could not be started.
    bool connect(std::uint32_t address, std::uint16_t port);
    // Keeps the texts and a copy of the bytes and starts the upload thread,
    // which sends the request head. False when there are no bytes (the peer
    // would wait for a body that never comes and no outcome would follow),
    // when the request cannot be formed (a path or header value that is not
    // plain text), the copy cannot be made or no upload thread could be
    // started.
    bool sendFile(const std::string& host, const std::string& path, const std::string& fileName,
                  const std::string& userAgent, const unsigned char* data, std::size_t length);
    // No further answers are read on this connection (done on its own once a
    // final status arrived).
    void suspendReceiving();

    void dataReceived(const char* data, std::size_t length) override;
    void dataReceived(const char* data, std::size_t length, const std::string& sender) override;
    void failedToReceive() override;

    // The request head of an upload; none when the path or a header value
    // could break the request (blank or control characters in the path,
    // control characters in a value).
    static std::optional<std::string> requestHead(const std::string& host, const std::string& path,
                                                  const std::string& fileName, const std::string& userAgent,
                                                  std::size_t length);

private:
    void uploadThread();
    void sendBody();
    void reportStatus(std::int32_t code, const std::string& reason);
    void reportProgress(std::int32_t percent);
    void reportSocketError();
    bool claimOutcome();

    boost::thread uploadThread_;
    std::mutex mutex_;
    std::string head_;
    std::vector<unsigned char> data_;
    std::atomic<bool> aborting_{false};
    std::atomic<bool> outcomeReported_{false};
    std::chrono::milliseconds responseTimeout_ = kDefaultResponseTimeout;
    std::unique_ptr<FTHTTPClientCommunication> communication_;
    IFTHTTPClientDelegate* delegate_;
};

} // namespace TRLN_Communications
