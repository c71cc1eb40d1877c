#pragma once

#include "tools/devsim/SimulatorOptions.h"
#include "tools/devsim/TcpConnectionServer.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace devsim {

// The common part of the simulators that serve each connection on a
// thread of its own (the HTTP receivers, the video switcher): options,
// start and stop, and what they saw. A subclass serves one connection in
// serve() and calls stop() in its own destructor, so that no connection
// thread calls into it while it is being destroyed.
class ThreadedSimulator {
public:
    using Options = SimulatorOptions;

    ThreadedSimulator(const ThreadedSimulator&) = delete;
    ThreadedSimulator& operator=(const ThreadedSimulator&) = delete;
    virtual ~ThreadedSimulator();

    // Binds the address and starts serving; false with lastError() when the
    // address is not a loopback one or cannot be bound, or when it runs.
    bool start();
    // Closes every connection and joins every thread. Safe to repeat.
    void stop();
    // Ends the connections open now, as the device does when it is switched
    // off; connections made afterwards are served.
    void dropConnections();

    bool running() const;
    const std::string& lastError() const;
    const Options& options() const;
    std::uint16_t port() const;

    // Every request logged so far, in arrival order.
    std::vector<std::string> receivedLines() const;
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const;
    // True as soon as the requests logged so far pass `wanted`.
    bool waitForLines(const std::function<bool(const std::vector<std::string>&)>& wanted,
                      std::chrono::milliseconds timeout) const;
    std::size_t clientCount() const;
    // How many connections were accepted so far.
    std::size_t acceptedCount() const;

protected:
    explicit ThreadedSimulator(Options options);

    // Called by start() before the first connection is accepted.
    virtual void prepare() {}
    // Serves one connection until it is to end; the server closes it then.
    virtual void serve(int fd) = 0;

    TcpConnectionServer& server();

private:
    Options options_;
    std::string lastError_;
    TcpConnectionServer server_;
};

} // namespace devsim
