/*
 * Lets one detached thread sleep until a fixed moment and then end the process; the flag armed
 * lets a single caller start it.
 */
#include "Platform/QuitDeadline.h"

#include "Platform/ThreadLauncher.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

#include <unistd.h>

namespace Platform {

namespace {

std::atomic<bool> armed{false};

} // namespace

bool QuitDeadline::arm(std::chrono::steady_clock::duration limit, int exitCode) noexcept
{
    if (armed.exchange(true))
        return true;
    // Fixed before the thread starts, so a slow start does not extend the limit.
    const auto end = std::chrono::steady_clock::now() + limit;
    // Built now, so that the waiter only has to write it at the end.
    std::string notice;
    try {
        notice = std::string(program_invocation_short_name)
                 + ": the quit did not end in time; the process ends without the rest of it\n";
    } catch (...) {
        // Without the text the deadline still holds.
    }
    boost::thread waiter = ThreadLauncher::start([end, exitCode, notice = std::move(notice)] {
        std::this_thread::sleep_until(end);
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, notice.data(), notice.size());
        ::_exit(exitCode);
    });
    if (!waiter.joinable()) {
        // Lets a later call try again.
        armed.store(false);
        return false;
    }
    waiter.detach();
    return true;
}

} // namespace Platform
