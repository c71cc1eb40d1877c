#pragma once

#include "tools/devsim/ActivityLog.h"
#include "tools/devsim/ListenSocket.h"
#include "tools/devsim/Mailbox.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

namespace devsim {

// Accepts TCP connections on a loopback address and serves each on a
// thread of its own, for the simulators whose devices answer one request
// at a time. The serving function returns when the connection is to end;
// the server then closes it. The helpers below wake up when the server
// stops, so no client can hold up stop().
class TcpConnectionServer {
public:
    using Serve = std::function<void(int fd)>;

    struct Settings {
        std::string address;
        std::uint16_t port = 0;   // 0 picks a free port
        bool listen = true;       // false: hold the port, refuse connections
        bool closeOnAccept = false;
    };

    explicit TcpConnectionServer(Serve serve);
    TcpConnectionServer(const TcpConnectionServer&) = delete;
    TcpConnectionServer& operator=(const TcpConnectionServer&) = delete;
    ~TcpConnectionServer();

    // Binds and starts accepting; false with `error` when the address is not
    // a loopback one or cannot be bound, or when it runs already.
    bool start(const Settings& settings, std::string& error);
    // Closes every connection and joins every thread. Safe to repeat.
    void stop();
    // Ends the connections open now, as a device switched off ends them;
    // the server goes on accepting new ones.
    void dropConnections();

    bool running() const;
    std::uint16_t port() const;
    std::size_t acceptedCount() const;
    // Received lines and the count of open connections.
    ActivityLog& log();
    const ActivityLog& log() const;

    // Waits until the connection has data or was closed; false when the
    // server stops.
    bool waitReadable(int fd);
    // Sleeps, but wakes when the server stops; false then.
    bool pause(std::chrono::milliseconds delay);
    // Sends everything unless the client goes away or the server stops.
    bool sendAll(int fd, const std::string& bytes);

private:
    struct Connection {
        int fd = -1;
        std::thread thread;
        bool finished = false;
    };

    void runAcceptThread();
    void serve(Connection& connection);
    void reapFinished();
    void updateClientCount();

    Serve serve_;
    bool closeOnAccept_ = false;
    std::uint16_t port_ = 0;
    ListenSocket listener_;
    Mailbox mailbox_;
    ActivityLog log_;
    std::thread acceptThread_;
    mutable std::mutex connectionsLock_;
    std::list<Connection> connections_;
    std::size_t accepted_ = 0;
};

} // namespace devsim
