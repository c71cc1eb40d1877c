#include "Platform/ThreadLauncher.h"

#include <utility>

namespace Platform {

boost::thread ThreadLauncher::start(std::function<void()> body) noexcept
{
    try {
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
