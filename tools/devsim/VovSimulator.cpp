/*
 * Reads request lines from a connection, logs them and sends back what the responder answers, as
 * shaped by the configured fault mode. serve() runs on the connection's thread and passes the
 * lines to respond(), whose false result ends the connection. Connection threads share the
 * responder, which must cope with concurrent calls, and the random generator, which randomLock_
 * guards.
 */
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
    : ThreadedSimulator(std::move(options))
    , responder_(std::move(responder))
    , random_(std::random_device{}())
{
}

VovSimulator::~VovSimulator()
{
    // The threads must end here, while responder_ and this class's serve() still exist.
    stop();
}

void VovSimulator::prepare()
{
    // A responder is made once and kept, so its state survives a stop and restart.
    if (!responder_)
        responder_ = std::make_unique<VovSwitcherResponder>(options().productName);
}

// Answers the lines of one connection until the client closes, a fault
// ends it or the simulator stops.
void VovSimulator::serve(int fd)
{
    LineSplitter splitter(kMaxRequestBytes);
    std::array<char, 4096> chunk;
    std::size_t count = 0;
    for (;;) {
        if (!server().waitReadable(fd))
            return;
        const ssize_t got = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (got <= 0)
            return;
        std::vector<std::string> lines;
        splitter.feed(chunk.data(), static_cast<std::size_t>(got), lines);
        for (const std::string& line : lines) {
            server().log().recordLine(line);
            if (!respond(fd, line, ++count))
                return;
        }
    }
}

bool VovSimulator::respond(int fd, const std::string& line, std::size_t lineNumber)
{
    switch (options().fault) {
    case FaultMode::Silence:
        return true;
    case FaultMode::CloseAfterFirstLine:
        return false;
    case FaultMode::Slow:
        if (!server().pause(options().slowDelay))
            return false;
        break;
    case FaultMode::Garbage:
        return server().sendAll(fd, garbageLine());
    case FaultMode::Overlong:
        // The count is per connection, so a new connection gets the overlong line again.
        if (lineNumber == 1)
            return server().sendAll(fd, std::string(kOverlongLineBytes, 'X') + "\r\n");
        break;
    default:
        break;
    }
    const VovResponder::Answer answer = responder_->answer(line);
    // The 8 bytes of "@GPS,0" with CR LF are cut to the 4 of "@GPS"; an empty answer has no half
    // and goes on to the normal send.
    if (options().fault == FaultMode::CloseMidBody && !answer.bytes.empty()) {
        server().sendAll(fd, answer.bytes.substr(0, answer.bytes.size() / 2));
        return false;
    }
    return server().sendAll(fd, answer.bytes) && !answer.close;
}

// A line that no switcher command can match: it holds no "@".
std::string VovSimulator::garbageLine()
{
    std::lock_guard<std::mutex> lock(randomLock_);
    // The range holds no space or line end; 24 characters plus CR LF make 26 bytes.
    std::uniform_int_distribution<int> byte('!', '~');
    std::string line(1, '#');
    for (int i = 1; i < kGarbageBytes; ++i) {
        const char c = static_cast<char>(byte(random_));
        line.push_back(c == '@' ? '#' : c);
    }
    return line + "\r\n";
}

} // namespace devsim
