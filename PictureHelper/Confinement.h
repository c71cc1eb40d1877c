#pragma once

#include <cstdint>
#include <string>

// What the picture helper does to itself once it is ready and before it
// reads a request, so that no picture byte reaches more than its own
// memory, time and pipes. Every step is of the helper's own process.
namespace Confinement {

// The address space the helper may hold beyond what it holds when it
// confines itself (RLIMIT_AS): far more than the largest decode the bound
// lets through, far less than the machine.
constexpr std::uint64_t kAddressSpaceAllowance = std::uint64_t(1536) << 20;
// The processor time a picture may take (RLIMIT_CPU, raised before each
// one); past it SIGXCPU ends the helper.
constexpr unsigned kCpuSecondsPerPicture = 10;

// Closes every descriptor it inherited but standard input, output and
// error (its pipes and /dev/null): the first thing it does.
void closeInheritedDescriptors();

// RLIMIT_NOFILE at the descriptors it has (its pipes, and those the image
// library's threads made while it warmed up: no open, pipe, socket or dup
// can make one more), RLIMIT_CORE 0, RLIMIT_AS (not under a sanitizer, which reserves
// huge shadow space), and after PR_SET_NO_NEW_PRIVS a seccomp filter that
// refuses with EPERM every call that opens, creates, names or changes a
// file, makes a socket, starts a program or a process, or signals another
// process (on x86-64 and AArch64; elsewhere the filter is skipped and
// `skipped` says so). False, with `error` saying which step failed, when a
// step could not be taken: the helper then reads no request.
bool confine(std::string& error, std::string& skipped);

// Raises the processor-time limit to what the helper has used and
// kCpuSecondsPerPicture more.
void allowCpuForOnePicture();

} // namespace Confinement
