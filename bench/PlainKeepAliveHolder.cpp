/*
 * Opens the connections one after another, then serves them all from one poll loop. links and due
 * run in parallel: entry i of both belongs to the same connection. Each pass sends what is due,
 * sleeps until input or the earliest due time, then reads what came; a failed connect, send or
 * read ends run() with 1.
 */
#include "bench/PlainKeepAliveHolder.h"

#include "bench/PlainConnection.h"

#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

constexpr char kKeepAlive[] = "devstatus runmode\n";
// Without the terminating zero: 18 bytes go out, not 19.
constexpr ssize_t kKeepAliveLength = sizeof kKeepAlive - 1;

} // namespace

PlainKeepAliveHolder::PlainKeepAliveHolder(std::vector<std::string> addresses, std::uint16_t port,
                                           std::chrono::milliseconds period)
    : addresses_(std::move(addresses)), port_(port), period_(period)
{
}

int PlainKeepAliveHolder::run()
{
    std::vector<pollfd> links;
    std::vector<Clock::time_point> due;
    for (const std::string& address : addresses_) {
        const int socket = PlainConnection::open(address, port_);
        if (socket < 0) {
            std::fprintf(stderr, "plain keep-alives: cannot connect to %s\n", address.c_str());
            return 1;
        }
        links.push_back({socket, POLLIN, 0});
        due.push_back(Clock::now());
    }
    char buffer[4096];
    for (;;) {
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < links.size(); ++i) {
            if (due[i] > now)
                continue;
            if (::send(links[i].fd, kKeepAlive, kKeepAliveLength, MSG_NOSIGNAL) != kKeepAliveLength) {
                std::fprintf(stderr, "plain keep-alives: a link was lost\n");
                return 1;
            }
            // Counted from the old due time, not from now, so that late wake-ups do not add up
            // over the periods.
            due[i] += period_;
        }
        const Clock::time_point next = *std::min_element(due.begin(), due.end());
        // Rounded up: 0.4 ms cut to 0 would make the loop spin until the due time. A time already
        // past becomes 0 below, since a negative timeout makes poll() wait without end.
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now());
        const int ready = ::poll(links.data(), links.size(), int(std::max<long long>(wait.count(), 0)));
        if (ready < 0 && errno != EINTR)
            return 1;
        for (pollfd& link : links) {
            if ((link.revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            // One read a pass is enough, as poll() reports the link again while bytes remain.
            if (::recv(link.fd, buffer, sizeof buffer, 0) <= 0) {
                std::fprintf(stderr, "plain keep-alives: a link was lost\n");
                return 1;
            }
        }
    }
}
