#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// The device side of a DAZ connection for the speed measurements: listens on
// the DAZ port of a random loopback address, answers the opening exchange at
// once with canned replies (naming the product it is told), and then writes whatever it is given with one
// blocking send per call, so that the reader, never the writer, sets the
// pace. What the reader sends back (opening lines, keep-alives) is read and
// dropped on a thread of its own.
class FastLineWriter
{
public:
    static constexpr std::uint16_t kDazPort = 49280;

    // The opening replies name the product.
    explicit FastLineWriter(std::string productName = "DZM-16");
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
    // The lines the reader has sent so far.
    long receivedLines() const { return m_receivedLines.load(std::memory_order_acquire); }

private:
    void drain();

    int m_listener = -1;
    int m_connection = -1;
    std::uint32_t m_hostAddress = 0;
    std::string m_productName;
    std::atomic<long> m_receivedLines{0};
    std::thread m_drainer;
};
