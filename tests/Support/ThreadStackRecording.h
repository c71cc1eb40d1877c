#pragma once

#include "tests/Support/ThreadStartFailures.h"

#include <chrono>
#include <cstddef>
#include <vector>

// Records the stack of each thread started while it lives: the new thread
// reads its own stack (pthread_getattr_np) before its body runs, so what is
// recorded is what the system gave, whoever started the thread and however
// (Boost, the standard library, Qt). It rests on ThreadStartFailures'
// pthread_create in front of the system's, which a recording links into
// the program; a start that fails is not recorded. One recording at a time.
class ThreadStackRecording
{
public:
    // Whose starts are recorded: those made on the thread that made the
    // recording (so that simulators and peers starting threads meanwhile
    // are left out), or those of every thread (for a place that starts a
    // thread from a thread of its own).
    explicit ThreadStackRecording(ThreadStartFailures::From from = ThreadStartFailures::From::ThisThread);
    ~ThreadStackRecording();
    ThreadStackRecording(const ThreadStackRecording&) = delete;
    ThreadStackRecording& operator=(const ThreadStackRecording&) = delete;

    // The stacks recorded, in bytes and in the order the threads ran: as
    // soon as there are `count`, or as many as there are when `timeout`
    // has passed.
    std::vector<std::size_t> waitFor(std::size_t count, std::chrono::milliseconds timeout) const;

    // For the program's pthread_create: when a recording takes this start,
    // puts a step in front of the body that records the thread's stack.
    // The argument made must be given to abandon when the start fails.
    // The stack the calling thread runs on, as the system gave it, in bytes
    // (0 when it cannot be read).
    static std::size_t ownStackBytes();
    // The stack a thread asked to run on `requested` bytes is given, as the
    // system gives it (a sanitizer adds room of its own): what a recording
    // of threads started with that stack holds. Measured once per size, by
    // a thread no recording or seeded failure takes; 0 when none started.
    static std::size_t grantedFor(std::size_t requested);

    static void wrap(void* (*&body)(void*), void*& argument);
    static void abandon(void* (*body)(void*), void* argument);
};
