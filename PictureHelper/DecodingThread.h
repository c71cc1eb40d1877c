#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

// The one thread the picture helper decodes on: the only thread of Qt's
// global thread pool, taken for good by a runnable started once, here,
// before the helper confines itself. Qt's image code splits a large
// scaling or conversion over that pool unless it already runs on one of
// the pool's threads: run here, it starts no thread once the helper is
// confined. The pool keeps the thread for as long as the helper lives.
//
// A job is handed over through a slot read under a std::mutex, and its end
// told back through a std::condition_variable, so that ThreadSanitizer
// sees every handover (Qt's own synchronisation is not built with it).
// Should the pool's thread never start (no thread could be made), run()
// waits, and the kiosk's deadline ends the helper.
class DecodingThread
{
public:
    DecodingThread();
    // Ends the runnable and waits for its end.
    ~DecodingThread();
    DecodingThread(const DecodingThread&) = delete;
    DecodingThread& operator=(const DecodingThread&) = delete;

    // Runs `job` on the decoding thread and returns once it has run.
    void run(const std::function<void()>& job);

private:
    void serve();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // The job waiting to run (null when none), whether it ran, whether the
    // runnable is to end, and whether it ended.
    const std::function<void()>* m_job = nullptr;
    bool m_ran = false;
    bool m_ending = false;
    bool m_ended = false;
};
