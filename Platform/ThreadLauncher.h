#pragma once

#include <boost/thread/thread.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace Platform {

// Starts every thread of the program's own code, the one place that does.
//
// Each thread gets a stack of kStackBytes instead of the system's default
// (the stack limit of the process, 8 MiB), so that a thread reserves about
// the address space it uses: a kiosk with a thousand devices runs two
// thousand threads, and at 8 MiB each their stacks alone would reserve
// 16 GB. The bodies started here are loops over sockets, queues and
// timers: the demo's threads touch at most 24 KiB of their stacks, and the
// deepest body, an upload's receiver, holds a 64 KiB buffer. A body that
// overruns its stack meets the guard page below it and the crash handler,
// never another thread's memory.
//
// A thread the system cannot give (no address space or memory for its
// stack, the process's or the system's thread limit) is not an exception:
// start answers a thread that is not joinable, and the caller ends only
// the feature that needed it. Under a limit of the address space
// (RLIMIT_AS) a thread is not started either when it would leave less than
// kReserveBytes: the threads (one or two a device) are what grows with a
// large file, and they must run out before the memory everything else
// allocates from, so that a device shows offline instead of an allocation
// failing anywhere.
class ThreadLauncher
{
public:
    static constexpr std::size_t kStackBytes = 256 * 1024;
    static constexpr std::size_t kReserveBytes = 32 * 1024 * 1024;

    // The address space of a process as a new thread meets it, in bytes.
    struct AddressSpace
    {
        // What the process may map in all (RLIMIT_AS); none when unlimited.
        std::optional<std::uint64_t> limit;
        // What it maps now.
        std::uint64_t used = 0;
        // The new thread's stack, and what must stay free beside it.
        std::uint64_t stack = kStackBytes;
        std::uint64_t reserve = kReserveBytes;
    };

    // This process's limit and use now, with the launcher's stack and
    // reserve. Unlimited when either cannot be read: nothing is refused on
    // a figure the launcher does not have.
    static AddressSpace addressSpaceNow() noexcept;

    // Whether what is left under the limit holds the stack and the reserve
    // beside it. A process already above its limit has no room.
    static bool roomForAThread(const AddressSpace& space) noexcept;

    // Runs `body` on a new thread. Not joinable when no thread could be
    // started; never throws. The body must not let an exception escape.
    static boost::thread start(std::function<void()> body) noexcept;
};

} // namespace Platform
