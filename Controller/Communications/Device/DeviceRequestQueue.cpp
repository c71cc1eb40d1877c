/*
 * Passes requests from any number of threads to one sending thread. push stores a request under
 * m_mutex and wakes run, which takes one at a time and calls m_send with the mutex released. A
 * push over the bound discards everything waiting, and run then calls m_overflow instead of
 * sending. After stop nothing more is accepted, and the queue cannot be started again.
 */
#include "Controller/Communications/Device/DeviceRequestQueue.h"

#include "Platform/ThreadLauncher.h"

namespace TRLN_Communications {

DeviceRequestQueue::DeviceRequestQueue(Send send, Overflow overflow)
    : m_send(std::move(send)), m_overflow(std::move(overflow))
{
}

DeviceRequestQueue::~DeviceRequestQueue()
{
    stop();
}

bool DeviceRequestQueue::start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_stopped && startLocked();
}

bool DeviceRequestQueue::startLocked()
{
    if (!m_thread.joinable())
        m_thread = Platform::ThreadLauncher::start([this] { run(); });
    return m_thread.joinable();
}

bool DeviceRequestQueue::push(RequestRole role, int requestType, std::string address, std::string value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The first push starts the thread if start has not; without a thread the request is refused
    // rather than left waiting.
    if (m_stopped || m_overflowed || !startLocked())
        return false;
    using Outcome = WaitingRequests<Request>::Outcome;
    if (m_waiting.push(role, Request{requestType, std::move(address), std::move(value)}) == Outcome::OverBound) {
        m_overflowed = true;
        m_waiting.clear();
    }
    m_changed.notify_one();
    return !m_overflowed;
}

void DeviceRequestQueue::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_waiting.clear();
        m_changed.notify_all();
    }
    // Joined without the mutex, which run must retake to see m_stopped. A send in progress
    // finishes first, and the sending thread itself must not call this.
    if (m_thread.joinable())
        m_thread.join();
}

std::size_t DeviceRequestQueue::waitingBytes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waiting.cost();
}

void DeviceRequestQueue::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopped || m_overflowed || !m_waiting.empty(); });
        // Tested before the overflow, so a queue stopped by then makes no overflow call.
        if (m_stopped)
            return;
        if (m_overflowed) {
            lock.unlock();
            try {
                if (m_overflow)
                    m_overflow();
            } catch (...) {
                // The owner's report failed; nothing more goes out either way.
            }
            lock.lock();
            m_changed.wait(lock, [this] { return m_stopped; });
            return;
        }
        std::optional<Request> request = m_waiting.take();
        lock.unlock();
        try {
            if (m_send)
                m_send(request->type, std::move(request->address), std::move(request->value));
        } catch (...) {
            // A request that cannot be sent is dropped; the next one goes on.
        }
        lock.lock();
    }
}

} // namespace TRLN_Communications
