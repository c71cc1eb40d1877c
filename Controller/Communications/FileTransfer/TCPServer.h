#pragma once

#include "Platform/Socket.h"
#include "Platform/SocketAddress.h"

#include <atomic>
#include <cstdint>
#include <mutex>

#include <boost/thread/thread.hpp>

namespace TRLN_Communications {

// A TCP server for one client at a time. Its accept thread waits (at most
// one second per round; stop wakes it at once) for a new connection and,
// while a client is connected and not handed to a worker, for that client
// closing. A new connection becomes the client when the server accepts
// clients and has none; it is answered by rejectBusyClient while another is
// served, and by refuseClient while the server does not accept clients; the
// answered connection is closed.
//
// Subclasses stop the server in their own destructors.
class TCPServer
{
public:
    TCPServer() = default;
    virtual ~TCPServer();
    TCPServer(const TCPServer&) = delete;
    TCPServer& operator=(const TCPServer&) = delete;

    // Extra set-up of subclasses before the server starts; nothing here.
    virtual void initializeHook();
    // Binds a free port of the listen address (any address unless set),
    // listens with a backlog of 5 and starts the accept thread. The listening
    // socket's descriptor, or -1 when it could not be opened or no accept
    // thread could be started (nothing is then left open).
    virtual int start();
    // The bound port, -1 when there is none.
    int getPort() const;
    // Ends the accept thread and closes every socket. Safe to repeat.
    void stop();

    // Host byte order; before start.
    void setListenAddress(std::uint32_t address);
    void setAcceptingClients(bool accepting);
    bool isAcceptingClients() const;

protected:
    // A new client is connected (clientSocket()); on the accept thread.
    virtual void handleRequest() = 0;
    // The client closed its connection; on the accept thread.
    virtual void clientDisconnected() = 0;
    // Answers a connection the server does not accept now.
    virtual void refuseClient(Platform::Socket& socket) = 0;
    // Answers a connection that comes while a client is served.
    virtual void rejectBusyClient(Platform::Socket& socket) = 0;

    // The accept thread's client; only on the accept thread.
    Platform::Socket& clientSocket() { return client_; }
    const Platform::SocketAddress& clientAddress() const { return clientAddress_; }
    // Hands the client over to another thread of the subclass: the server
    // counts as busy until releaseClient. Only on the accept thread.
    Platform::Socket takeClient();
    // The handed-over client is done; any thread.
    void releaseClient();
    // Closes the accept thread's client without notifying anybody.
    void closeClient();

private:
    void acceptLoop();
    void acceptOne();
    void watchClient();

    Platform::Socket listener_;
    Platform::Socket client_;
    Platform::SocketAddress clientAddress_;
    std::uint32_t listenAddress_ = 0;
    // An eventfd that stop writes to, waking the accept thread.
    int wake_ = -1;
    std::atomic<bool> running_{false};
    std::atomic<bool> acceptingClients_{false};
    std::atomic<bool> clientHandedOver_{false};
    boost::thread acceptThread_;
    std::mutex mutex_;
};

} // namespace TRLN_Communications
