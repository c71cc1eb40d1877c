/*
 * Runs the life of a transport: it owns the socket and, once created, the thread manager, and
 * forwards thread control to it. Without a manager the forwarding calls do nothing. Ending goes
 * through fixed steps: request the stop, shut the socket down, join the threads, close the socket.
 */
#include "Controller/Communications/Transport/Communication.h"

#include "Controller/Communications/Transport/ThreadManager.h"
#include "Platform/Trace.h"

namespace TRLN_Communications {

Communication::Communication(ICommunicationDelegate* delegate)
    : delegate_(delegate)
{
}

Communication::~Communication()
{
    // The subclasses have terminated already; this only covers a transport
    // whose threads were never started.
    shutdownConnection();
    // The join has to come before the members go: socket_ is declared after threadManager_ and is
    // therefore destroyed first.
    terminateThread();
    releaseConnection();
}

void Communication::initializeHook()
{
}

void Communication::terminate()
{
    Trace::enterFunction("terminate");
    shutdownAndJoin();
    releaseConnection();
    Trace::leaveFunction("terminate");
}

void Communication::shutdownAndJoin()
{
    // The stop request goes first, so a thread whose receive fails through the shutdown can
    // already see that the end was asked for. The shutdown precedes the join, which would
    // otherwise wait for a blocked receive.
    stopThreads();
    shutdownConnection();
    terminateThread();
}

void Communication::suspendThread()
{
    if (threadManager_)
        threadManager_->suspendThread();
}

void Communication::resumeThread()
{
    if (threadManager_)
        threadManager_->resumeThread();
}

bool Communication::runThread()
{
    // Having no manager counts as success, since there is no thread that could fail to start.
    return !threadManager_ || threadManager_->run();
}

void Communication::releaseConnection()
{
    socket_.close();
}

void Communication::terminateThread()
{
    if (threadManager_)
        threadManager_->terminate();
}

void Communication::stopThreads()
{
    // Nothing in the class clears this flag, so it stays set for the rest of the transport's life.
    stopRequested_ = true;
    if (threadManager_)
        threadManager_->stopThreads();
}

void Communication::shutdownConnection()
{
    socket_.shutdown();
}

bool Communication::hasSocket() const
{
    return socket_.isValid();
}

int Communication::socketHandle() const
{
    return socket_.handle();
}

ICommunicationDelegate* Communication::delegate() const
{
    return delegate_;
}

ThreadManager* Communication::threadManager() const
{
    return threadManager_.get();
}

void Communication::createThreadManager(std::int32_t sendPeriodMs, std::int32_t receivePeriodMs,
                                        bool sendStartsSuspended)
{
    // On a second call the new periods and the suspended setting are ignored.
    if (threadManager_)
        return;
    threadManager_ = std::make_unique<ThreadManager>(this);
    threadManager_->setParameters(sendPeriodMs, receivePeriodMs, sendStartsSuspended);
}

void Communication::wakeSendThread()
{
    if (threadManager_)
        threadManager_->wakeSendThread();
}

Platform::Socket& Communication::socket()
{
    return socket_;
}

const Platform::Socket& Communication::socket() const
{
    return socket_;
}

} // namespace TRLN_Communications
