#pragma once

#include "tools/devsim/HttpResponder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An HTTP device's side of the wire on its own random loopback address,
// written on the plain system calls so that it depends neither on the code
// under test nor on the device simulator's server: each connection, however
// many come, one after another or side by side, is served on a thread of its
// own, and every request on it (a GET with no body) is answered with what the
// responder gives, its raw bytes as they are when it has them. It keeps the
// target of every request in the order they came.
class LoopbackHttpPeer
{
public:
    explicit LoopbackHttpPeer(std::unique_ptr<devsim::HttpResponder> responder);
    // Ends every connection and waits for their threads.
    ~LoopbackHttpPeer();

    LoopbackHttpPeer(const LoopbackHttpPeer&) = delete;
    LoopbackHttpPeer& operator=(const LoopbackHttpPeer&) = delete;

    std::uint32_t hostAddress() const { return hostAddress_; }
    std::uint16_t port() const { return port_; }
    // "a.b.c.d".
    std::string addressText() const;

    std::vector<std::string> targets() const;

private:
    void acceptConnections();
    void serve(int connection);
    // The head of the next request, through its empty line; empty when the
    // connection ended or the peer stops.
    std::string nextHead(int connection, std::string& pending) const;
    bool sendAll(int connection, const std::string& bytes) const;

    const std::unique_ptr<devsim::HttpResponder> responder_;
    int listener_ = -1;
    int stopRead_ = -1; // readable once the peer stops
    int stopWrite_ = -1;
    std::uint32_t hostAddress_ = 0;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    std::vector<int> connections_;
    std::vector<std::thread> servers_;
    std::vector<std::string> targets_;
    std::thread acceptor_;
};
