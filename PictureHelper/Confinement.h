#pragma once

#include <cstdint>
#include <string>

// What the picture helper does to itself before it reads a request, so
// that no picture byte reaches more than its own memory, time and pipes.
// Every step is of the helper's own process, in this order:
//
// 1. clearEnvironment(), the first thing: nothing it inherited steers it
//    (the kiosk starts it with only the sanitizers' options).
// 2. closeInheritedDescriptors(): only its pipes and standard error stay.
// 3. dropPrivileges(), before it makes any thread: the capability
//    bounding set emptied (every capability up to
//    /proc/sys/kernel/cap_last_cap, where it holds CAP_SETPCAP; an
//    ordinary user cannot lower it, and with no_new_privs it grants
//    nothing), the ambient set cleared; started as root, it becomes the
//    user "nobody" where the machine has one (no supplementary groups,
//    real, effective and saved ids), then its permitted, effective and
//    inheritable capabilities are emptied. As root with no "nobody", it
//    stays user 0 with no capability at all.
// 4. It warms up on its decoding thread (DecodingThread), then confine():
//    RLIMIT_NOFILE at the descriptors it has (no open, pipe, socket or
//    dup could make one more), RLIMIT_CORE 0, RLIMIT_NPROC 0 (no process
//    and, as any user but root, no thread either), RLIMIT_AS at what it
//    maps plus kAddressSpaceAllowance, RLIMIT_CPU for the warm-up, then
//    PR_SET_NO_NEW_PRIVS and the system-call filter (SystemCallFilter, an
//    allow-list: what is allowed and refused is listed there) on every
//    thread at once. On an architecture with no filter it confines itself
//    all the same, and then refuses every picture (main.cpp).
//
// A step that could not be taken makes it end with a code of its own
// before it reads a request.
namespace Confinement {

// The address space the helper may hold beyond what it holds when it
// confines itself (RLIMIT_AS): far more than the largest decode the bound
// lets through, far less than the machine.
constexpr std::uint64_t kAddressSpaceAllowance = std::uint64_t(1536) << 20;
// The processor time a picture may take (RLIMIT_CPU, raised before each
// one); past it SIGXCPU ends the helper.
constexpr unsigned kCpuSecondsPerPicture = 10;

// Empties the environment it inherited.
void clearEnvironment();

// Closes every descriptor it inherited but standard input, output and
// error (its pipes and /dev/null).
void closeInheritedDescriptors();

// Gives up every capability and, as root, the root user (step 3). False,
// with `error` saying which step failed.
bool dropPrivileges(std::string& error);

// The limits, no_new_privs and the filter (step 4). False, with `error`
// saying which step failed.
bool confine(std::string& error);

// Raises the processor-time limit to what the helper has used and
// kCpuSecondsPerPicture more.
void allowCpuForOnePicture();

} // namespace Confinement
