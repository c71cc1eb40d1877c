/*
 * Manages the simulator's lifetime: start() opens the server socket, the mailbox and discovery,
 * then runs a ConnectionHub on its own thread, and stop() takes it all down again. Other threads
 * do not call the hub directly: lines to send go in through the mailbox, and received lines and
 * connection counts are read from the ActivityLog they share with it. A joinable thread_ is what
 * marks the simulator as running.
 */
#include "tools/devsim/DeviceSimulator.h"

#include "tools/devsim/ConnectionHub.h"

#include <exception>
#include <iostream>
#include <utility>

namespace devsim {

namespace {

DiscoveryResponder::Settings discoverySettings(const SimulatorOptions& options)
{
    return DiscoveryResponder::Settings{options.address, options.productName, options.sdp,
                                        options.sdpUnitId, options.ksdp, options.ksdpUnitText};
}

} // namespace

// discovery_ is set up from options_, not from the moved-from parameter; this relies on options_
// being declared first.
DeviceSimulator::DeviceSimulator(Options options)
    : options_(std::move(options))
    , discovery_(discoverySettings(options_))
{
}

DeviceSimulator::~DeviceSimulator()
{
    stop();
}

bool DeviceSimulator::start()
{
    if (running()) {
        lastError_ = "the simulator already runs";
        return false;
    }
    // In Refuse mode the socket is opened without listening, and the hub later gets -1 as its
    // descriptor.
    const bool listen = options_.fault != FaultMode::Refuse;
    if (!listener_.open(options_.address, options_.port, listen, lastError_))
        return false;
    // From here on each failure closes what was opened before it, so a failed start leaves nothing
    // open and can be repeated.
    if (!mailbox_.open()) {
        lastError_ = "cannot create the wake-up pipe";
        listener_.close();
        return false;
    }
    if (!discovery_.start(lastError_)) {
        mailbox_.close();
        listener_.close();
        return false;
    }
    port_ = listener_.port();
    const int listenFd = listener_.listening() ? listener_.fd() : -1;
    // The hub must exist before the thread starts, because runNetworkThread() dereferences it at
    // once.
    hub_ = std::make_unique<ConnectionHub>(options_, listenFd, mailbox_, log_);
    thread_ = std::thread(&DeviceSimulator::runNetworkThread, this);
    lastError_.clear();
    return true;
}

void DeviceSimulator::stop()
{
    if (!running())
        return;
    // The hub's thread uses the mailbox and the server socket, so it must be joined before the hub
    // is destroyed and those are closed.
    mailbox_.requestStop();
    thread_.join();
    hub_.reset();
    discovery_.stop();
    listener_.close();
    mailbox_.close();
    log_.setClientCount(0);
}

// Stays true after the network loop has ended by itself, until stop() joins the thread.
bool DeviceSimulator::running() const
{
    return thread_.joinable();
}

const std::string& DeviceSimulator::lastError() const
{
    return lastError_;
}

const DeviceSimulator::Options& DeviceSimulator::options() const
{
    return options_;
}

std::uint16_t DeviceSimulator::port() const
{
    return port_;
}

// Strips trailing line ends only: "NOTIFY set addr 0 0 5\r\n" is posted without its last two
// characters.
void DeviceSimulator::notify(const std::string& line)
{
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    mailbox_.post(text);
}

std::vector<std::string> DeviceSimulator::receivedLines() const
{
    return log_.lines();
}

bool DeviceSimulator::waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const
{
    return log_.waitForLine(prefix, timeout);
}

bool DeviceSimulator::waitForExactLine(const std::string& line, std::chrono::milliseconds timeout) const
{
    return log_.waitForExactLine(line, timeout);
}

std::size_t DeviceSimulator::discoveryAnswerCount() const
{
    return discovery_.answerCount();
}

std::size_t DeviceSimulator::clientCount() const
{
    return log_.clientCount();
}

bool DeviceSimulator::waitForClientCount(std::size_t count, std::chrono::milliseconds timeout) const
{
    return log_.waitForClientCount(count, timeout);
}

bool DeviceSimulator::waitForAcceptedCount(std::size_t count, std::chrono::milliseconds timeout) const
{
    return log_.waitForAcceptedCount(count, timeout);
}

// Nothing may escape the thread; a failed loop leaves the sockets to stop().
void DeviceSimulator::runNetworkThread()
{
    // An exception leaving a thread function would end the whole process through std::terminate.
    try {
        hub_->run();
    } catch (const std::exception& error) {
        std::cerr << "devsim: network thread stopped: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "devsim: network thread stopped\n";
    }
}

} // namespace devsim
