/*
 * Cycles through the targets over a single connection, one exchange at a time. run() sets the
 * pace, while exchange() sends a request and reads until the length announced in the headers has
 * arrived. A failed exchange ends run() with 1, and a body that does not parse as JSON counts as
 * one.
 */
#include "bench/PlainStatusPoller.h"

#include "bench/PlainConnection.h"

#include <QByteArray>
#include <QJsonDocument>

#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

PlainStatusPoller::PlainStatusPoller(std::string address, std::uint16_t port, std::vector<std::string> targets,
                                     std::chrono::milliseconds gap, std::chrono::milliseconds idle)
    : address_(std::move(address)), port_(port), targets_(std::move(targets)), gap_(gap), idle_(idle)
{
}

int PlainStatusPoller::run()
{
    const int socket = PlainConnection::open(address_, port_);
    if (socket < 0) {
        std::fprintf(stderr, "plain status poll: cannot connect to %s\n", address_.c_str());
        return 1;
    }
    for (;;) {
        for (std::size_t index = 0; index < targets_.size(); ++index) {
            if (!exchange(socket, targets_[index])) {
                std::fprintf(stderr, "plain status poll: the connection was lost\n");
                return 1;
            }
            // Three targets give the waits gap, gap, idle.
            std::this_thread::sleep_for(index + 1 < targets_.size() ? gap_ : idle_);
        }
    }
}

// One request and its whole answer: what arrives beyond the headers' end is
// kept for the body; the body's JSON is read as a document.
bool PlainStatusPoller::exchange(int socket, const std::string& target)
{
    const std::string request = "GET " + target + " HTTP/1.1\r\n\r\n";
    if (::send(socket, request.data(), request.size(), MSG_NOSIGNAL) != ssize_t(request.size()))
        return false;
    QByteArray answer;
    char buffer[4096];
    int headerEnd = -1;
    long long length = -1;
    // length stays -1 until the headers are complete. With headers of 80 bytes and a
    // Content-Length of 20, the loop then ends at 100 bytes.
    while (length < 0 || answer.size() < headerEnd + length) {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return false;
        answer.append(buffer, int(got));
        // Searches all that has come so far, so an empty line split between two reads is still
        // found.
        if (headerEnd < 0 && (headerEnd = answer.indexOf("\r\n\r\n")) >= 0) {
            headerEnd += 4;
            const int field = answer.indexOf("Content-Length:");
            // A match beyond the headers' end is text of the body, not a field.
            if (field < 0 || field > headerEnd)
                return false;
            length = std::atoll(answer.constData() + field + int(std::strlen("Content-Length:")));
        }
    }
    return !QJsonDocument::fromJson(answer.mid(headerEnd, int(length))).isNull();
}
