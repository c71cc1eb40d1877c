#pragma once

#include "tools/devsim/SimulatorOptions.h"
#include "tools/devsim/TcpConnectionServer.h"
#include "tools/devsim/VovResponder.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace devsim {

// A simulated video switcher speaking the VOV line protocol on a loopback
// address (TCP port 1100 unless the options say otherwise): request lines
// ended by CR LF, each answered by one line, on any number of connections,
// each served on a thread of its own. The fault modes silence, slow,
// garbage, overlong (the first answer is a line beyond every limit), close,
// close-after-line, refuse and close-mid-body (half an answer, then the
// connection closes) shape the answers.
//
// Every request is logged without its line end.
class VovSimulator {
public:
    using Options = SimulatorOptions;

    static constexpr std::uint16_t kDefaultPort = 1100;
    // The length of the overlong fault's line.
    static constexpr std::size_t kOverlongLineBytes = 8 * 1024;

    explicit VovSimulator(Options options);
    // With a responder of the caller's own in place of the switcher.
    VovSimulator(Options options, std::unique_ptr<VovResponder> responder);
    VovSimulator(const VovSimulator&) = delete;
    VovSimulator& operator=(const VovSimulator&) = delete;
    ~VovSimulator();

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

private:
    void serveLines(int fd);
    // Answers one line as the fault mode shapes it; false when the
    // connection is to close.
    bool respond(int fd, const std::string& line, std::size_t lineNumber);
    std::string garbageLine();

    Options options_;
    std::string lastError_;
    std::unique_ptr<VovResponder> responder_;
    std::mutex randomLock_;
    std::mt19937 random_;
    TcpConnectionServer server_;
};

} // namespace devsim
