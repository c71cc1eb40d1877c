#pragma once

#include "Controller/Communications/Device/ProtocolTimeouts.h"
#include "Controller/Communications/Transport/TCPCommunication.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace TRLN_Communications {

class IDazCommDelegate;

// The transport of the DAZ text protocol: a TCP connection carrying lines.
// Each receive cycle delivers one line (including its newline) to the
// delegate. The send half has no thread of its own: the process's shared
// KeepAliveClock asks the device for its keep-alive, at once when the
// threads start and then every kKeepAlivePeriodMs, together with the other
// links' keep-alives that are due about then.
//
// Received bytes are read into one buffer as they come, as much as the
// socket holds, and split into lines there; a line is handed to the delegate
// straight from that buffer. A cycle hands over the lines that are buffered
// already, up to kLinesPerCycle, one call each; the bytes after them stay
// buffered for the next cycle, which then needs no system call.
//
// A device streaming values sends them a line at a time, and without care
// every line would cost a wake-up, a poll and a read of its own, and a post
// to the controller's worker. So a cycle that leaves no whole line buffered,
// after a read that brought only a trickle (under kTrickleBytes) within
// kStreamGap of the read before it, ends with a short gathering pause
// (kGatherPause): the lines that come meanwhile are then read and handed on
// together. A burst or a bulk transfer fills its reads and is read on
// without pauses. The first line after a quiet spell (a keep-alive's answer
// on a link at rest) is neither delayed nor followed by a pause, which would
// only wake the thread once more for nothing; a line that follows a trickle
// within the pause waits at most the pause.
//
// A receive failure (silence for the silence limit; the device closing the
// connection, a socket error, a line longer than kMaxLineLength) means the
// connection is lost: the transport stops its own threads and reports
// failedToReceive once. Silence is counted from the device's last answer,
// a line the device object recognised (noteAnswer), not from the last byte:
// what a device sends back to a bare keep-alive (an empty line, say) keeps
// no link alive. Time the delegate takes with a line counts as silence.
// So that a device that answers only questions stays connected, the device
// object asks one with the keep-alive whenever answerDue says the silence
// limit could otherwise pass before the next keep-alive.
class DAZCommunication : public TCPCommunication
{
public:
    static constexpr std::uint16_t kPort = 49280;
    static constexpr std::int32_t kKeepAlivePeriodMs = 8000;
    static constexpr int kReceiveTimeoutSeconds = 10;
    // The longest line accepted, newline included.
    static constexpr std::size_t kMaxLineLength = 64 * 1024;
    // The longest request line sent, newline included. A device repeats a
    // request in its answer, after words of its own ("OK set ...", and
    // "NOTIFY set ..." in what its other clients are told), and that answer
    // must stay a line its clients take (kMaxLineLength): the room left for
    // those words is kAnswerRoom.
    static constexpr std::size_t kAnswerRoom = 64;
    static constexpr std::size_t kMaxRequestLength = kMaxLineLength - kAnswerRoom;
    // What one read asks the socket for at least.
    static constexpr std::size_t kReadSize = 64 * 1024;
    // The receive buffer's size: a whole line of the largest length and one
    // read behind it.
    static constexpr std::size_t kReceiveBufferSize = kMaxLineLength + kReadSize;
    // The most lines one receive cycle hands over.
    static constexpr int kLinesPerCycle = 64;
    // The pause after a cycle that emptied the buffer filled by a trickle.
    static constexpr std::chrono::milliseconds kGatherPause{1};
    static constexpr std::size_t kTrickleBytes = 2048;
    // Reads closer together than this are a stream, and a trickle in a
    // stream is followed by the gathering pause.
    static constexpr std::chrono::milliseconds kStreamGap{100};
    // The time a question sent with a keep-alive leaves the device to answer
    // before the silence limit.
    static constexpr std::chrono::milliseconds kAnswerAllowance{1000};

    DAZCommunication(ICommunicationDelegate* delegate, IDazCommDelegate* keepAliveDelegate);
    ~DAZCommunication() override;

    bool sendThread() override;
    bool receiveThread() override;

    // The silence limit and its clock (ProtocolTimeouts::silence and now);
    // before initialize only.
    void setSilenceLimit(std::chrono::milliseconds limit, std::function<ProtocolTimeouts::Clock::time_point()> now);
    // What the gathering pause does (by default it sleeps kGatherPause);
    // before the threads run only. The silence limit's clock also tells
    // the reads of a stream from a line after a quiet spell.
    void setGatherPause(std::function<void()> pause);

    // ipAddress in host byte order (unlike the TCP base), port in host order.
    // Creates the thread manager on the first call; the silence counts from
    // here until the first answer.
    void initialize(std::uint32_t ipAddress, std::uint16_t port) override;
    // Copies the next line into `line` (the bytes after its newline stay for
    // the next call). Waits for further bytes until the silence limit after
    // the last byte received. Returns the line length, or -1 when the device closed
    // the connection, the socket failed, the rest of a line did not come or
    // the line grew beyond kMaxLineLength. Reads the transport's own socket.
    int receive(Platform::Socket& socket, std::vector<char>& line) override;
    bool messageWaiting() const override;
    // Where the receive buffer's kReceiveBufferSize bytes of pages are
    // mapped: null until the device has sent something. The link maps them
    // once and returns them to the system when it is deleted. The receive
    // thread sets it before it hands over the first line.
    const void* receiveBufferPages() const;
    // Whether the caller is this transport's receive thread, the one
    // thread that moves its buffer (and so may ask messageWaiting).
    bool onReceiveThread() const;

    // A line of the device was an answer: the silence counts from now.
    // Safe from any thread.
    void noteAnswer();
    // Whether a keep-alive sent now must ask the device for an answer: its
    // last answer is so old that, were the next keep-alive the first to
    // ask, its answer could come after the silence limit. Safe from any
    // thread.
    bool answerDue() const;

private:
    // The next line, newline included, as a view into the buffer that stays
    // valid until the next read. False as receive fails.
    bool readLine(std::string_view& line);
    // Reads what the socket holds into the buffer, waiting for it when
    // nothing is there. False when nothing came or the socket failed.
    bool fill();
    // Waits until the socket has bytes, at most until the silence limit
    // after the last answer has passed on the link's clock. False when the
    // limit passed or the wait failed.
    bool waitForBytes();
    // Where the next newline is in the buffered bytes; searches only what it
    // has not searched before.
    const char* findNewline();

    IDazCommDelegate* keepAliveDelegate_;
    std::chrono::milliseconds m_silenceLimit{std::chrono::seconds(kReceiveTimeoutSeconds)};
    std::function<ProtocolTimeouts::Clock::time_point()> m_now = ProtocolTimeouts::Clock::now;
    std::function<void()> m_gatherPause = [] { std::this_thread::sleep_for(kGatherPause); };
    // When the last byte came (or the connection was opened); the receive
    // thread alone uses it after initialize.
    ProtocolTimeouts::Clock::time_point m_lastByte;
    // Returns the buffer's pages to the system.
    struct ReleasePages
    {
        void operator()(char* pages) const;
    };
    // When the last answer was noted (or the connection opened).
    std::atomic<ProtocolTimeouts::Clock::time_point> m_lastAnswer{};
    // The receive thread, once its first cycle has begun.
    std::atomic<std::thread::id> m_receiveThread{};
    // Taken once, kMaxLineLength plus one read's size, and not cleared:
    // only the bytes received are ever read, and the pages of the buffer
    // are touched only as far as the most the device had waiting at one
    // time fills it (see fill). The buffer is
    // pages of its own, not heap memory, and goes back to the system whole
    // when the connection ends: from the heap it came out of the allocator
    // arena of the receive thread, where smaller blocks that outlived the
    // connection took parts of its room, so that every short connection
    // left the process larger.
    std::unique_ptr<char, ReleasePages> m_buffer;
    // The buffered bytes not yet handed out are [m_begin, m_end); those up to
    // m_searched hold no newline.
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    std::size_t m_searched = 0;
    // How many bytes the last read brought, and whether it came within
    // kStreamGap of the read before it.
    std::size_t m_lastRead = 0;
    bool m_lastReadStreams = false;
};

} // namespace TRLN_Communications
