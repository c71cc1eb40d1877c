/*
 * Binds a listener in the constructor, takes one client in accept() and pushes text to it with
 * write(). accept() has to succeed before write() is used, and only once, since it starts the
 * drainer thread. That thread shares the connection descriptor with the writer until the
 * destructor stops it.
 */
#include "bench/FastLineWriter.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <random>

namespace {

std::string openingReplies(const std::string& productName)
{
    return "OK devstatus runmode normal\n"
           "OK devinfo productname \""
           + productName
           + "\"\n"
             "OK scpmode encoding utf8\n"
             "OK scpmode keepalive 10000\n"
             "OK scpmode valuetype raw\n";
}

std::uint32_t randomLoopbackHostAddress()
{
    std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<std::uint32_t> part(1, 254);
    return (127u << 24) | (part(generator) << 16) | (part(generator) << 8) | part(generator);
}

} // namespace

FastLineWriter::FastLineWriter(std::string productName)
    : m_productName(std::move(productName))
{
    // A taken address fails to bind, so each attempt draws a new one; after 20 failures m_listener
    // stays -1.
    for (int attempt = 0; attempt < 20 && m_listener < 0; ++attempt) {
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(kDazPort);
        m_hostAddress = randomLoopbackHostAddress();
        local.sin_addr.s_addr = htonl(m_hostAddress);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0 && ::listen(listener, 4) == 0)
            m_listener = listener;
        else
            ::close(listener);
    }
}

FastLineWriter::~FastLineWriter()
{
    // Shutdown wakes the drainer from its blocking recv; the close waits for the join, so the
    // descriptor stays valid while that thread uses it.
    if (m_connection >= 0)
        ::shutdown(m_connection, SHUT_RDWR);
    if (m_drainer.joinable())
        m_drainer.join();
    if (m_connection >= 0)
        ::close(m_connection);
    if (m_listener >= 0)
        ::close(m_listener);
}

bool FastLineWriter::accept()
{
    pollfd entry{m_listener, POLLIN, 0};
    if (m_listener < 0 || ::poll(&entry, 1, 5000) != 1)
        return false;
    m_connection = ::accept(m_listener, nullptr, nullptr);
    if (m_connection < 0)
        return false;
    const int noDelay = 1;
    ::setsockopt(m_connection, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay);
    m_drainer = std::thread([this] { drain(); });
    return write(openingReplies(m_productName));
}

bool FastLineWriter::write(const std::string& text)
{
    std::size_t sent = 0;
    while (sent < text.size()) {
        // send may take only part of the text, hence the loop; MSG_NOSIGNAL makes a broken
        // connection an error return instead of SIGPIPE.
        const ssize_t n = ::send(m_connection, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

void FastLineWriter::drain()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::recv(m_connection, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        // Counting newlines keeps the total right when a line is split across two reads.
        m_receivedLines.fetch_add(std::count(buffer, buffer + got, '\n'), std::memory_order_release);
    }
}
