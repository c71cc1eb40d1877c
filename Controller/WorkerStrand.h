#pragma once

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/io_context_strand.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <boost/thread/thread.hpp>

// The controller's worker: an I/O service kept alive by a work guard for the
// worker's whole life, one strand on it, and one thread that runs the
// service while communication runs. Handlers run one at a time, in posting
// order.
//
// Handlers are bound to the run they were posted in: retire() makes every
// handler posted so far a no-op, so that events queued for a stopped
// communication or a closed project never reach the next one.
//
// Posted handlers wait in a queue of the strand's own; one strand handler
// runs all that are queued, and only a post into an empty queue asks the
// service for that handler. A device thread posting a burst of events wakes
// the worker once for the burst, not once per event.
//
// post() and retire() may be called from any thread; start(), stop() and
// the destructor only from the owner's thread, which alone touches the
// thread object.
class WorkerStrand
{
public:
    WorkerStrand();
    WorkerStrand(const WorkerStrand&) = delete;
    WorkerStrand& operator=(const WorkerStrand&) = delete;
    ~WorkerStrand();

    // Queues a handler. An exception it throws ends only that handler.
    void post(std::function<void()> handler);
    // Makes the service runnable again and starts the thread unless it runs.
    // False when no thread could be started: handlers then wait queued
    // until a later start succeeds.
    bool start();
    // Stops the service (the running handler finishes, the queued ones stay
    // queued) and joins the thread. Not from a handler.
    void stop();
    // Every handler posted until now will be dropped instead of run.
    void retire();

private:
    struct Queued
    {
        std::uint64_t generation;
        std::function<void()> handler;
    };

    // Runs the queued handlers, also those queued while it runs, until the
    // queue is empty or the worker stops.
    void drain();
    void run(Queued& queued) const;

    boost::asio::io_context m_ioService;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> m_workGuard;
    boost::asio::io_context::strand m_strand;
    boost::thread m_thread;
    std::atomic<std::uint64_t> m_generation{0};
    std::atomic<bool> m_stopping{false};
    std::mutex m_queueLock;
    std::deque<Queued> m_queue;
    // A drain is posted to the strand and has not yet found the queue empty.
    bool m_drainPosted = false;
};
