/*
 * Passes one job at a time to a runnable that holds the global pool's single thread. The job slot
 * and the three flags are guarded by m_mutex and share one condition variable, so each wait tests
 * its own condition. There is one slot, so calls of run() must not overlap.
 */
#include "PictureHelper/DecodingThread.h"

#include <QRunnable>
#include <QThreadPool>

DecodingThread::DecodingThread()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    pool->start(QRunnable::create([this] { serve(); }));
}

DecodingThread::~DecodingThread()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_ending = true;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_ended; });
}

void DecodingThread::run(const std::function<void()>& job)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // A pointer is enough: run() returns only after the job has run.
    m_job = &job;
    m_ran = false;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_ran; });
}

void DecodingThread::serve()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_job != nullptr || m_ending; });
        // A waiting job is taken before m_ending is obeyed.
        if (m_job == nullptr) {
            m_ended = true;
            m_changed.notify_all();
            return;
        }
        const std::function<void()>* job = m_job;
        m_job = nullptr;
        lock.unlock();
        try {
            (*job)();
        } catch (...) {
            // Nothing escapes the thread: a job that threw leaves its
            // result as it was (an answer not made is Unreadable).
        }
        lock.lock();
        m_ran = true;
        m_changed.notify_all();
    }
}
