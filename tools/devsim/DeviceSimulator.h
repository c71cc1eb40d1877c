#pragma once

#include "tools/devsim/ActivityLog.h"
#include "tools/devsim/DiscoveryResponder.h"
#include "tools/devsim/ListenSocket.h"
#include "tools/devsim/Mailbox.h"
#include "tools/devsim/SimulatorOptions.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace devsim {

class ConnectionHub;

// A simulated networked audio device on a loopback address. It speaks the
// device's text protocol to any number of connections from its own
// network thread, and can misbehave on purpose (see FaultMode). When the
// options ask for it, it also answers discovery (SDP, KSDP) from a second
// thread.
//
// start() and stop() belong to the owning thread; the inspection calls
// and notify() may be used from any thread.
class DeviceSimulator {
public:
    using Options = SimulatorOptions;

    explicit DeviceSimulator(Options options = Options());
    DeviceSimulator(const DeviceSimulator&) = delete;
    DeviceSimulator& operator=(const DeviceSimulator&) = delete;
    ~DeviceSimulator();

    // Binds the address and starts serving. False, with lastError(), when
    // the address is not a loopback one, a port cannot be bound (the
    // discovery ports are shared with other simulators) or the simulator
    // already runs.
    bool start();

    // Closes every connection and the server socket and joins the network
    // thread. Safe to call more than once.
    void stop();

    bool running() const;
    const std::string& lastError() const;
    const Options& options() const;

    // The bound port (the one chosen when the options asked for port 0).
    std::uint16_t port() const;

    // Sends `line` (a "NOTIFY ..." line, line end optional) to every
    // open connection; the device also takes over the state it announces.
    void notify(const std::string& line);

    // Every line received so far, without its line end, in arrival order.
    std::vector<std::string> receivedLines() const;
    bool waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const;
    bool waitForExactLine(const std::string& line, std::chrono::milliseconds timeout) const;

    // How many discovery requests were answered so far.
    std::size_t discoveryAnswerCount() const;

    std::size_t clientCount() const;
    bool waitForClientCount(std::size_t count, std::chrono::milliseconds timeout) const;
    // Waits until at least `count` connections were accepted since start.
    bool waitForAcceptedCount(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    void runNetworkThread();

    Options options_;
    std::string lastError_;
    std::uint16_t port_ = 0;
    ListenSocket listener_;
    Mailbox mailbox_;
    ActivityLog log_;
    std::unique_ptr<ConnectionHub> hub_;
    DiscoveryResponder discovery_;
    std::thread thread_;
};

} // namespace devsim
