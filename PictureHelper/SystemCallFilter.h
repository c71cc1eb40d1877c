#pragma once

#include <linux/filter.h>
#include <sys/types.h>

#include <string>
#include <vector>

// The picture helper's system-call filter (seccomp), an allow-list: the
// calls reading a request, decoding, answering and ending need, each with
// the checks of its arguments that matter, and every other call refused
// with EPERM. The calls are named in one table per architecture
// (SystemCallFilter.cpp, x86-64 and AArch64), each with its reason.
//
// Allowed: read, write (its three descriptors: requests in, answers out,
// a sanitizer's report on standard error), futex, brk, mmap and mprotect
// without PROT_EXEC, munmap, mremap, madvise, rt_sigreturn,
// rt_sigprocmask, rt_sigaction, getpid, gettid, tgkill and kill only to
// this process (abort and raise), prlimit64 only of this process (the
// processor-time limit of each picture), getrusage, clock_gettime,
// gettimeofday, sched_yield, restart_syscall, clone only with the flags of
// a thread (clone3 answers ENOSYS, so that the C library falls back to
// clone), set_robust_list and rseq (a new thread's start), exit and
// exit_group; in ThreadSanitizer's build only, also nanosleep and
// clock_nanosleep, which its runtime's background thread sleeps with.
//
// Refused (EPERM), among all the others: every open (open, openat,
// openat2, creat, open_by_handle_at), close, dup, pipe, socket and every
// network call, execve, fork, vfork, clone of a process, ptrace,
// process_vm_readv/writev, kill, tkill, tgkill, rt_sigqueueinfo,
// rt_tgsigqueueinfo and pidfd_send_signal to another process (or any
// process group), pidfd_open, prlimit64, sched_setaffinity and
// setpriority of another process, every call that names, creates or
// changes a file (utimensat, unlink, rename, mkdir, chmod, chown, link,
// symlink, mknod, truncate, xattrs), mq_open, memfd_create, unshare,
// setns, mount, umount2, pivot_root, chroot, reboot, module and kexec
// calls, bpf, perf_event_open, userfaultfd, io_uring, ioctl.
//
// A call of another architecture (a 32-bit call into this 64-bit process)
// and on x86-64 an x32 call kill the process.
class SystemCallFilter
{
public:
    // How one allowed call's arguments are checked.
    enum class Rule {
        // Any arguments.
        Any,
        // Its first argument (a pid) is this process.
        OwnProcess,
        // Its first argument (a pid) is 0 (the caller) or this process.
        OwnProcessOrZero,
        // Its third argument (memory protection) holds no PROT_EXEC.
        NotExecutable,
        // Its first argument (clone flags) makes a thread of this process,
        // sharing its memory, files and signal handlers, in no new
        // namespace.
        ThreadOnly,
        // Answered ENOSYS, as a kernel without the call would.
        NotImplemented,
    };

    struct Entry
    {
        long call;
        Rule rule;
        const char* reason;
    };

    // Whether this architecture has a filter.
    static bool available();
    // The allowed calls of this architecture (empty where none).
    static const std::vector<Entry>& allowed();
    // The filter program for the process `self`.
    static std::vector<sock_filter> program(pid_t self);
    // Installs the filter on every thread of this process at once
    // (SECCOMP_FILTER_FLAG_TSYNC); no_new_privs must be set. False, with
    // `error` saying why, when it could not be installed or a thread could
    // not be synchronised.
    static bool install(std::string& error);
};
