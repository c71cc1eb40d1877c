/*
 * Covers IPv4 text and byte-order conversion, socket addresses, and the socket wrapper on real
 * loopback connections. Conversions are compared with literals and htonl. TCP tests pair a client
 * from connectedTo() with a LoopbackTcpPeer, which must accept before the test uses it to exchange
 * data, while UDP tests bind their own sockets through udpBoundTo(). Many failures are checked by
 * return value and then by errno, so no call that may change errno belongs between the two.
 */
#include "Platform/IPv4Address.h"
#include "Platform/RandomSource.h"
#include "Platform/Socket.h"
#include "Platform/SocketAddress.h"
#include "tests/Support/BlockedThreadProbe.h"
#include "tests/Support/LoopbackTcpPeer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using Platform::IPv4Address;
using Platform::Socket;
using Platform::SocketAddress;
using namespace std::chrono_literals;

namespace {

// 127.x.y.z with x, y, z in 1..254, different for every call, so that
// parallel test processes do not meet on the same address and port.
std::uint32_t randomLoopbackAddress()
{
    // below(254) gives 0 to 253, and adding 1 keeps each part clear of 0 and 255.
    const auto part = [] { return Platform::RandomSource::below(254) + 1; };
    // The result is in host order with 127 in the top byte: parts 1, 2 and 3 give 0x7F010203,
    // which is 127.1.2.3.
    return (127u << 24) | (part() << 16) | (part() << 8) | part();
}

Socket connectedTo(const LoopbackTcpPeer& peer)
{
    Socket socket = Socket::openTcp();
    // ASSERT macros need a function returning void, so a failed connect is only recorded here and
    // the caller still receives the socket.
    EXPECT_TRUE(socket.connect(peer.address(), 5s)) << std::strerror(errno);
    return socket;
}

// Port 0 lets the kernel pick a free port, which a test then reads from localAddress().
Socket udpBoundTo(std::uint32_t address, std::uint16_t port = 0)
{
    Socket socket = Socket::openUdp();
    EXPECT_TRUE(socket.bind(SocketAddress(address, port))) << std::strerror(errno);
    return socket;
}

// Runs an action that must come back; a hang fails the whole run loudly
// instead of blocking it.
void expectReturns(const std::function<void()>& action, const char* what)
{
    std::packaged_task<void()> task(action);
    // The future has to be taken before the task is moved into the thread. Unlike a future from
    // std::async, it does not wait for the task when it is destroyed.
    auto done = task.get_future();
    std::thread worker(std::move(task));
    if (done.wait_for(20s) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not return\n", what);
        // A stuck thread cannot be joined, and destroying a joinable std::thread would terminate
        // the process without the message above.
        std::abort();
    }
    worker.join();
}

} // namespace

TEST(IPv4AddressTest, ParsesStrictDottedDecimalOnly)
{
    const struct
    {
        const char* text;
        std::optional<std::uint32_t> expected;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u},
        {"192.168.0.10", 0xC0A8000Au},
        {"0.0.0.0", 0u},
        {"255.255.255.255", 0xFFFFFFFFu},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"256.1.1.1", std::nullopt},
        {"1.2.3.4 ", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {"-1.0.0.1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IPv4Address::parse(c.text), c.expected) << '"' << c.text << '"';
}

TEST(IPv4AddressTest, TextAndByteOrderRoundTrip)
{
    for (const std::uint32_t address : {0u, 0x7F000001u, 0xC0A8000Au, 0x0A0B0C0Du, 0xFFFFFFFFu}) {
        const std::string text = IPv4Address::toText(address);
        EXPECT_EQ(IPv4Address::parse(text), address) << text;
        EXPECT_EQ(IPv4Address::toHostOrder(IPv4Address::toNetworkOrder(address)), address);
    }
    EXPECT_EQ(IPv4Address::toText(0xC0A8000Au), "192.168.0.10");
    // The round trip above would also pass if neither conversion did anything; comparing with
    // htonl fixes the actual byte order.
    EXPECT_EQ(IPv4Address::toNetworkOrder(0x0A0B0C0Du), htonl(0x0A0B0C0Du));
}

TEST(SocketAddressTest, KeepsHostOrderOutsideAndNetworkOrderInside)
{
    const auto address = SocketAddress::fromText("10.1.2.3", 49280);
    ASSERT_TRUE(address);
    EXPECT_EQ(address->address(), 0x0A010203u);
    EXPECT_EQ(address->port(), 49280);
    EXPECT_EQ(address->addressText(), "10.1.2.3");
    EXPECT_EQ(address->text(), "10.1.2.3:49280");
    EXPECT_EQ(address->raw().sin_family, AF_INET);
    // Port 49280 is 0xC080, so on a little-endian machine the raw field reads 0x80C0. A forgotten
    // conversion would show there.
    EXPECT_EQ(address->raw().sin_port, htons(49280));
    EXPECT_EQ(address->raw().sin_addr.s_addr, htonl(0x0A010203u));
    EXPECT_EQ(address->size(), sizeof(sockaddr_in));
    EXPECT_EQ(*address, SocketAddress(0x0A010203u, 49280));
    EXPECT_NE(*address, SocketAddress(0x0A010203u, 49281));
    EXPECT_FALSE(SocketAddress::fromText("10.1.2", 1));
    EXPECT_EQ(SocketAddress().text(), "0.0.0.0:0");
}

TEST(SocketTest, OwnsItsDescriptorAcrossMovesAndClosesIt)
{
    Socket first = Socket::openTcp();
    ASSERT_TRUE(first.isValid());
    const int handle = first.handle();
    Socket second(std::move(first));
    EXPECT_FALSE(first.isValid());
    EXPECT_EQ(first.handle(), -1);
    EXPECT_EQ(second.handle(), handle);
    EXPECT_NE(::fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);

    Socket third;
    third = std::move(second);
    EXPECT_EQ(third.handle(), handle);
    third.close();
    EXPECT_FALSE(third.isValid());
    // F_GETFD probes whether the descriptor number is still open. That works only because nothing
    // opens a descriptor after the close, as the kernel would hand out the same number again.
    EXPECT_EQ(::fcntl(handle, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);

    Socket released = Socket::openUdp();
    const int raw = released.release();
    EXPECT_FALSE(released.isValid());
    EXPECT_EQ(::close(raw), 0); // still open: release gave it away
}

TEST(SocketTest, IntegerOptionsRoundTrip)
{
    Socket socket = Socket::openUdp();
    const struct
    {
        std::function<bool(Socket&, bool)> set;
        int name;
    } options[] = {
        {[](Socket& s, bool on) { return s.setBroadcast(on); }, SO_BROADCAST},
        {[](Socket& s, bool on) { return s.setReuseAddress(on); }, SO_REUSEADDR},
    };
    for (const auto& option : options) {
        ASSERT_TRUE(option.set(socket, true));
        EXPECT_EQ(socket.option(SOL_SOCKET, option.name), 1) << option.name;
        ASSERT_TRUE(option.set(socket, false));
        EXPECT_EQ(socket.option(SOL_SOCKET, option.name), 0) << option.name;
    }
    EXPECT_TRUE(socket.setOption(SOL_SOCKET, SO_RCVBUF, 65536));
    // Linux doubles the requested size for its own bookkeeping, so the value read back may be
    // larger, for example 131072. A missing value counts as 0 and fails.
    EXPECT_GE(socket.option(SOL_SOCKET, SO_RCVBUF).value_or(0), 65536);
    EXPECT_EQ(socket.pendingError(), 0);
    EXPECT_FALSE(Socket().setBroadcast(true));
    EXPECT_FALSE(Socket().option(SOL_SOCKET, SO_BROADCAST));
}

TEST(SocketTest, ConnectSucceedsToAListenerAndIsRefusedByAClosedPort)
{
    LoopbackTcpPeer listening;
    Socket socket = connectedTo(listening);
    ASSERT_TRUE(listening.accept());
    EXPECT_EQ(socket.peerAddress(), listening.address());
    ASSERT_TRUE(socket.localAddress());
    EXPECT_EQ(socket.localAddress()->address() >> 24, 127u);
    // The socket is non-blocking after a connect. Tests that expect a would-block error rely on
    // this, and a test that needs a blocking receive must switch it back.
    EXPECT_TRUE(::fcntl(socket.handle(), F_GETFL) & O_NONBLOCK);

    LoopbackTcpPeer closed(false); // bound but not listening: the port refuses
    Socket refused = Socket::openTcp();
    EXPECT_FALSE(refused.connect(closed.address(), 5s));
    EXPECT_EQ(errno, ECONNREFUSED);
}

TEST(SocketTest, ConnectTimesOutWhenThePeerDoesNotAnswer)
{
    // A listener whose queue of accepted connections is full drops further
    // connection requests, so the connect neither succeeds nor is refused.
    LoopbackTcpPeer peer(true, 0);
    // The fillers stay in the vector so that their connections remain open and keep the queue full
    // during the final connect. Their own results do not matter, since the later ones may time out
    // too.
    std::vector<Socket> fillers;
    for (int i = 0; i < 3; ++i) {
        Socket filler = Socket::openTcp();
        filler.connect(peer.address(), 300ms);
        fillers.push_back(std::move(filler));
    }
    Socket socket = Socket::openTcp();
    EXPECT_FALSE(socket.connect(peer.address(), 300ms));
    EXPECT_EQ(errno, ETIMEDOUT);
}

TEST(SocketTest, SendAllDeliversALargeBufferWhole)
{
    LoopbackTcpPeer peer;
    Socket socket = connectedTo(peer);
    ASSERT_TRUE(peer.accept());
    std::string data(8 * 1024 * 1024, '\0');
    // The bytes count upwards and repeat every 256, so a lost or swapped piece usually shifts the
    // pattern and breaks the comparison.
    std::iota(data.begin(), data.end(), '\0');
    // Reading must run alongside the send: without a reader the socket buffers could fill up and
    // sendAll would run into its time limit.
    auto received = std::async(std::launch::async, [&] { return peer.receive(data.size()); });
    EXPECT_TRUE(socket.sendAll(data.data(), data.size(), 5s)) << std::strerror(errno);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing megabytes of data.
    EXPECT_TRUE(received.get() == data);
}

TEST(SocketTest, SendAllFailsWhenThePeerStopsReading)
{
    LoopbackTcpPeer peer;
    Socket socket = connectedTo(peer);
    ASSERT_TRUE(peer.accept());
    const std::string data(64 * 1024 * 1024, 'x'); // far more than the buffers on both sides hold
    EXPECT_FALSE(socket.sendAll(data.data(), data.size(), 200ms));
    EXPECT_EQ(errno, ETIMEDOUT);
}

TEST(SocketTest, SendToAClosedConnectionFailsWithoutASignal)
{
    LoopbackTcpPeer peer;
    Socket socket = connectedTo(peer);
    ASSERT_TRUE(peer.accept());
    peer.closeConnection();
    const std::string data(1000, 'x');
    bool failed = false;
    // The first sends can succeed although the peer has closed, because they only fill the local
    // buffer and the reset arrives later. The loop allows about one second of pauses for it, and
    // does not sleep after a failure, so errno is still that of the send.
    for (int attempt = 0; attempt < 100 && !failed; ++attempt) {
        failed = !socket.sendAll(data.data(), data.size(), 1s);
        if (!failed)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(failed);
    // Reaching this line matters as well: an unsuppressed SIGPIPE would by default have ended the
    // process.
    EXPECT_TRUE(errno == EPIPE || errno == ECONNRESET) << std::strerror(errno);
}

TEST(SocketTest, ReceivePeekAndWaitReadable)
{
    LoopbackTcpPeer peer;
    Socket socket = connectedTo(peer);
    ASSERT_TRUE(peer.accept());
    char buffer[16] = {};
    EXPECT_EQ(socket.waitReadable(10ms), Socket::WaitResult::TimedOut);
    EXPECT_EQ(socket.peek(buffer, sizeof buffer), -1);
    EXPECT_TRUE(Socket::isWouldBlock(errno));

    peer.send("hello");
    ASSERT_EQ(socket.waitReadable(10s), Socket::WaitResult::Ready);
    EXPECT_EQ(socket.peek(buffer, sizeof buffer), 5);
    EXPECT_EQ(socket.peek(buffer, sizeof buffer), 5); // peeking consumes nothing
    EXPECT_EQ(socket.receive(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "hel");
    EXPECT_EQ(socket.receive(buffer, sizeof buffer), 2);
    EXPECT_EQ(std::string(buffer, 2), "lo");

    peer.closeConnection();
    // End of stream counts as readable, so a waiting caller wakes up and learns of it through a
    // receive of 0 bytes.
    ASSERT_EQ(socket.waitReadable(10s), Socket::WaitResult::Ready);
    EXPECT_EQ(socket.receive(buffer, sizeof buffer), 0); // the peer's end of stream
    EXPECT_EQ(Socket().waitReadable(10ms), Socket::WaitResult::Failed);
}

TEST(SocketTest, ShutdownWakesAThreadBlockedOnTheSocket)
{
    LoopbackTcpPeer peer;
    Socket tcp = connectedTo(peer);
    ASSERT_TRUE(peer.accept());
    // In non-blocking mode the receive would return at once and there would be no sleeping thread
    // to wake.
    ASSERT_TRUE(tcp.setNonBlocking(false));
    Socket udp = udpBoundTo(randomLoopbackAddress());
    // This connection needs no accept(): the kernel completes it while it waits in the listener's
    // queue.
    Socket waiting = connectedTo(peer);

    const struct
    {
        const char* name;
        Socket* socket;
        std::function<long(Socket&)> block;
        long expected;
        long blockingCall; // the system call the thread sleeps in
    } cases[] = {
        {"blocking stream receive", &tcp,
         [](Socket& s) { char b[8]; return static_cast<long>(s.receive(b, sizeof b)); }, 0,
         BlockedThreadProbe::kReceive},
        {"blocking datagram receive", &udp,
         [](Socket& s) { char b[8]; return static_cast<long>(s.receiveFrom(b, sizeof b, nullptr)); }, 0,
         BlockedThreadProbe::kReceive},
        {"unlimited readability wait", &waiting,
         [](Socket& s) { return static_cast<long>(s.waitReadable(-1ms)); },
         static_cast<long>(Socket::WaitResult::Ready), BlockedThreadProbe::kPoll},
    };
    for (const auto& c : cases) {
        // A receive returns -1 or a byte count, so -2 shows that the blocked call never stored a
        // result.
        long result = -2;
        expectReturns(
            [&] {
                // The thread id is handed over just before the blocking call, so the probe knows
                // which thread to watch. The captured references stay valid because expectReturns
                // comes back only after the action has finished, and otherwise aborts.
                std::promise<pid_t> started;
                std::thread blocked([&] {
                    started.set_value(BlockedThreadProbe::currentThread());
                    result = c.block(*c.socket);
                });
                // The shutdown comes only once the thread sleeps in the call.
                EXPECT_TRUE(BlockedThreadProbe::waitUntilBlockedIn({started.get_future().get()}, {c.blockingCall}))
                    << c.name;
                EXPECT_TRUE(c.socket->shutdown()) << c.name;
                blocked.join();
            },
            c.name);
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_TRUE(c.socket->isValid()) << c.name; // shutdown leaves closing to the owner
    }
}

TEST(SocketTest, DatagramsCarryTheirSender)
{
    Socket receiver = udpBoundTo(randomLoopbackAddress());
    Socket sender = udpBoundTo(randomLoopbackAddress());
    const auto to = receiver.localAddress();
    ASSERT_TRUE(to);
    EXPECT_EQ(sender.sendTo(*to, "ping", 4), 4);
    ASSERT_EQ(receiver.waitReadable(10s), Socket::WaitResult::Ready);
    char buffer[16];
    SocketAddress from;
    EXPECT_EQ(receiver.receiveFrom(buffer, sizeof buffer, &from), 4);
    EXPECT_EQ(std::string(buffer, 4), "ping");
    // The comparison includes the port that the kernel chose for the sender.
    EXPECT_EQ(from, sender.localAddress());
}

TEST(SocketTest, LoopbackBroadcastNeedsTheBroadcastOption)
{
    // The listener takes any address, because a socket bound to a single 127.x.y.z address would
    // not receive datagrams sent to the broadcast address.
    Socket listener = udpBoundTo(INADDR_ANY);
    const std::uint16_t port = listener.localAddress()->port();
    const SocketAddress broadcast(0x7FFFFFFFu, port); // 127.255.255.255
    Socket sender = udpBoundTo(randomLoopbackAddress());

    // Without SO_BROADCAST the kernel refuses a broadcast destination at the send itself, so no
    // datagram is left over to confuse the receive below.
    EXPECT_EQ(sender.sendTo(broadcast, "all", 3), -1);
    EXPECT_EQ(errno, EACCES);

    ASSERT_TRUE(sender.setBroadcast(true));
    EXPECT_EQ(sender.sendTo(broadcast, "all", 3), 3);
    ASSERT_EQ(listener.waitReadable(10s), Socket::WaitResult::Ready);
    char buffer[8];
    EXPECT_EQ(listener.receiveFrom(buffer, sizeof buffer, nullptr), 3);
    EXPECT_EQ(std::string(buffer, 3), "all");
}

TEST(SocketTest, MulticastMembershipOnTheLoopbackInterface)
{
    const std::uint32_t group = *IPv4Address::parse("239.192.0.168");
    const std::uint32_t loopback = *IPv4Address::parse("127.0.0.1");
    Socket socket = udpBoundTo(INADDR_ANY);
    EXPECT_TRUE(socket.joinMulticastGroup(group, loopback)) << std::strerror(errno);
    // The order of these calls matters: each result depends on the membership that the call before
    // it left behind.
    EXPECT_FALSE(socket.joinMulticastGroup(group, loopback)); // already a member
    EXPECT_TRUE(socket.leaveMulticastGroup(group, loopback));
    EXPECT_FALSE(socket.leaveMulticastGroup(group, loopback)); // no longer a member
    EXPECT_FALSE(socket.joinMulticastGroup(loopback, loopback)); // not a group address
}
