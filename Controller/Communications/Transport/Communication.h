#pragma once

#include "Controller/Communications/Transport/IThreadManagerDelegate.h"
#include "Platform/Socket.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace TRLN_Communications {

class ICommunicationDelegate;
class ThreadManager;

// Base of the transports: one socket, the two threads of a ThreadManager that
// run the subclass's sendThread and receiveThread cycles, and the delegate
// that receives what arrives.
//
// Every class that implements sendThread or receiveThread calls terminate in
// its own destructor, so that no thread can call into a half-destroyed
// object. The transport has no lock of its own: its owner serialises the
// sends and the lifecycle calls; the receive thread alone reads the socket.
class Communication : public IThreadManagerDelegate
{
public:
    explicit Communication(ICommunicationDelegate* delegate);
    ~Communication() override;

    Communication(const Communication&) = delete;
    Communication& operator=(const Communication&) = delete;

    bool sendThread() override = 0;
    bool receiveThread() override = 0;

    // Extra set-up of subclasses after their initialize; nothing here.
    virtual void initializeHook();
    // Stops both threads and closes the socket: tells the threads to stop,
    // shuts the socket down (which makes a receive in progress fail at
    // once), joins the threads and closes the socket. Must not be called on
    // one of the transport's own threads. Harmless when repeated.
    virtual void terminate();
    // Opens the socket (and connects, for a stream transport). Returns the
    // descriptor, or -1 when it failed, in which case no socket is left.
    virtual int buildConnection() = 0;
    virtual void suspendThread();
    virtual void resumeThread();

    // Starts the threads (when there is a thread manager). False when one
    // could not be started; the owner then terminates the transport.
    bool runThread();
    // Closes the socket. Only while no thread of this transport can use it:
    // before runThread or after terminateThread.
    void releaseConnection();
    void terminateThread();
    // Tells both threads to end after their current cycle; never blocks, so
    // the transport's own threads may call it.
    void stopThreads();
    // Whether stopThreads was called: long reads on the threads check it.
    bool stopRequested() const { return stopRequested_.load(); }
    // Shuts the socket down in both directions without closing it: a receive
    // in progress fails at once and later sends fail. Safe from any thread.
    void shutdownConnection();
    // Tells the threads to stop, shuts the socket down and joins the threads;
    // the socket stays open until releaseConnection. Not on the transport's
    // own threads.
    void shutdownAndJoin();

    bool hasSocket() const;
    // The descriptor, or -1 when there is no socket.
    int socketHandle() const;
    // Whether the connection failed because the peer sent nothing within
    // the time it had to answer (rather than closing the connection, a
    // socket error or a malformed message). Safe from any thread.
    bool endedBySilence() const { return endedBySilence_.load(); }

protected:
    ICommunicationDelegate* delegate() const;
    ThreadManager* threadManager() const;
    // Creates the thread manager with these parameters unless there is one
    // already (a second initialize keeps the first manager).
    void createThreadManager(std::int32_t sendPeriodMs, std::int32_t receivePeriodMs, bool sendStartsSuspended);
    // Work for the send thread has come (ThreadManager::wakeSendThread).
    void wakeSendThread();
    Platform::Socket& socket();
    const Platform::Socket& socket() const;
    // Notes that the peer let its time to answer pass; before the failure
    // is reported.
    void noteSilence() { endedBySilence_ = true; }

private:
    ICommunicationDelegate* delegate_;
    std::unique_ptr<ThreadManager> threadManager_;
    Platform::Socket socket_;
    std::atomic<bool> stopRequested_{false};
    std::atomic<bool> endedBySilence_{false};
};

} // namespace TRLN_Communications
