/*
 * Turns two readings of a process's /proc entries into rates. begin() stores one snapshot, and
 * end() takes a second and divides the differences by the steady-clock time between them, so
 * begin() has to run first. take() builds both snapshots with the text parsers above it, keyed by
 * thread id, which is how end() pairs a thread's two readings.
 */
#include "bench/RestSampler.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <sstream>

namespace {

std::string readWhole(const std::string& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// User + system seconds from a /proc/<pid>/stat text: fields 14 and 15,
// counted after the parenthesised name, which may hold spaces.
double statSeconds(const std::string& stat)
{
    // The last parenthesis is searched for because the name may hold some itself. In "7 (a b) S 1"
    // it is at 6, so the fields start at 8 with "S", which is field 3.
    const auto close = stat.rfind(')');
    // An empty or cut-off text counts as 0 seconds; substr would throw on a start past the end.
    if (close == std::string::npos || close + 2 > stat.size())
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int index = 3; index <= 15 && fields >> field; ++index)
        if (index == 14 || index == 15)
            ticks += std::stod(field);
    return ticks / double(::sysconf(_SC_CLK_TCK));
}

unsigned long long contextSwitches(const std::string& status)
{
    unsigned long long total = 0;
    std::istringstream lines(status);
    std::string line;
    while (std::getline(lines, line)) {
        // Both prefixes are tested at the line's start, so "nonvoluntary" is not taken for
        // "voluntary" and each line is added once.
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
            total += std::stoull(line.substr(line.find(':') + 1));
    }
    return total;
}

} // namespace

double RestSampler::Window::wakesPerSecond() const
{
    return std::accumulate(threads.begin(), threads.end(), 0.0,
                           [](double sum, const ThreadWakes& thread) { return sum + thread.perSecond; });
}

RestSampler::RestSampler(pid_t pid)
    : pid_(pid)
{
}

void RestSampler::begin()
{
    start_ = take();
}

RestSampler::Window RestSampler::end() const
{
    const Snapshot last = take();
    Window window;
    window.seconds = std::chrono::duration<double>(last.at - start_.at).count();
    // Without elapsed time there is nothing to divide by, so the other figures stay at 0.
    if (window.seconds <= 0)
        return window;
    window.cpuShare = (last.cpuSeconds - start_.cpuSeconds) / window.seconds;
    window.threadCount = last.switches.size();
    unsigned long long ran = 0;
    for (const auto& [tid, nanoseconds] : last.runNanoseconds) {
        const auto before = start_.runNanoseconds.find(tid);
        // A thread missing from the first snapshot counts from 0: 5 ms run since its start adds
        // 5,000,000.
        ran += nanoseconds - (before == start_.runNanoseconds.end() ? 0 : before->second);
    }
    window.runShare = double(ran) / 1e9 / window.seconds;
    for (const auto& [tid, count] : last.switches) {
        const auto before = start_.switches.find(tid);
        // No rate without a starting count; the thread is still in threadCount.
        if (before == start_.switches.end())
            continue;
        window.threads.push_back({tid, last.names.at(tid), double(count - before->second) / window.seconds});
    }
    std::sort(window.threads.begin(), window.threads.end(),
              [](const ThreadWakes& a, const ThreadWakes& b) { return a.perSecond > b.perSecond; });
    return window;
}

RestSampler::Snapshot RestSampler::take() const
{
    Snapshot snapshot;
    const std::string root = "/proc/" + std::to_string(pid_);
    std::error_code error;
    // With the error code, a task folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& task : std::filesystem::directory_iterator(root + "/task", error)) {
        const std::string folder = task.path().string();
        const std::string status = readWhole(folder + "/status");
        if (status.empty())
            continue; // the thread ended meanwhile
        const pid_t tid = pid_t(std::stol(task.path().filename().string()));
        snapshot.switches[tid] = contextSwitches(status);
        // The first field of schedstat: nanoseconds spent running.
        const std::string schedstat = readWhole(folder + "/schedstat");
        if (!schedstat.empty())
            snapshot.runNanoseconds[tid] = std::stoull(schedstat);
        std::string name = readWhole(folder + "/comm");
        if (!name.empty() && name.back() == '\n')
            name.pop_back();
        // Set for every tid that has switches, even if the name is empty, because end() looks it
        // up with at(), which throws on a missing key.
        snapshot.names[tid] = name;
    }
    snapshot.cpuSeconds = statSeconds(readWhole(root + "/stat"));
    snapshot.at = std::chrono::steady_clock::now();
    return snapshot;
}

std::string RestSampler::loadAverage()
{
    std::string text = readWhole("/proc/loadavg");
    // Finds the third space: "0.10 0.20 0.30 1/200 99" is cut at 14, leaving the three averages.
    const auto fields = text.find(' ', text.find(' ', text.find(' ') + 1) + 1);
    return fields == std::string::npos ? text : text.substr(0, fields);
}
