#include "Platform/ThreadLauncher.h"

#include <fstream>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace Platform {

namespace {

// Whether the address space the process may still take (under its limit,
// RLIMIT_AS) holds a new thread's stack and the reserve beside it.
bool roomForAThread() noexcept
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return true;
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    if (!(statm >> pages))
        return true;
    const unsigned long long taken = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    return taken + ThreadLauncher::kStackBytes + ThreadLauncher::kReserveBytes <= limit.rlim_cur;
}

} // namespace

boost::thread ThreadLauncher::start(std::function<void()> body) noexcept
{
    try {
        if (!roomForAThread())
            return boost::thread();
        boost::thread::attributes attributes;
        attributes.set_stack_size(kStackBytes);
        return boost::thread(attributes, std::move(body));
    } catch (...) {
        // boost::thread_resource_error when the system gives no thread,
        // std::bad_alloc when its bookkeeping cannot be allocated.
        return boost::thread();
    }
}

} // namespace Platform
