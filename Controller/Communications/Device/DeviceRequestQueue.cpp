#include "Controller/Communications/Device/DeviceRequestQueue.h"

#include <system_error>

namespace TRLN_Communications {

DeviceRequestQueue::DeviceRequestQueue(Send send)
    : m_send(std::move(send))
{
}

DeviceRequestQueue::~DeviceRequestQueue()
{
    stop();
}

bool DeviceRequestQueue::push(int requestType, std::string address, std::string value)
{
    const std::size_t bytes = address.size() + value.size();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stopped || bytes > kMaxWaitingBytes - m_waitingBytes)
        return false;
    if (!m_thread.joinable()) {
        try {
            m_thread = std::thread(&DeviceRequestQueue::run, this);
        } catch (const std::system_error&) {
            return false;
        }
    }
    m_waiting.push_back(Request{requestType, std::move(address), std::move(value)});
    m_waitingBytes += bytes;
    m_changed.notify_one();
    return true;
}

void DeviceRequestQueue::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
        m_waiting.clear();
        m_waitingBytes = 0;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

void DeviceRequestQueue::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_stopped || !m_waiting.empty(); });
        if (m_stopped)
            return;
        Request request = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_waitingBytes -= request.address.size() + request.value.size();
        lock.unlock();
        try {
            if (m_send)
                m_send(request.type, std::move(request.address), std::move(request.value));
        } catch (...) {
            // A request that cannot be sent is dropped; the next one goes on.
        }
        lock.lock();
    }
}

} // namespace TRLN_Communications
