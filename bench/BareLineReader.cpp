/*
 * Connects over TCP and turns each matching notification line into a record for the sink. The
 * constructor connects and starts the thread, run() gathers bytes into lines, and handleLine()
 * parses a line and calls the sink on that thread. The destructor joins the thread, so it must not
 * run from inside the sink.
 */
#include "bench/BareLineReader.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

BareLineReader::BareLineReader(std::uint32_t hostAddress, std::uint16_t port, RecordSink sink)
    : m_sink(std::move(sink))
{
    const int handle = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    peer.sin_addr.s_addr = htonl(hostAddress);
    // On failure m_socket stays -1 and no thread starts, so the destructor has nothing to undo.
    if (::connect(handle, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(handle);
        return;
    }
    // Set before the thread starts, because run() reads it without a lock.
    m_socket = handle;
    m_thread = std::thread([this] { run(); });
}

BareLineReader::~BareLineReader()
{
    // Shutting down makes a blocked recv return, which ends run(). The handle is closed only after
    // the join, so the thread cannot read from a closed or reused one.
    if (m_socket >= 0)
        ::shutdown(m_socket, SHUT_RDWR);
    if (m_thread.joinable())
        m_thread.join();
    if (m_socket >= 0)
        ::close(m_socket);
}

void BareLineReader::run()
{
    std::vector<char> buffer(64 * 1024);
    std::size_t filled = 0;
    for (;;) {
        const ssize_t got = ::recv(m_socket, buffer.data() + filled, buffer.size() - filled, 0);
        if (got <= 0)
            return;
        filled += static_cast<std::size_t>(got);
        const char* start = buffer.data();
        const char* end = buffer.data() + filled;
        while (const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end - start))) {
            handleLine(start, newline);
            start = newline + 1;
        }
        // The unfinished line moves to the front and the next recv appends to it: 100 bytes with
        // the last newline at offset 79 leave 20.
        filled = static_cast<std::size_t>(end - start);
        std::memmove(buffer.data(), start, filled);
        // With no room left, recv would be asked for 0 bytes, and its result of 0 would end the
        // loop.
        if (filled == buffer.size())
            filled = 0; // a line longer than the buffer is dropped
    }
}

// "NOTIFY set <address> <x> <y> <value> "<text>"" becomes a value record.
void BareLineReader::handleLine(const char* begin, const char* end)
{
    std::array<std::string_view, 8> words;
    std::size_t count = 0;
    const char* p = begin;
    while (p < end && count < words.size()) {
        while (p < end && *p == ' ')
            ++p;
        if (p == end)
            break;
        const char* wordEnd = nullptr;
        if (*p == '"') {
            ++p;
            wordEnd = static_cast<const char*>(std::memchr(p, '"', end - p));
            if (!wordEnd)
                wordEnd = end;
            words[count++] = std::string_view(p, wordEnd - p);
            p = wordEnd + 1;
        } else {
            wordEnd = static_cast<const char*>(std::memchr(p, ' ', end - p));
            if (!wordEnd)
                wordEnd = end;
            words[count++] = std::string_view(p, wordEnd - p);
            p = wordEnd;
        }
    }
    // The text is optional, the first six words are not. NOTIFY set A/b 0 1 -5 "-5.0 dB" gives
    // seven words: key "A/b 0 1", value -5, text -5.0 dB.
    if (count < 6 || words[0] != "NOTIFY" || words[1] != "set")
        return;
    std::string key;
    key.reserve(words[2].size() + words[3].size() + words[4].size() + 2);
    key.append(words[2]).append(1, ' ').append(words[3]).append(1, ' ').append(words[4]);
    // strtol needs a terminated string, which a string_view does not promise, hence the copy; a
    // word that is no number gives 0.
    const auto value = static_cast<std::int32_t>(std::strtol(std::string(words[5]).c_str(), nullptr, 10));
    const TRLN_Communications::NormalReceiveData record(0, std::move(key), TRLN_Communications::ReceiveData::SetGetReply,
                                                        0, value, std::string(count > 6 ? words[6] : std::string_view()),
                                                        false);
    m_sink(record);
}
