#pragma once

#include "tools/devsim/HttpResponder.h"
#include "tools/devsim/SimulatorOptions.h"
#include "tools/devsim/TcpConnectionServer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace devsim {

// A simulated AV receiver that speaks HTTP on a loopback address: the KXC
// dialect (JSON answers) or the KNC dialect (XML posts), chosen by the
// options' protocol. Each connection is served on a thread of its own and
// may carry any number of requests. The fault modes slow, silence, close,
// refuse, oversized, wrong-length and close-mid-body shape the answers.
//
// Every request is logged as one line: "GET <target>", or for a request
// with a body "POST <target> Host=<host> <body>".
class HttpSimulator {
public:
    using Options = SimulatorOptions;

    // The body length the oversized fault announces.
    static constexpr std::uint64_t kOversizedLength = 1ull << 30;
    // How many body bytes more than it sends the wrong-length fault announces.
    static constexpr std::size_t kMissingBodyBytes = 64;

    explicit HttpSimulator(Options options);
    // With a responder of the caller's own in place of the protocol's.
    HttpSimulator(Options options, std::unique_ptr<HttpResponder> responder);
    HttpSimulator(const HttpSimulator&) = delete;
    HttpSimulator& operator=(const HttpSimulator&) = delete;
    ~HttpSimulator();

    // Binds the address and starts serving; false with lastError() when the
    // address is not a loopback one or cannot be bound, or when it runs.
    bool start();
    // Closes every connection and joins every thread. Safe to repeat.
    void stop();

    bool running() const;
    const std::string& lastError() const;
    const Options& options() const;
    std::uint16_t port() const;

    std::vector<std::string> receivedLines() const;
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const;
    std::size_t clientCount() const;
    // How many connections were accepted so far.
    std::size_t acceptedCount() const;

private:
    bool serveRequests(int fd);
    bool respond(int fd, const HttpResponder::Answer& answer);

    Options options_;
    std::string lastError_;
    std::unique_ptr<HttpResponder> responder_;
    TcpConnectionServer server_;
};

} // namespace devsim
