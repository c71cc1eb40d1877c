/*
 * Lists the IPv4 addresses of this machine's network interfaces and runs a thread that calls back
 * when one is added or removed. startWatcher makes a stop eventfd and a netlink socket and hands
 * both to watchAddressChanges, which polls them, drains the socket and calls reportChange.
 * stopWatcher signals the eventfd, joins the thread and then closes the eventfd. The callback is
 * shared between threads under m_callbackLock, while the thread handle and m_stopEvent have no
 * lock, so start and stop calls must not overlap. enumerateAdapters works on its own and needs no
 * watcher.
 */
#include "Platform/CNetworkAddress.h"

#include "Platform/ThreadLauncher.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Network {

namespace {

// How long the watcher waits before it opens the route socket again after
// the socket could not be opened or failed.
constexpr int kReopenDelayMs = 1000;

struct InterfaceRecord
{
    unsigned index = 0;
    std::string name;
    bool running = false;
    std::string macAddress;
    std::vector<std::pair<std::string, std::string>> addresses; // address, mask
};

// The first six bytes of a hardware address; missing bytes read as 0.
std::string formatMac(const unsigned char* bytes, std::size_t count)
{
    unsigned char six[6] = {};
    std::copy_n(bytes, std::min<std::size_t>(count, 6), six);
    char text[18];
    std::snprintf(text, sizeof text, "%02x:%02x:%02x:%02x:%02x:%02x", six[0], six[1], six[2], six[3], six[4],
                  six[5]);
    return text;
}

// The address the kernel shows for the interface; empty when it cannot be
// read or is not a six-byte address.
std::string macFromSysfs(const std::string& name)
{
    std::ifstream file("/sys/class/net/" + name + "/address");
    std::string text;
    if (!(file >> text) || text.size() != 17)
        return std::string();
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string dottedText(const sockaddr* address)
{
    // The netmask pointer of an entry may be null; the mask is then an empty text.
    if (!address || address->sa_family != AF_INET)
        return std::string();
    char text[INET_ADDRSTRLEN] = {};
    const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
    if (!::inet_ntop(AF_INET, &ipv4->sin_addr, text, sizeof text))
        return std::string();
    return text;
}

// getifaddrs gives an entry per address, so one interface can turn up several times: its packet
// entry brings the hardware address, its IPv4 entries the addresses. They are gathered by name,
// and running is set if any entry has the flag.
std::vector<InterfaceRecord> readInterfaces(const ifaddrs* list)
{
    std::map<std::string, InterfaceRecord> byName;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name)
            continue;
        InterfaceRecord& record = byName[entry->ifa_name];
        record.name = entry->ifa_name;
        record.running = record.running || (entry->ifa_flags & IFF_RUNNING) != 0;
        if (!entry->ifa_addr)
            continue;
        if (entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            record.macAddress = formatMac(link->sll_addr, link->sll_halen);
        } else if (entry->ifa_addr->sa_family == AF_INET) {
            record.addresses.emplace_back(dottedText(entry->ifa_addr), dottedText(entry->ifa_netmask));
        }
    }
    std::vector<InterfaceRecord> interfaces;
    for (auto& [name, record] : byName) {
        record.index = ::if_nametoindex(name.c_str());
        // Index 0 means that the name no longer exists, as when the interface went away after the
        // list was taken.
        if (record.index != 0)
            interfaces.push_back(std::move(record));
    }
    std::sort(interfaces.begin(), interfaces.end(),
              [](const InterfaceRecord& a, const InterfaceRecord& b) { return a.index < b.index; });
    return interfaces;
}

int openRouteSocket()
{
    const int socket = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (socket < 0)
        return -1;
    sockaddr_nl local{};
    local.nl_family = AF_NETLINK;
    // The IPv4 address table only: a link's flags (promiscuous mode, which
    // any packet capture sets, multicast, carrier) change no address, and
    // every report restarts device communication.
    local.nl_groups = RTMGRP_IPV4_IFADDR;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        ::close(socket);
        return -1;
    }
    return socket;
}

bool isChangeMessage(std::uint16_t type)
{
    return type == RTM_NEWADDR || type == RTM_DELADDR;
}

// Reads every pending message. `changed` is set when one of them reports an
// address change, or when messages were lost; false is returned when the
// socket failed and must be opened again.
bool drainRouteSocket(int socket, bool& changed)
{
    alignas(nlmsghdr) char buffer[16384];
    for (;;) {
        const ssize_t received = ::recv(socket, buffer, sizeof buffer, 0);
        if (received < 0) {
            if (errno == EINTR)
                continue;
            // The kernel dropped messages because the socket's buffer was full. The socket still
            // works, and a dropped message may have been an address change, so a change is
            // assumed.
            if (errno == ENOBUFS) {
                changed = true;
                continue;
            }
            // On this non-blocking socket these errors mean that nothing is left to read, the
            // normal way out.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        if (received == 0)
            return true;
        auto remaining = static_cast<unsigned>(received);
        for (auto* header = reinterpret_cast<const nlmsghdr*>(buffer); NLMSG_OK(header, remaining);
             header = NLMSG_NEXT(header, remaining)) {
            changed = changed || isChangeMessage(header->nlmsg_type);
        }
    }
}

} // namespace

CNetworkAddress::~CNetworkAddress()
{
    stopWatcher();
}

// An empty callback is ignored and the earlier one stays; clearChangeCallback removes it. The
// callback runs with this lock held, so it must not call either method itself.
void CNetworkAddress::setChangeCallback(ChangeCallback callback)
{
    if (!callback)
        return;
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_callback = std::move(callback);
}

// Waits for a running call to end, so after the return the old callback is not called again and
// what it uses may go away.
void CNetworkAddress::clearChangeCallback()
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    m_callback = nullptr;
}

bool CNetworkAddress::startWatcher()
{
    if (m_watcherThread.joinable())
        return false;
    const int stopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopEvent < 0)
        return false;
    const int routeSocket = openRouteSocket();
    m_watcherThread = Platform::ThreadLauncher::start(
        [this, routeSocket, stopEvent] { watchAddressChanges(routeSocket, stopEvent); });
    if (!m_watcherThread.joinable()) {
        if (routeSocket >= 0)
            ::close(routeSocket);
        ::close(stopEvent);
        return false;
    }
    // The thread has its own copy, so setting the member after the start races with nothing.
    m_stopEvent = stopEvent;
    return true;
}

bool CNetworkAddress::isWatching() const
{
    return m_watcherThread.joinable();
}

void CNetworkAddress::stopWatcher()
{
    if (m_watcherThread.joinable()) {
        const std::uint64_t one = 1;
        // An eventfd takes eight-byte writes; a non-zero count makes it readable and wakes the
        // poll.
        while (::write(m_stopEvent, &one, sizeof one) < 0 && errno == EINTR) {
        }
        // Joined before the close below, so the thread never polls a closed descriptor, whose
        // number might be reused. Must not be reached from the callback, which runs on the thread
        // being joined.
        m_watcherThread.join();
    }
    if (m_stopEvent >= 0) {
        ::close(m_stopEvent);
        m_stopEvent = -1;
    }
}

bool CNetworkAddress::enumerateAdapters(std::vector<AdapterEntry>& adapters) const
{
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return false;
    const std::vector<InterfaceRecord> interfaces = readInterfaces(list);
    ::freeifaddrs(list);
    // Entries are added after what the caller's vector already holds, and an interface without an
    // IPv4 address adds none.
    for (const InterfaceRecord& record : interfaces) {
        std::string mac = record.macAddress.empty() ? macFromSysfs(record.name) : record.macAddress;
        if (mac.empty())
            mac = formatMac(nullptr, 0);
        for (const auto& [address, mask] : record.addresses)
            adapters.push_back(AdapterEntry{address, mask, mac, record.name, record.running});
    }
    return true;
}

void CNetworkAddress::watchAddressChanges(int routeSocket, int stopEvent)
{
    for (;;) {
        if (routeSocket < 0)
            routeSocket = openRouteSocket();
        pollfd watched[2] = {{stopEvent, POLLIN, 0}, {routeSocket, POLLIN, 0}};
        // poll skips a negative descriptor, so while the socket is missing only the stop event is
        // waited for, for at most 1000 ms before the next attempt to open it. With a socket the
        // wait has no limit.
        const int ready = ::poll(watched, 2, routeSocket < 0 ? kReopenDelayMs : -1);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        if (watched[0].revents != 0)
            break;
        if (watched[1].revents == 0)
            continue;
        bool changed = false;
        if (!drainRouteSocket(routeSocket, changed)) {
            ::close(routeSocket);
            routeSocket = -1;
            // Messages may have been lost with the socket, so the failure counts as a change.
            changed = true;
        }
        if (changed)
            reportChange();
    }
    if (routeSocket >= 0)
        ::close(routeSocket);
}

void CNetworkAddress::reportChange()
{
    std::lock_guard<std::mutex> lock(m_callbackLock);
    if (!m_callback)
        return;
    try {
        m_callback();
    } catch (...) {
        // A failing callback must not end the watcher; the next change calls it again.
    }
}

} // namespace Network
