#pragma once

#include <cstdint>
#include <string>
#include <thread>

// The device side of a DAZ connection for the speed measurements: listens on
// the DAZ port of a random loopback address, answers the opening exchange at
// once with canned replies, and then writes whatever it is given with one
// blocking send per call, so that the reader, never the writer, sets the
// pace. What the reader sends back (opening lines, keep-alives) is read and
// dropped on a thread of its own.
class FastLineWriter
{
public:
    static constexpr std::uint16_t kDazPort = 49280;

    FastLineWriter();
    ~FastLineWriter();
    FastLineWriter(const FastLineWriter&) = delete;
    FastLineWriter& operator=(const FastLineWriter&) = delete;

    bool listening() const { return m_listener >= 0; }
    // Host byte order.
    std::uint32_t hostAddress() const { return m_hostAddress; }

    // Waits for the reader's connection and sends the opening replies.
    bool accept();
    // One send of the whole text; false when the connection broke.
    bool write(const std::string& text);

private:
    void drain();

    int m_listener = -1;
    int m_connection = -1;
    std::uint32_t m_hostAddress = 0;
    std::thread m_drainer;
};
