#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <thread>

// Tells whether a thread of this process sleeps inside a system call, as the
// kernel reports it in /proc/self/task/<id>/syscall: the call's number while
// the thread waits in it, "running" while it runs. Tests use it to act on a
// thread once it is really blocked, instead of sleeping and hoping it is.
class BlockedThreadProbe
{
public:
    using Milliseconds = std::chrono::milliseconds;

    // The kernel's id of the calling thread.
    static pid_t currentThread() { return static_cast<pid_t>(::syscall(SYS_gettid)); }

    // The ids of every thread of this process.
    static std::set<pid_t> threads()
    {
        std::set<pid_t> ids;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", error))
            ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
        return ids;
    }

    // The system call the thread sleeps in; none while it runs, once it has
    // ended, or when it waits outside a system call.
    static std::optional<long> waitingCall(pid_t thread)
    {
        std::ifstream file("/proc/self/task/" + std::to_string(thread) + "/syscall");
        std::string first;
        if (!(file >> first) || first.empty() || first == "running")
            return std::nullopt;
        char* end = nullptr;
        const long number = std::strtol(first.c_str(), &end, 10);
        if (*end != '\0' || number < 0)
            return std::nullopt;
        return number;
    }

    // Whether one of the threads sleeps in one of the calls.
    static bool anyBlockedIn(const std::set<pid_t>& threads, std::initializer_list<long> calls)
    {
        for (const pid_t thread : threads) {
            const std::optional<long> call = waitingCall(thread);
            for (const long wanted : calls)
                if (call == wanted)
                    return true;
        }
        return false;
    }

    // Waits until one of the threads sleeps in one of the calls; false when
    // that did not happen within the (generous) limit.
    static bool waitUntilBlockedIn(const std::set<pid_t>& threads, std::initializer_list<long> calls,
                                   Milliseconds limit = Milliseconds(30000))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!anyBlockedIn(threads, calls)) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(Milliseconds(1));
        }
        return true;
    }

    // The calls a thread waits in for a socket or a file descriptor to
    // become readable, and for a lock or a condition variable.
    static constexpr long kPoll = SYS_poll;
    static constexpr long kPpoll = SYS_ppoll;
    static constexpr long kReceive = SYS_recvfrom;
    static constexpr long kFutex = SYS_futex;
};
