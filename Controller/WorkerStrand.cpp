#include "Controller/WorkerStrand.h"

#include "Platform/ThreadLauncher.h"

#include <boost/asio/post.hpp>

#include <iterator>

WorkerStrand::WorkerStrand()
    : m_workGuard(boost::asio::make_work_guard(m_ioService))
    , m_strand(m_ioService)
{
}

WorkerStrand::~WorkerStrand()
{
    stop();
    m_workGuard.reset();
}

void WorkerStrand::post(std::function<void()> handler)
{
    Queued queued{m_generation.load(), std::move(handler)};
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(std::move(queued));
        if (m_drainPosted)
            return;
        m_drainPosted = true;
    }
    boost::asio::post(m_strand, [this] { drain(); });
}

void WorkerStrand::drain()
{
    std::deque<Queued> batch;
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            if (m_queue.empty()) {
                m_drainPosted = false;
                return;
            }
            batch.swap(m_queue);
        }
        while (!batch.empty()) {
            if (m_stopping.load()) {
                // What is left stays queued, in its order, ahead of what came
                // meanwhile; the drain runs again when the worker starts.
                {
                    std::lock_guard<std::mutex> lock(m_queueLock);
                    m_queue.insert(m_queue.begin(), std::make_move_iterator(batch.begin()),
                                   std::make_move_iterator(batch.end()));
                }
                boost::asio::post(m_strand, [this] { drain(); });
                return;
            }
            run(batch.front());
            batch.pop_front();
        }
    }
}

void WorkerStrand::run(Queued& queued) const
{
    if (queued.generation != m_generation.load())
        return;
    try {
        queued.handler();
    } catch (...) {
        // The worker keeps running; the event is lost, nothing else.
    }
}

bool WorkerStrand::start()
{
    if (m_thread.joinable())
        return true;
    m_stopping = false;
    m_ioService.restart();
    m_thread = Platform::ThreadLauncher::start([this] {
        try {
            m_ioService.run();
        } catch (...) {
            // Every handler catches its own exceptions; only a failing
            // service comes here, and the worker ends.
        }
    });
    return m_thread.joinable();
}

void WorkerStrand::stop()
{
    m_stopping = true;
    m_ioService.stop();
    if (m_thread.joinable() && m_thread.get_id() != boost::this_thread::get_id())
        m_thread.join();
}

void WorkerStrand::retire()
{
    ++m_generation;
}
