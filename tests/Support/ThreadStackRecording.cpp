/*
 * Learns the stack size threads really get by making them measure it before their own work. wrap()
 * swaps a start's body and argument for recordThenRun and a heap-allocated Wrapped; the new thread
 * frees that, notes its size and runs the original body. abandon() frees it instead for a thread
 * that will never run. One process-wide state holds the sizes, and a generation number ties each
 * thread to the recording it was started under.
 */
#include "tests/Support/ThreadStackRecording.h"

#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <new>
#include <thread>

#include <pthread.h>

namespace {

struct Recording
{
    std::mutex lock;
    std::condition_variable recorded;
    // Of the recording that lives now; 0 when none does.
    unsigned generation = 0;
    // Not reset when a recording ends, so a late thread of recording 1 does not match recording 2.
    unsigned lastGeneration = 0;
    bool anyThread = false;
    std::thread::id maker;
    std::vector<std::size_t> stacks;
};

// Never destroyed: a thread recorded late may still come here while the
// program ends.
Recording& recording()
{
    static Recording* state = new Recording;
    return *state;
}

// A body with the recording it was started under.
struct Wrapped
{
    void* (*body)(void*);
    void* argument;
    unsigned generation;
};

} // namespace

std::size_t ThreadStackRecording::ownStackBytes()
{
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0)
        return 0;
    std::size_t bytes = 0;
    ::pthread_attr_getstacksize(&attributes, &bytes);
    ::pthread_attr_destroy(&attributes);
    return bytes;
}

std::size_t ThreadStackRecording::grantedFor(std::size_t requested)
{
    static std::mutex lock;
    static std::map<std::size_t, std::size_t> known;
    // Held while the measuring thread runs, so callers asking for the same size at once share one
    // measurement.
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto found = known.find(requested); found != known.end())
        return found->second;
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0)
        return 0;
    std::size_t granted = 0;
    pthread_t thread;
    const bool started = ::pthread_attr_setstacksize(&attributes, requested) == 0
        && ThreadStartFailures::startUnwatched(
               &thread, &attributes,
               [](void* into) -> void* {
                   *static_cast<std::size_t*>(into) = ThreadStackRecording::ownStackBytes();
                   return nullptr;
               },
               &granted)
            == 0;
    ::pthread_attr_destroy(&attributes);
    // Only a started thread may be joined. A failed start is not remembered, so the next call
    // tries again.
    if (!started)
        return 0;
    ::pthread_join(thread, nullptr);
    known.emplace(requested, granted);
    return granted;
}

namespace {

void* recordThenRun(void* argument)
{
    // Copied out so that the Wrapped is freed before the body runs, even if the body ends by
    // pthread_exit.
    const Wrapped wrapped = *static_cast<Wrapped*>(argument);
    delete static_cast<Wrapped*>(argument);
    const std::size_t bytes = ThreadStackRecording::ownStackBytes();
    {
        Recording& state = recording();
        std::lock_guard<std::mutex> guard(state.lock);
        // False once the recording has ended (0) or another has begun; the thread then runs its
        // body unrecorded.
        if (state.generation == wrapped.generation) {
            state.stacks.push_back(bytes);
            state.recorded.notify_all();
        }
    }
    // Runs outside the lock: a body that starts threads may reach wrap(), which takes the same
    // mutex.
    return wrapped.body(wrapped.argument);
}

} // namespace

ThreadStackRecording::ThreadStackRecording(ThreadStartFailures::From from)
{
    if (!ThreadStartFailures::inFront())
        std::fprintf(stderr, "thread starts do not pass the tests' pthread_create: nothing is recorded\n");
    Recording& state = recording();
    std::lock_guard<std::mutex> guard(state.lock);
    state.generation = ++state.lastGeneration;
    state.anyThread = from == ThreadStartFailures::From::AnyThread;
    state.maker = std::this_thread::get_id();
    state.stacks.clear();
}

ThreadStackRecording::~ThreadStackRecording()
{
    Recording& state = recording();
    std::lock_guard<std::mutex> guard(state.lock);
    // From here wrap() leaves new starts as they are.
    state.generation = 0;
    state.stacks.clear();
}

std::vector<std::size_t> ThreadStackRecording::waitFor(std::size_t count, std::chrono::milliseconds timeout) const
{
    Recording& state = recording();
    std::unique_lock<std::mutex> guard(state.lock);
    // After a timeout the caller gets the sizes noted so far, which may be fewer than `count`.
    state.recorded.wait_for(guard, timeout, [&state, count] { return state.stacks.size() >= count; });
    return state.stacks;
}

void ThreadStackRecording::wrap(void* (*&body)(void*), void*& argument)
{
    Recording& state = recording();
    unsigned generation = 0;
    {
        std::lock_guard<std::mutex> guard(state.lock);
        if (state.generation == 0 || (!state.anyThread && std::this_thread::get_id() != state.maker))
            return;
        generation = state.generation;
    }
    // When memory runs out, body and argument stay unchanged and the thread starts unrecorded.
    auto* wrapped = new (std::nothrow) Wrapped{body, argument, generation};
    if (!wrapped)
        return;
    body = recordThenRun;
    argument = wrapped;
}

void ThreadStackRecording::abandon(void* (*body)(void*), void* argument)
{
    // The body tells whether wrap() replaced the argument; otherwise it belongs to the caller and
    // must not be deleted.
    if (body == recordThenRun)
        delete static_cast<Wrapped*>(argument);
}
