/*
 * Ties the simulator options to a TcpConnectionServer, whose connection threads call back into the
 * subclass's serve(). start() lets the subclass prepare, turns the fault mode into listening
 * settings and starts the server. The server keeps the running state and the log, while the
 * options and the last start error live here.
 */
#include "tools/devsim/ThreadedSimulator.h"

#include <utility>

namespace devsim {

ThreadedSimulator::ThreadedSimulator(Options options)
    : options_(std::move(options))
    , server_([this](int fd) { serve(fd); })
{
}

ThreadedSimulator::~ThreadedSimulator()
{
    stop();
}

bool ThreadedSimulator::start()
{
    // Connection threads may be using what prepare() set up, so it is skipped on a second start;
    // the server then reports the error.
    if (!running())
        prepare();
    // Refuse holds the port without listening, and CloseOnAccept ends connections before serve();
    // other fault modes are left to the subclass.
    const TcpConnectionServer::Settings settings{options_.address, options_.port,
                                                 options_.fault != FaultMode::Refuse,
                                                 options_.fault == FaultMode::CloseOnAccept};
    return server_.start(settings, lastError_);
}

void ThreadedSimulator::stop()
{
    server_.stop();
}

void ThreadedSimulator::dropConnections()
{
    server_.dropConnections();
}

bool ThreadedSimulator::running() const
{
    return server_.running();
}

const std::string& ThreadedSimulator::lastError() const
{
    return lastError_;
}

const ThreadedSimulator::Options& ThreadedSimulator::options() const
{
    return options_;
}

std::uint16_t ThreadedSimulator::port() const
{
    return server_.port();
}

std::vector<std::string> ThreadedSimulator::receivedLines() const
{
    return server_.log().lines();
}

bool ThreadedSimulator::waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const
{
    return server_.log().waitForLine(prefix, timeout);
}

bool ThreadedSimulator::waitForLines(const std::function<bool(const std::vector<std::string>&)>& wanted,
                                     std::chrono::milliseconds timeout) const
{
    return server_.log().waitForLines(wanted, timeout);
}

std::size_t ThreadedSimulator::clientCount() const
{
    return server_.log().clientCount();
}

std::size_t ThreadedSimulator::acceptedCount() const
{
    return server_.acceptedCount();
}

TcpConnectionServer& ThreadedSimulator::server()
{
    return server_;
}

} // namespace devsim
