#include "Controller/WorkerStrand.h"

#include <boost/asio/post.hpp>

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
    const std::uint64_t generation = m_generation.load();
    boost::asio::post(m_strand, [this, generation, handler = std::move(handler)] {
        if (generation != m_generation.load())
            return;
        try {
            handler();
        } catch (...) {
            // The worker keeps running; the event is lost, nothing else.
        }
    });
}

void WorkerStrand::start()
{
    if (m_thread)
        return;
    m_ioService.restart();
    m_thread = std::make_unique<std::thread>([this] { m_ioService.run(); });
}

void WorkerStrand::stop()
{
    m_ioService.stop();
    if (m_thread && m_thread->get_id() != std::this_thread::get_id()) {
        m_thread->join();
        m_thread.reset();
    }
}

void WorkerStrand::retire()
{
    ++m_generation;
}
