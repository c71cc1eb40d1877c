#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace TRLN_Communications {

// The sending side of one device for the requests other threads hand it: a
// queue and a thread of its own that passes each request, in the order they
// came, to the device's send operation. Handing a request over never waits
// for a socket, so a device that stops reading stalls only its own sending
// side, never the thread that handed the request on (the GUI thread of a
// touch, the controller's worker). The thread starts with the first request
// and ends at stop.
//
// What waits is bounded: a request that would take the waiting requests
// beyond kMaxWaitingBytes is dropped. Requests pile up only behind a stalled
// send, and a stalled send ends within its time limit, after which the
// device counts as lost and the rest goes through at once.
class DeviceRequestQueue
{
public:
    using Send = std::function<void(int requestType, std::string address, std::string value)>;

    // The most address and value bytes that wait at one time.
    static constexpr std::size_t kMaxWaitingBytes = 16 * 1024 * 1024;

    explicit DeviceRequestQueue(Send send);
    // Stops the thread; never on the queue's own thread.
    ~DeviceRequestQueue();

    DeviceRequestQueue(const DeviceRequestQueue&) = delete;
    DeviceRequestQueue& operator=(const DeviceRequestQueue&) = delete;

    // Queues one request and returns at once. False when it was dropped:
    // after stop, beyond the bound, or when no thread could be started.
    bool push(int requestType, std::string address, std::string value);
    // Drops the waiting requests, lets the send in progress end and joins
    // the thread; later requests are dropped. Never on the queue's own
    // thread. Harmless when repeated.
    void stop();

private:
    struct Request
    {
        int type;
        std::string address;
        std::string value;
    };

    void run();

    const Send m_send;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Request> m_waiting;
    std::size_t m_waitingBytes = 0;
    bool m_stopped = false;
    std::thread m_thread;
};

} // namespace TRLN_Communications
