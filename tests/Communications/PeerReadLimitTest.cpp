// The test peers' reads end at their overall limit while the other side
// trickles bytes that never complete what the read waits for: a device
// that keeps sending without the awaited line holds no test until CTest's
// own time-out.
#include "tests/Support/DazPeer.h"
#include "tests/Support/LoopbackExchange.h"
#include "tests/Support/LoopbackTcpPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// What a trickle sends in all, a byte every 10 ms: 20 s at the least,
// however fast the machine.
constexpr std::size_t kTrickleBytes = 2000;
// The overall limit each read is given: far shorter than the trickle.
constexpr std::chrono::milliseconds kOverall = 1s;

// Sends kTrickleBytes bytes ('x', never a line's end) through `send`, one
// every 10 ms, until they are all sent, a send fails or `stop` is set.
void trickle(const std::function<bool(const std::string&)>& send, const std::atomic<bool>& stop)
{
    for (std::size_t sent = 0; sent < kTrickleBytes && !stop && send("x"); ++sent)
        std::this_thread::sleep_for(10ms);
}

// A trickle from a client connection of the test's own, on a thread of its
// own, which closes the connection after the last byte; once destroyed it
// sends no more and closes.
class Trickle
{
public:
    explicit Trickle(int fd)
        : m_thread([this, fd] {
            trickle([fd](const std::string& bytes) { return ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) > 0; },
                    m_stop);
            ::close(fd);
        })
    {
    }
    ~Trickle()
    {
        m_stop = true;
        m_thread.join();
    }
    Trickle(const Trickle&) = delete;
    Trickle& operator=(const Trickle&) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A client connection to a loopback listener; -1 when it failed.
int connectTo(std::uint32_t hostAddress, std::uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(hostAddress);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct ReadCase
{
    const char* name;
    // Sets up a trickle toward the read, and returns what the read gave.
    std::function<std::string()> read;
};

void PrintTo(const ReadCase& read, std::ostream* out)
{
    *out << read.name;
}

class PeerReadLimit : public ::testing::TestWithParam<ReadCase>
{
};

TEST_P(PeerReadLimit, ATrickleWithoutWhatTheReadAwaitsEndsItAtTheOverallLimit)
{
    const std::string received = GetParam().read();
    // The read ended while the trickle went on: neither at the connection's
    // end, which follows the last byte, nor at a quiet limit, which a byte
    // every 10 ms never reaches.
    EXPECT_LT(received.size(), kTrickleBytes) << "the read waited for the whole trickle";
    EXPECT_EQ(received.find_first_not_of('x'), std::string::npos);
}

const ReadCase kReads[] = {
    {"DazPeerReceiveUntil",
     [] {
         DazPeer peer;
         const int device = connectTo(peer.hostAddress(), DazPeer::kPort);
         EXPECT_GE(device, 0);
         EXPECT_TRUE(peer.accept());
         const Trickle trickle(device);
         return peer.receiveUntil("END\n", 10s, kOverall);
     }},
    {"DazPeerReceiveAll",
     [] {
         DazPeer peer;
         const int device = connectTo(peer.hostAddress(), DazPeer::kPort);
         EXPECT_GE(device, 0);
         EXPECT_TRUE(peer.accept());
         const Trickle trickle(device);
         return peer.receiveAll(10s, kOverall);
     }},
    {"LoopbackTcpPeerReceive",
     [] {
         LoopbackTcpPeer peer;
         const int device = connectTo(peer.hostAddress(), peer.port());
         EXPECT_GE(device, 0);
         EXPECT_TRUE(peer.accept());
         const Trickle trickle(device);
         return peer.receive(kTrickleBytes + 1, kOverall);
     }},
    {"LoopbackTcpPeerReceiveUntil",
     [] {
         LoopbackTcpPeer peer;
         const int device = connectTo(peer.hostAddress(), peer.port());
         EXPECT_GE(device, 0);
         EXPECT_TRUE(peer.accept());
         const Trickle trickle(device);
         return peer.receiveUntil("\n", 64 * 1024, kOverall);
     }},
    {"LoopbackExchange",
     [] {
         // The listener answers the request with a trickle, until the
         // exchange closes its connection.
         DazPeer listener;
         std::atomic<bool> stop{false};
         std::thread serve([&] {
             if (listener.accept())
                 trickle([&](const std::string& bytes) { return listener.trySend(bytes); }, stop);
             listener.closeConnection();
         });
         const std::string answer = loopbackExchange(listener.address(), DazPeer::kPort, "x\n", 10000, kOverall);
         stop = true;
         serve.join();
         return answer;
     }},
};

INSTANTIATE_TEST_SUITE_P(Reads, PeerReadLimit, ::testing::ValuesIn(kReads),
                         [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

} // namespace
