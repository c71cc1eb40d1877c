#pragma once

#include "tools/devsim/ActivityLog.h"
#include "tools/devsim/ClientConnection.h"
#include "tools/devsim/DeviceResponder.h"
#include "tools/devsim/Mailbox.h"
#include "tools/devsim/SimulatorOptions.h"
#include "tools/devsim/UdpEndpoint.h"

#include <poll.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace devsim {

// The simulator's network thread: one poll() loop over the mailbox, the
// server socket and every connection. Owns the connections and the
// device state; everything here runs on that one thread.
class ConnectionHub {
public:
    using Clock = std::chrono::steady_clock;

    // `listenFd` may be -1: then no connection is ever accepted.
    ConnectionHub(const SimulatorOptions& options, int listenFd, Mailbox& mailbox, ActivityLog& log);

    // Runs until the mailbox carries the stop request.
    void run();

private:
    std::vector<pollfd> pollSet() const;
    int pollTimeoutMs() const;
    void serviceEvents(const std::vector<pollfd>& fds);
    void serviceClient(ClientConnection& client, short events);
    void acceptClients();
    void admit(int fd);
    void deliverPosted();

    void handleLine(ClientConnection& client, const std::string& line);
    bool applyFault(ClientConnection& client, const std::string& line);
    void answer(ClientConnection& client, const std::string& line);
    void distribute(ClientConnection& client, const DeviceResponder::Response& response);
    void sendLine(ClientConnection& client, const std::string& line);
    void sendToAll(const std::string& line, const ClientConnection* except);

    void runDueWork(Clock::time_point now);
    void streamMeters(ClientConnection& client, Clock::time_point now);
    void streamKmdpMeters(ClientConnection& client, Clock::time_point now);
    bool kmdpDestination(const ClientConnection& client, sockaddr_in& to) const;
    void flushAll();
    void dropClosed();

    std::string garbageLine();
    static std::string overlongLine();

    SimulatorOptions options_;
    int listenFd_;
    Mailbox& mailbox_;
    ActivityLog& log_;
    DeviceResponder responder_;
    std::vector<std::unique_ptr<ClientConnection>> clients_;
    std::mt19937 random_;
    UdpEndpoint kmdpOut_; // opened on first use, from the device's address
};

} // namespace devsim
