/*
 * Turns a table of permitted system calls into a BPF program and loads it into the kernel through
 * seccomp. program() checks the architecture, loads the call number, then lays out one comparison
 * per table entry, each followed by the instructions decision() makes for its rule; a number that
 * matches no entry reaches the refusal at the end. The pid is written into the program as a
 * constant, so install() has to run in the very process to be confined. Table and architecture
 * constant are chosen together at compile time.
 */
#include "PictureHelper/SystemCallFilter.h"

#include <linux/audit.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

using Rule = SystemCallFilter::Rule;

// The calls the confined helper may make, and why. Nothing is opened,
// made or named after confining: the helper reads requests, decodes them
// in memory and writes answers on the descriptors it has.
#if defined(__x86_64__)
constexpr std::uint32_t filterArch = AUDIT_ARCH_X86_64;
// Entries are compared in this order, so read is settled by the first comparison and exit_group
// only after those above it. Were a call listed twice, the first entry would decide. The vector is
// filled during static initialisation, so the filter must not be built from another static
// object's constructor.
const std::vector<SystemCallFilter::Entry> allowedCalls = {
    {__NR_read, Rule::Any, "requests and picture bytes from standard input"},
    {__NR_write, Rule::Any, "answers and pixels to standard output"},
    {__NR_futex, Rule::Any, "the handover to the decoding thread, the libraries' locks"},
    {__NR_brk, Rule::Any, "malloc's main heap grows and shrinks"},
    {__NR_mmap, Rule::NotExecutable, "large blocks and malloc's heaps; never executable"},
    {__NR_mprotect, Rule::NotExecutable, "malloc's heaps grow in place; never executable"},
    {__NR_munmap, Rule::Any, "large blocks given back"},
    {__NR_mremap, Rule::Any, "a large block grown or shrunk (realloc)"},
    {__NR_madvise, Rule::Any, "free pages given back after a large picture (malloc_trim)"},
    {__NR_rt_sigreturn, Rule::Any, "the end of a signal handler"},
    {__NR_rt_sigprocmask, Rule::Any, "the C library masks signals (abort, a thread's start and end)"},
    {__NR_rt_sigaction, Rule::Any, "abort() restores SIGABRT's default action"},
    {__NR_getpid, Rule::Any, "raise() and abort() name this process"},
    {__NR_gettid, Rule::Any, "raise() and abort() name this thread"},
    {__NR_tgkill, Rule::OwnProcess, "raise() and abort() signal this process's own thread"},
    {__NR_kill, Rule::OwnProcess, "a signal to this process itself"},
    {__NR_prlimit64, Rule::OwnProcessOrZero, "the processor-time limit raised for each picture (setrlimit)"},
    {__NR_getrusage, Rule::Any, "the processor time used, read before each picture"},
    {__NR_clock_gettime, Rule::Any, "the clock, where the vDSO falls back to the kernel"},
    {__NR_gettimeofday, Rule::Any, "the clock, where the vDSO falls back to the kernel"},
    {__NR_sched_yield, Rule::Any, "a spinning lock yields"},
    {__NR_restart_syscall, Rule::Any, "a wait interrupted by a signal resumes"},
    {__NR_clone, Rule::ThreadOnly, "a library that splits its work may start a thread, never a process"},
    {__NR_clone3, Rule::NotImplemented, "its flags cannot be checked: ENOSYS makes the C library use clone"},
    {__NR_set_robust_list, Rule::Any, "a new thread's start"},
    {__NR_rseq, Rule::Any, "a new thread's start"},
    {__NR_exit, Rule::Any, "a thread ends"},
    {__NR_exit_group, Rule::Any, "the helper ends"},
#if defined(__SANITIZE_THREAD__)
    {__NR_nanosleep, Rule::Any, "ThreadSanitizer's build: its background thread sleeps 100 ms between rounds"},
    {__NR_clock_nanosleep, Rule::Any, "ThreadSanitizer's build: the same sleep, where the C library uses it"},
#endif
};
#elif defined(__aarch64__)
// The same calls and rules as for x86-64; the __NR_ names stand for this architecture's own
// numbers. A call added to one table is not allowed on the other architecture until it is added
// there too.
constexpr std::uint32_t filterArch = AUDIT_ARCH_AARCH64;
const std::vector<SystemCallFilter::Entry> allowedCalls = {
    {__NR_read, Rule::Any, "requests and picture bytes from standard input"},
    {__NR_write, Rule::Any, "answers and pixels to standard output"},
    {__NR_futex, Rule::Any, "the handover to the decoding thread, the libraries' locks"},
    {__NR_brk, Rule::Any, "malloc's main heap grows and shrinks"},
    {__NR_mmap, Rule::NotExecutable, "large blocks and malloc's heaps; never executable"},
    {__NR_mprotect, Rule::NotExecutable, "malloc's heaps grow in place; never executable"},
    {__NR_munmap, Rule::Any, "large blocks given back"},
    {__NR_mremap, Rule::Any, "a large block grown or shrunk (realloc)"},
    {__NR_madvise, Rule::Any, "free pages given back after a large picture (malloc_trim)"},
    {__NR_rt_sigreturn, Rule::Any, "the end of a signal handler"},
    {__NR_rt_sigprocmask, Rule::Any, "the C library masks signals (abort, a thread's start and end)"},
    {__NR_rt_sigaction, Rule::Any, "abort() restores SIGABRT's default action"},
    {__NR_getpid, Rule::Any, "raise() and abort() name this process"},
    {__NR_gettid, Rule::Any, "raise() and abort() name this thread"},
    {__NR_tgkill, Rule::OwnProcess, "raise() and abort() signal this process's own thread"},
    {__NR_kill, Rule::OwnProcess, "a signal to this process itself"},
    {__NR_prlimit64, Rule::OwnProcessOrZero, "the processor-time limit raised for each picture (setrlimit)"},
    {__NR_getrusage, Rule::Any, "the processor time used, read before each picture"},
    {__NR_clock_gettime, Rule::Any, "the clock, where the vDSO falls back to the kernel"},
    {__NR_gettimeofday, Rule::Any, "the clock, where the vDSO falls back to the kernel"},
    {__NR_sched_yield, Rule::Any, "a spinning lock yields"},
    {__NR_restart_syscall, Rule::Any, "a wait interrupted by a signal resumes"},
    {__NR_clone, Rule::ThreadOnly, "a library that splits its work may start a thread, never a process"},
    {__NR_clone3, Rule::NotImplemented, "its flags cannot be checked: ENOSYS makes the C library use clone"},
    {__NR_set_robust_list, Rule::Any, "a new thread's start"},
    {__NR_rseq, Rule::Any, "a new thread's start"},
    {__NR_exit, Rule::Any, "a thread ends"},
    {__NR_exit_group, Rule::Any, "the helper ends"},
#if defined(__SANITIZE_THREAD__)
    {__NR_nanosleep, Rule::Any, "ThreadSanitizer's build: its background thread sleeps 100 ms between rounds"},
    {__NR_clock_nanosleep, Rule::Any, "ThreadSanitizer's build: the same sleep, where the C library uses it"},
#endif
};
#else
// Zero is what available() tests for. install() then returns before it builds anything, so the
// empty table never becomes a filter that refuses every call.
constexpr std::uint32_t filterArch = 0;
const std::vector<SystemCallFilter::Entry> allowedCalls;
#endif

// The flags every thread the C library starts carries, and those no
// thread of this process may carry (new namespaces, a vfork, a trace).
constexpr std::uint32_t threadFlags = CLONE_VM | CLONE_FS | CLONE_FILES | CLONE_SIGHAND | CLONE_THREAD | CLONE_SYSVSEM;
constexpr std::uint32_t notOfAThread = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC | CLONE_NEWUSER
                                     | CLONE_NEWPID | CLONE_NEWNET | CLONE_VFORK | CLONE_PTRACE | CLONE_UNTRACED;

// Where the low 32 bits of an argument are. The arguments checked (a pid,
// memory protection, clone flags) are ints to the kernel, which reads only
// those bits.
constexpr std::uint32_t argumentLow(int index)
{
    // The arguments start at byte 16 of seccomp_data, 8 bytes each: argument 2 is read at 16 + 8 *
    // 2 = 32 on a little-endian machine, and at 36 on a big-endian one, where the low half comes
    // second.
    return std::uint32_t(offsetof(seccomp_data, args) + sizeof(std::uint64_t) * std::size_t(index)
#if __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
                         + sizeof(std::uint32_t)
#endif
    );
}

// The low 16 bits of the filter's return value carry the errno: the caller gets -1 with EPERM and
// goes on running.
constexpr std::uint32_t refused = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
constexpr std::uint32_t allow = SECCOMP_RET_ALLOW;

sock_filter statement(std::uint16_t code, std::uint32_t value)
{
    return sock_filter {code, 0, 0, value};
}

// The offsets count instructions skipped after this one, so 0 means the next. They are 8 bits
// wide: a jump reaches at most 255 further.
sock_filter jump(std::uint16_t code, std::uint32_t value, std::uint8_t yes, std::uint8_t no)
{
    return sock_filter {code, yes, no, value};
}

// The instructions that decide one allowed call once its number matched:
// each path ends in a return.
std::vector<sock_filter> decision(Rule rule, std::uint32_t self)
{
    switch (rule) {
    case Rule::Any:
        return {statement(BPF_RET | BPF_K, allow)};
    case Rule::NotImplemented:
        return {statement(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA))};
    case Rule::OwnProcess:
        // Equal goes on to the allow, anything else skips it. With self 100, kill(100) is allowed,
        // while 0 (the process group), -1 and the parent's pid are refused.
        return {statement(BPF_LD | BPF_W | BPF_ABS, argumentLow(0)), jump(BPF_JMP | BPF_JEQ | BPF_K, self, 0, 1),
                statement(BPF_RET | BPF_K, allow), statement(BPF_RET | BPF_K, refused)};
    case Rule::OwnProcessOrZero:
        // Zero skips two instructions and self skips one, both landing on the allow; any other pid
        // meets the refusal. Zero has to pass because it means the calling process, and is what
        // setrlimit() hands to prlimit64.
        return {statement(BPF_LD | BPF_W | BPF_ABS, argumentLow(0)), jump(BPF_JMP | BPF_JEQ | BPF_K, 0, 2, 0),
                jump(BPF_JMP | BPF_JEQ | BPF_K, self, 1, 0), statement(BPF_RET | BPF_K, refused),
                statement(BPF_RET | BPF_K, allow)};
    case Rule::NotExecutable:
        // Argument 2 is the protection in both mmap and mprotect. JSET asks whether any bit is
        // shared: PROT_READ | PROT_EXEC is 5, and 5 & 4 is not zero, so it is refused; PROT_READ |
        // PROT_WRITE is 3, shares none and is allowed.
        return {statement(BPF_LD | BPF_W | BPF_ABS, argumentLow(2)), jump(BPF_JMP | BPF_JSET | BPF_K, PROT_EXEC, 0, 1),
                statement(BPF_RET | BPF_K, refused), statement(BPF_RET | BPF_K, allow)};
    case Rule::ThreadOnly:
        // After the mask, the flags must equal threadFlags exactly: all of those set, none of
        // notOfAThread. A fork-like clone with only SIGCHLD masks to 0 and is refused, and so is a
        // thread's set with CLONE_VFORK added. Flags in neither set, such as CLONE_SETTLS, are
        // masked away and do not matter.
        return {statement(BPF_LD | BPF_W | BPF_ABS, argumentLow(0)),
                statement(BPF_ALU | BPF_AND | BPF_K, threadFlags | notOfAThread),
                jump(BPF_JMP | BPF_JEQ | BPF_K, threadFlags, 0, 1), statement(BPF_RET | BPF_K, allow),
                statement(BPF_RET | BPF_K, refused)};
    }
    // A rule with no case above refuses its call instead of letting it through.
    return {statement(BPF_RET | BPF_K, refused)};
}

} // namespace

bool SystemCallFilter::available()
{
    return filterArch != 0;
}

const std::vector<SystemCallFilter::Entry>& SystemCallFilter::allowed()
{
    return allowedCalls;
}

std::vector<sock_filter> SystemCallFilter::program(pid_t self)
{
    std::vector<sock_filter> program;
    // Another architecture's calls (a 32-bit call into this 64-bit process)
    // end it.
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)));
    // A match skips the kill. This comes before any look at the number, since the same number
    // means different calls on different architectures.
    program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, filterArch, 1, 0));
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    // The comparisons below all rely on the call number staying in the accumulator. A decision may
    // overwrite it with an argument, which is why each of its paths must return and never run on
    // into the next entry.
    program.push_back(statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
    // So do the x32 calls, which share the architecture.
    program.push_back(jump(BPF_JMP | BPF_JGE | BPF_K, __X32_SYSCALL_BIT, 0, 1));
    // The comparison is unsigned, so a call number of -1 ends here as well; ordinary numbers, such
    // as 0 for read, skip this.
    program.push_back(statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
#endif
    for (const Entry& entry : allowedCalls) {
        const std::vector<sock_filter> decided = decision(entry.rule, std::uint32_t(self));
        // A call that is not this one skips its decision (each one a few
        // instructions, well within a jump's reach).
        program.push_back(jump(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(entry.call), 0, std::uint8_t(decided.size())));
        // The jump's distance is the decision's own length: a ThreadOnly decision has 5
        // instructions, so another call skips 5 and lands on the next entry's comparison, or after
        // the last entry on the final refusal.
        program.insert(program.end(), decided.begin(), decided.end());
    }
    // An error and not a kill, so a library that tries an unlisted call can handle the failure and
    // carry on.
    program.push_back(statement(BPF_RET | BPF_K, refused));
    return program;
}

bool SystemCallFilter::install(std::string& error)
{
    if (!available()) {
        error = "no system-call filter on this architecture";
        return false;
    }
    std::vector<sock_filter> instructions = program(::getpid());
    // This holds only a pointer into instructions, which must therefore live, unchanged, until the
    // call below returns; the kernel keeps its own copy.
    const sock_fprog filter {static_cast<unsigned short>(instructions.size()), instructions.data()};
    // TSYNC puts the filter on every thread of the process or on none. Without CAP_SYS_ADMIN the
    // kernel demands no_new_privs first and otherwise answers EACCES, hence the prctl in confine()
    // before this.
    const long installed = ::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_TSYNC, &filter);
    if (installed == 0)
        return true;
    // With TSYNC, a thread that cannot take the filter is reported by its id as a positive result,
    // and errno says nothing about it; only -1 comes with an errno.
    if (installed > 0)
        error = "seccomp: thread " + std::to_string(installed) + " could not be synchronised";
    else
        error = std::string("seccomp: ") + std::strerror(errno);
    return false;
}
