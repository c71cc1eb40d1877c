#pragma once

#include <pthread.h>

// Makes thread starts fail the way the system fails them when it has no
// thread to give (no address space for the stack, the thread limit reached):
// pthread_create answers EAGAIN. A test program that uses this puts it in
// front of the system's pthread_create for every thread it starts, the
// standard library's, Boost's and Qt's alike; nothing changes until a test
// seeds failures.
class ThreadStartFailures
{
public:
    // Whose starts count: only those made on the thread that seeds (so that
    // threads of simulators and peers running meanwhile are left alone), or
    // those of every thread (for a place that starts its thread from a
    // thread of its own).
    enum class From { ThisThread, AnyThread };

    // Of the next starts, the first `after` go through and the `count` after
    // them fail. Replaces what was left of an earlier seed.
    static void seed(int count, int after = 0, From from = From::ThisThread);
    // No more failures.
    static void clear();
    // The starts that failed since the last seed.
    static int failed();
    // Whether the program's thread starts come here: true once this is
    // linked into the program (asking links it).
    static bool inFront();
    // Starts a thread through the system's pthread_create, past any seeded
    // failure and any recording (for the tests' own measuring threads).
    static int startUnwatched(pthread_t* thread, const pthread_attr_t* attributes, void* (*body)(void*),
                              void* argument);
};

// Seeds failures for its own lifetime.
class SeededThreadFailures
{
public:
    explicit SeededThreadFailures(int count, int after = 0,
                                  ThreadStartFailures::From from = ThreadStartFailures::From::ThisThread)
    {
        ThreadStartFailures::seed(count, after, from);
    }
    ~SeededThreadFailures() { ThreadStartFailures::clear(); }
    SeededThreadFailures(const SeededThreadFailures&) = delete;
    SeededThreadFailures& operator=(const SeededThreadFailures&) = delete;
};
