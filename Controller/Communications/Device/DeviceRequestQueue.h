#pragma once

#include "Controller/Communications/Transport/RequestRole.h"
#include "Controller/Communications/Transport/WaitingRequests.h"

#include <array>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include <boost/thread/thread.hpp>

namespace TRLN_Communications {

// The sending side of one device for the requests other threads hand it: a
// queue and a thread of its own that passes each request, in the order they
// came, to the device's send operation. Handing a request over never waits
// for a socket, so a device that stops reading stalls only its own sending
// side, never the thread that handed the request on (the GUI thread of a
// touch, the controller's worker). The thread starts with start (or the
// first request) and ends at stop.
//
// Requests pile up only behind a stalled send. While they wait, a newer
// value for a parameter replaces the one waiting for it and waits at the
// end (WaitingRequests), so what waits for values is bounded by the
// parameters and the last value set always goes out; every action waits.
// What waits is bounded by the memory it takes: when a request would take
// it beyond kMaxWaitingBytes, the requests can no longer all go out as they
// were made, so the queue drops what waits, refuses every later request
// and, once the send in progress has ended, tells its owner through
// `overflow`, which reports the device lost: it is read again when it
// reconnects. Nothing is dropped while the device still counts as
// connected, but for the requests refused until that report.
class DeviceRequestQueue
{
public:
    using Send = std::function<void(int requestType, std::string address, std::string value)>;
    using Overflow = std::function<void()>;

    // The most memory the waiting requests take at one time, counted as
    // WaitingRequests counts it.
    static constexpr std::size_t kMaxWaitingBytes = 16 * 1024 * 1024;

    // `overflow` is called at most once, on the queue's own thread.
    DeviceRequestQueue(Send send, Overflow overflow);
    // Stops the thread; never on the queue's own thread.
    ~DeviceRequestQueue();

    DeviceRequestQueue(const DeviceRequestQueue&) = delete;
    DeviceRequestQueue& operator=(const DeviceRequestQueue&) = delete;

    // Starts the queue's thread unless it runs. False when no thread could
    // be started; the owner then cannot use the queue and ends what needed
    // it. False after stop.
    bool start();
    // Queues one request and returns at once. False when it was refused:
    // after stop, beyond the bound (and after it), or when no thread could
    // be started.
    bool push(RequestRole role, int requestType, std::string address, std::string value);
    // Drops the waiting requests, lets the send in progress end and joins
    // the thread; later requests are refused. Never on the queue's own
    // thread. Harmless when repeated.
    void stop();
    // The memory the waiting requests take now.
    std::size_t waitingBytes();

private:
    struct Request
    {
        int type;
        std::string address;
        std::string value;

        std::string_view indexKey(RequestRole) const { return address; }
        std::array<const std::string*, 2> strings() const { return {&address, &value}; }
    };

    bool startLocked();
    void run();

    const Send m_send;
    const Overflow m_overflow;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    WaitingRequests<Request> m_waiting{kMaxWaitingBytes};
    bool m_overflowed = false;
    bool m_stopped = false;
    boost::thread m_thread;
};

} // namespace TRLN_Communications
