#include "Platform/ThreadLauncher.h"

#include <fstream>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace Platform {

ThreadLauncher::AddressSpace ThreadLauncher::addressSpaceNow() noexcept
{
    AddressSpace space;
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return space;
    // statm counts pages; the limit is in bytes.
    std::uint64_t pages = 0;
    try {
        std::ifstream statm("/proc/self/statm");
        if (!(statm >> pages))
            return space;
    } catch (...) {
        return space;
    }
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (pageBytes <= 0)
        return space;
    space.limit = limit.rlim_cur;
    space.used = pages * static_cast<std::uint64_t>(pageBytes);
    return space;
}

bool ThreadLauncher::roomForAThread(const AddressSpace& space) noexcept
{
    if (!space.limit)
        return true;
    if (space.used >= *space.limit)
        return false;
    // By subtraction, so that no sum can wrap around.
    const std::uint64_t left = *space.limit - space.used;
    return left >= space.stack && left - space.stack >= space.reserve;
}

boost::thread ThreadLauncher::start(std::function<void()> body) noexcept
{
    try {
        if (!roomForAThread(addressSpaceNow()))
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
