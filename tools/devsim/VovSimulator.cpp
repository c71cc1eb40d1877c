#include "tools/devsim/VovSimulator.h"

#include "tools/devsim/LineSplitter.h"
#include "tools/devsim/VovSwitcherResponder.h"

#include <sys/socket.h>

#include <array>

namespace devsim {

namespace {

constexpr std::size_t kMaxRequestBytes = 4 * 1024;
constexpr int kGarbageBytes = 24;

} // namespace

VovSimulator::VovSimulator(Options options)
    : VovSimulator(std::move(options), nullptr)
{
}

VovSimulator::VovSimulator(Options options, std::unique_ptr<VovResponder> responder)
    : options_(std::move(options))
    , responder_(std::move(responder))
    , random_(std::random_device{}())
    , server_([this](int fd) { serveLines(fd); })
{
}

VovSimulator::~VovSimulator()
{
    stop();
}

bool VovSimulator::start()
{
    if (!responder_)
        responder_ = std::make_unique<VovSwitcherResponder>(options_.productName);
    const TcpConnectionServer::Settings settings{options_.address, options_.port,
                                                 options_.fault != FaultMode::Refuse,
                                                 options_.fault == FaultMode::CloseOnAccept};
    return server_.start(settings, lastError_);
}

void VovSimulator::stop()
{
    server_.stop();
}

bool VovSimulator::running() const
{
    return server_.running();
}

const std::string& VovSimulator::lastError() const
{
    return lastError_;
}

const VovSimulator::Options& VovSimulator::options() const
{
    return options_;
}

std::uint16_t VovSimulator::port() const
{
    return server_.port();
}

std::vector<std::string> VovSimulator::receivedLines() const
{
    return server_.log().lines();
}

bool VovSimulator::waitForLine(const std::string& prefix, std::chrono::milliseconds timeout) const
{
    return server_.log().waitForLine(prefix, timeout);
}

std::size_t VovSimulator::clientCount() const
{
    return server_.log().clientCount();
}

// Answers the lines of one connection until the client closes, a fault
// ends it or the simulator stops.
void VovSimulator::serveLines(int fd)
{
    LineSplitter splitter(kMaxRequestBytes);
    std::array<char, 4096> chunk;
    std::size_t count = 0;
    for (;;) {
        if (!server_.waitReadable(fd))
            return;
        const ssize_t got = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (got <= 0)
            return;
        std::vector<std::string> lines;
        splitter.feed(chunk.data(), static_cast<std::size_t>(got), lines);
        for (const std::string& line : lines) {
            server_.log().recordLine(line);
            if (!respond(fd, line, ++count))
                return;
        }
    }
}

bool VovSimulator::respond(int fd, const std::string& line, std::size_t lineNumber)
{
    switch (options_.fault) {
    case FaultMode::Silence:
        return true;
    case FaultMode::CloseAfterFirstLine:
        return false;
    case FaultMode::Slow:
        if (!server_.pause(options_.slowDelay))
            return false;
        break;
    case FaultMode::Garbage:
        return server_.sendAll(fd, garbageLine());
    case FaultMode::Overlong:
        if (lineNumber == 1)
            return server_.sendAll(fd, std::string(kOverlongLineBytes, 'X') + "\r\n");
        break;
    default:
        break;
    }
    const VovResponder::Answer answer = responder_->answer(line);
    if (options_.fault == FaultMode::CloseMidBody && !answer.bytes.empty()) {
        server_.sendAll(fd, answer.bytes.substr(0, answer.bytes.size() / 2));
        return false;
    }
    return server_.sendAll(fd, answer.bytes) && !answer.close;
}

// A line that no switcher command can match: it holds no "@".
std::string VovSimulator::garbageLine()
{
    std::lock_guard<std::mutex> lock(randomLock_);
    std::uniform_int_distribution<int> byte('!', '~');
    std::string line(1, '#');
    for (int i = 1; i < kGarbageBytes; ++i) {
        const char c = static_cast<char>(byte(random_));
        line.push_back(c == '@' ? '#' : c);
    }
    return line + "\r\n";
}

} // namespace devsim
