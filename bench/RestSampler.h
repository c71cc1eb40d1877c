#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

// What a process costs at rest, read from outside through /proc: its user +
// system time over a window, and how often each of its threads was switched
// in (voluntary + involuntary context switches) in that window. begin()
// opens a window, end() closes it; a thread that was not there at both ends
// is left out of the per-thread figures (its time still counts in cpuShare).
// The user + system time comes in clock ticks (10 ms); the scheduler's run
// time of the threads, in nanoseconds, tells shares of a fraction of a
// percent apart over a window of seconds.
class RestSampler
{
public:
    struct ThreadWakes
    {
        pid_t tid = 0;
        std::string name;
        double perSecond = 0;
    };
    struct Window
    {
        double seconds = 0;
        // Share of one core: user + system seconds over wall seconds.
        double cpuShare = 0;
        // Share of one core from the scheduler's run time of the threads
        // there at the window's end (a thread that ended within the window
        // is not counted; at rest none does).
        double runShare = 0;
        // Every thread's switches over the window, busiest first.
        std::vector<ThreadWakes> threads;
        double wakesPerSecond() const;
        // Threads at the window's end.
        std::size_t threadCount = 0;
    };

    explicit RestSampler(pid_t pid);

    void begin();
    Window end() const;

    // The system's load averages, as /proc/loadavg gives them.
    static std::string loadAverage();

private:
    struct Snapshot
    {
        std::chrono::steady_clock::time_point at;
        double cpuSeconds = 0;
        std::map<pid_t, unsigned long long> switches;
        std::map<pid_t, unsigned long long> runNanoseconds;
        std::map<pid_t, std::string> names;
    };
    Snapshot take() const;

    pid_t pid_;
    Snapshot start_;
};
