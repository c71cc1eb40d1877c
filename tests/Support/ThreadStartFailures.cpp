#include "tests/Support/ThreadStartFailures.h"

#include "tests/Support/ThreadStackRecording.h"

#include <cerrno>
#include <mutex>
#include <thread>

#include <dlfcn.h>
#include <pthread.h>

namespace {

struct Seed
{
    std::mutex lock;
    int pass = 0;
    int fail = 0;
    int failed = 0;
    bool anyThread = false;
    std::thread::id seeder;
};

Seed& seed()
{
    static Seed state;
    return state;
}

// Whether this start, on the calling thread, is one to fail.
bool takeFailure()
{
    Seed& state = seed();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.fail == 0 || (!state.anyThread && std::this_thread::get_id() != state.seeder))
        return false;
    if (state.pass > 0) {
        --state.pass;
        return false;
    }
    --state.fail;
    ++state.failed;
    return true;
}

} // namespace

void ThreadStartFailures::seed(int count, int after, From from)
{
    Seed& state = ::seed();
    std::lock_guard<std::mutex> guard(state.lock);
    state.fail = count;
    state.pass = after;
    state.failed = 0;
    state.anyThread = from == From::AnyThread;
    state.seeder = std::this_thread::get_id();
}

void ThreadStartFailures::clear()
{
    Seed& state = ::seed();
    std::lock_guard<std::mutex> guard(state.lock);
    state.fail = 0;
    state.pass = 0;
}

int ThreadStartFailures::failed()
{
    Seed& state = ::seed();
    std::lock_guard<std::mutex> guard(state.lock);
    return state.failed;
}

bool ThreadStartFailures::inFront()
{
    return ::dlsym(RTLD_DEFAULT, "pthread_create") == reinterpret_cast<void*>(&::pthread_create);
}

namespace {

// The pthread_create behind this one: the C library's (or a sanitizer's in
// front of it).
int nextCreate(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*), void* argument)
{
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create next = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "pthread_create"));
    return next(thread, attributes, body, argument);
}

} // namespace

int ThreadStartFailures::startUnwatched(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*),
                                        void* argument)
{
    return nextCreate(thread, attributes, body, argument);
}

// In front of the C library's: every thread the program starts comes here,
// to fail when seeded and to have its stack recorded when a recording takes it.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*),
                              void* argument) noexcept
{
    if (takeFailure())
        return EAGAIN;
    ThreadStackRecording::wrap(body, argument);
    const int result = nextCreate(thread, attributes, body, argument);
    if (result != 0)
        ThreadStackRecording::abandon(body, argument);
    return result;
}
