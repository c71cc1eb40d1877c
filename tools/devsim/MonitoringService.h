#pragma once

#include "tools/devsim/ThreadedSimulator.h"

#include <atomic>
#include <string>

namespace devsim {

// The monitoring service of an installation, on a loopback address: one
// port serves both its status feed (a WebSocket that answers each overall
// status request with the current fault severity) and its web page
// ("/app/index.html", which shows that status). The severity starts at the
// options' monitoringStatus and may be changed while it runs.
//
// Logged lines: "GET <target>" for every HTTP request, "status request" for
// every status request on a socket.
class MonitoringService : public ThreadedSimulator {
public:
    // Larger socket messages and request heads end the connection.
    static constexpr std::size_t kMessageLimit = 64 * 1024;

    explicit MonitoringService(Options options);
    ~MonitoringService() override;

    // 0 normal, 1 warning, 2 error, 3 fault; other values are answered as
    // given (the client shows them as unknown).
    void setStatus(int severity);
    int status() const;

    // The page's address, "http://<address>:<port>/app/index.html".
    std::string webUrl() const;

    // The status answer for a severity, as the service sends it.
    static std::string statusAnswer(int severity);
    // True for a status request of the monitoring protocol.
    static bool isStatusRequest(const std::string& message);

private:
    void serve(int fd) override;
    // Serves the socket after the handshake until it closes.
    void serveSocket(int fd, std::string pending);
    std::string page() const;

    std::atomic<int> status_;
};

} // namespace devsim
