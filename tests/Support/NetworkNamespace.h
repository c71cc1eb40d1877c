#pragma once

#include <chrono>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <linux/if_packet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

// Helpers for tests that change network interfaces: they run in a network
// namespace of their own, which only a privileged test can make, and which
// only the thread that made it (and the threads it starts) is in.
namespace NetworkNamespace {

// Runs `body` on a thread of its own inside a new network namespace and
// waits for it. Returns why the namespace could not be made, or an empty
// text when `body` ran.
inline std::string runIsolated(const std::function<void()>& body)
{
    std::string skipReason;
    std::thread isolated([&] {
        if (::unshare(CLONE_NEWNET) != 0) {
            skipReason = std::string("cannot create a network namespace (") + std::strerror(errno)
                         + "); needs CAP_SYS_ADMIN";
            return;
        }
        body();
    });
    isolated.join();
    return skipReason;
}

// Changes interface flags of `name` in the calling thread's namespace: sets
// `set`, clears `clear`.
inline bool changeLinkFlags(const char* name, short set, short clear)
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    bool done = ::ioctl(socket, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>((request.ifr_flags | set) & ~clear);
    done = done && ::ioctl(socket, SIOCSIFFLAGS, &request) == 0;
    ::close(socket);
    return done;
}

// Gives the loopback interface of the calling thread's namespace an IPv4
// address and brings the interface up. The label "lo" replaces its first
// address; another label ("lo:1") adds one beside it.
inline bool addLoopbackAddress(const char* address, const char* mask, const char* label = "lo")
{
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, label, IFNAMSIZ - 1);
    const auto set = [&](unsigned long command, const char* text) {
        auto* field = reinterpret_cast<sockaddr_in*>(command == SIOCSIFADDR ? &request.ifr_addr : &request.ifr_netmask);
        field->sin_family = AF_INET;
        ::inet_pton(AF_INET, text, &field->sin_addr);
        return ::ioctl(socket, command, &request) == 0;
    };
    const bool done = set(SIOCSIFADDR, address) && set(SIOCSIFNETMASK, mask);
    ::close(socket);
    return done && changeLinkFlags("lo", IFF_UP, 0);
}

// Adds an IPv4 address with its prefix length to the loopback interface of
// the calling thread's namespace in one step, as "ip address add" does: one
// route-socket request, so the address table changes once (one
// RTM_NEWADDR). Setting an address and then its mask (addLoopbackAddress)
// changes the table once for the address and again for the mask. Waits for
// the kernel's acknowledgement; false when it refused.
inline bool addLoopbackAddressAtOnce(const char* address, int prefixLength, const char* label)
{
    in_addr parsed{};
    if (::inet_pton(AF_INET, address, &parsed) != 1)
        return false;
    const int socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (socket < 0)
        return false;
    struct
    {
        nlmsghdr header;
        ifaddrmsg message;
        char attributes[128];
    } request{};
    request.header.nlmsg_len = NLMSG_LENGTH(sizeof request.message);
    request.header.nlmsg_type = RTM_NEWADDR;
    request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_ACK | NLM_F_CREATE | NLM_F_EXCL;
    request.header.nlmsg_seq = 1;
    request.message.ifa_family = AF_INET;
    request.message.ifa_prefixlen = static_cast<unsigned char>(prefixLength);
    request.message.ifa_scope = RT_SCOPE_HOST;
    request.message.ifa_index = ::if_nametoindex("lo");
    const auto add = [&request](unsigned short type, const void* data, std::size_t length) {
        auto* attribute = reinterpret_cast<rtattr*>(reinterpret_cast<char*>(&request) + NLMSG_ALIGN(request.header.nlmsg_len));
        attribute->rta_type = type;
        attribute->rta_len = static_cast<unsigned short>(RTA_LENGTH(length));
        std::memcpy(RTA_DATA(attribute), data, length);
        request.header.nlmsg_len = NLMSG_ALIGN(request.header.nlmsg_len) + RTA_ALIGN(attribute->rta_len);
    };
    add(IFA_LOCAL, &parsed, sizeof parsed);
    add(IFA_ADDRESS, &parsed, sizeof parsed);
    add(IFA_LABEL, label, std::strlen(label) + 1);
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    bool done = ::sendto(socket, &request, request.header.nlmsg_len, 0, reinterpret_cast<const sockaddr*>(&kernel),
                         sizeof kernel)
                == static_cast<ssize_t>(request.header.nlmsg_len);
    alignas(nlmsghdr) char answer[1024];
    const ssize_t received = done ? ::recv(socket, answer, sizeof answer, 0) : -1;
    const auto* header = reinterpret_cast<const nlmsghdr*>(answer);
    done = received >= static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr))) && header->nlmsg_type == NLMSG_ERROR
           && static_cast<const nlmsgerr*>(NLMSG_DATA(header))->error == 0;
    ::close(socket);
    return done;
}

// A packet socket holding an interface in promiscuous mode, as a packet
// capture does; the mode ends when it is closed.
class CaptureMembership
{
public:
    explicit CaptureMembership(const char* name)
        : m_socket(::socket(AF_PACKET, SOCK_RAW | SOCK_CLOEXEC, 0))
    {
        packet_mreq membership{};
        membership.mr_ifindex = static_cast<int>(::if_nametoindex(name));
        membership.mr_type = PACKET_MR_PROMISC;
        m_joined = m_socket >= 0
                   && ::setsockopt(m_socket, SOL_PACKET, PACKET_ADD_MEMBERSHIP, &membership, sizeof membership) == 0;
    }
    ~CaptureMembership()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    CaptureMembership(const CaptureMembership&) = delete;
    CaptureMembership& operator=(const CaptureMembership&) = delete;

    bool joined() const { return m_joined; }

private:
    int m_socket;
    bool m_joined = false;
};

// A route socket of the test's own that listens to link messages: it shows
// that the kernel did announce a link change.
class LinkMessageProbe
{
public:
    LinkMessageProbe()
        : m_socket(::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE))
    {
        sockaddr_nl local{};
        local.nl_family = AF_NETLINK;
        local.nl_groups = RTMGRP_LINK;
        socklen_t length = sizeof local;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0
            || ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) {
            return;
        }
        m_port = local.nl_pid;
    }
    ~LinkMessageProbe()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    LinkMessageProbe(const LinkMessageProbe&) = delete;
    LinkMessageProbe& operator=(const LinkMessageProbe&) = delete;

    std::uint32_t port() const { return m_port; }

    // Waits (at most `timeout`) for an RTM_NEWLINK message.
    bool receivedLinkMessage(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        alignas(nlmsghdr) char buffer[8192];
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd entry{m_socket, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&entry, 1, static_cast<int>(left.count())) != 1)
                return false;
            const ssize_t received = ::recv(m_socket, buffer, sizeof buffer, 0);
            if (received <= 0)
                return false;
            auto remaining = static_cast<unsigned>(received);
            for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(header, remaining);
                 header = NLMSG_NEXT(header, remaining)) {
                if (header->nlmsg_type == RTM_NEWLINK)
                    return true;
            }
        }
    }

private:
    int m_socket;
    std::uint32_t m_port = 0;
};

// Waits (at most `timeout`) until every route socket of the calling thread's
// namespace that listens to multicast groups, except the one on port
// `exceptPort`, has read all it was sent (its receive queue in
// /proc/thread-self/net/netlink is empty). The kernel queues a notification
// before the call that caused it returns, so once this holds, a watcher has
// taken every message of the changes made before.
inline bool routeSocketsDrained(std::uint32_t exceptPort, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        std::ifstream table("/proc/thread-self/net/netlink");
        std::string line;
        std::getline(table, line); // the column titles
        bool drained = static_cast<bool>(table);
        while (std::getline(table, line)) {
            std::istringstream fields(line);
            std::string socket, groups;
            int protocol = -1;
            std::uint32_t port = 0;
            long queued = 0;
            fields >> socket >> protocol >> port >> groups >> queued;
            if (protocol == NETLINK_ROUTE && port != 0 && port != exceptPort && groups.find_first_not_of('0') != std::string::npos
                && queued != 0)
                drained = false;
        }
        if (drained)
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace NetworkNamespace
