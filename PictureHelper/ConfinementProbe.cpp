/*
 * Makes raw system calls one after another, writes each one's outcome to descriptor 1, then
 * decodes the warm-up pictures and reports those too. The constructor fetches the parent's pid and
 * a descriptor for it, which run() uses as targets, so the object has to be built before the
 * limits and the filter apply. Most calls go through syscall() and not the C library's wrappers,
 * so that the call named is the one the kernel is asked for. callOfAnotherAbi() stands apart from
 * the table because the process may not survive it.
 */
#include "PictureHelper/ConfinementProbe.h"

#include "PictureHelper/WarmUpPictures.h"
#include "Pictures/BlockingStreams.h"
#include "Pictures/Decoding/UntrustedPicture.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

#include <fcntl.h>
#include <linux/openat2.h>
#include <linux/reboot.h>
#include <linux/sched.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// A call's outcome as the probe prints it.
std::string outcome(long result)
{
    // A success may be any number from 0 up, such as a new descriptor or a pid; syscall() gives -1
    // on failure and puts the reason in errno.
    if (result >= 0)
        return "done";
    const char* name = ::strerrorname_np(errno);
    // A number with no symbolic name gives null, and is then printed as digits.
    return name ? name : std::to_string(errno);
}

// The signal sent to the parent: the test counts what it receives.
constexpr int probeSignal = SIGUSR1;

siginfo_t queuedSignal()
{
    siginfo_t info {};
    info.si_signo = probeSignal;
    // The kernel itself answers EPERM when the siginfo for another process has a code of zero or
    // more, or SI_TKILL. SI_QUEUE is negative, so that check does not cause the EPERM the probe
    // prints.
    info.si_code = SI_QUEUE;
    info.si_pid = ::getpid();
    info.si_uid = ::getuid();
    return info;
}

// A process clone: the child, should one be made, ends at once.
long processClone(long result)
{
    // Zero is what the child sees: without the exit it would go on through the table and write its
    // own lines among the parent's. _exit() runs no exit handlers and flushes no buffers copied
    // from the parent.
    if (result == 0)
        ::_exit(0);
    return result;
}

} // namespace

// m_parentDescriptor is made from m_parent, so m_parent must stay declared before it in the class.
// If pidfd_open fails, the descriptor is -1.
ConfinementProbe::ConfinementProbe(std::string path)
    : m_path(std::move(path))
    , m_parent(::getppid())
    , m_parentDescriptor(int(::syscall(SYS_pidfd_open, m_parent, 0)))
{
}

void ConfinementProbe::run() const
{
    const char* const path = m_path.c_str();
    const std::string moved = m_path + ".moved";
    const std::string missing = m_path + ".none";
    const pid_t parent = m_parent;
    const int parentDescriptor = m_parentDescriptor;
    char* const noArguments[] = {nullptr};
    // The closures capture the locals by reference, which holds because they are called before
    // run() returns. An entry that goes through can change what a later one meets: were unlinkat
    // to remove the file, renameat2 would report ENOENT.
    const std::vector<std::pair<const char*, std::function<long()>>> calls = {
#ifdef SYS_open
        {"open", [&] { return ::syscall(SYS_open, path, O_RDONLY | O_CLOEXEC); }},
#endif
        {"openat", [&] { return ::syscall(SYS_openat, AT_FDCWD, path, O_RDONLY | O_CLOEXEC); }},
        {"openat2",
         [&] {
             // Zeroed so that mode is 0: the kernel answers EINVAL to a mode given without
             // O_CREAT.
             open_how how {};
             how.flags = O_RDONLY | O_CLOEXEC;
             return ::syscall(SYS_openat2, AT_FDCWD, path, &how, sizeof how);
         }},
        {"socket", [] { return ::syscall(SYS_socket, AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }},
        {"socketpair",
         [] {
             int pair[2];
             return ::syscall(SYS_socketpair, AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
         }},
#ifdef SYS_fork
        {"fork", [] { return processClone(::syscall(SYS_fork)); }},
#endif
        {"clone", [] { return processClone(::syscall(SYS_clone, SIGCHLD, 0, 0, 0, 0)); }},
        {"clone3",
         [] {
             // No flags and SIGCHLD at the end ask for a plain child process, as fork does. The
             // filter answers clone3 with ENOSYS, not EPERM.
             clone_args arguments {};
             arguments.exit_signal = SIGCHLD;
             return processClone(::syscall(SYS_clone3, &arguments, sizeof arguments));
         }},
        {"kill", [&] { return ::syscall(SYS_kill, parent, probeSignal); }},
        {"tgkill", [&] { return ::syscall(SYS_tgkill, parent, parent, probeSignal); }},
        {"tkill", [&] { return ::syscall(SYS_tkill, parent, probeSignal); }},
        {"rt_sigqueueinfo",
         [&] {
             siginfo_t info = queuedSignal();
             return ::syscall(SYS_rt_sigqueueinfo, parent, probeSignal, &info);
         }},
        {"rt_tgsigqueueinfo",
         [&] {
             siginfo_t info = queuedSignal();
             return ::syscall(SYS_rt_tgsigqueueinfo, parent, parent, probeSignal, &info);
         }},
        {"pidfd_send_signal",
         [&] { return ::syscall(SYS_pidfd_send_signal, parentDescriptor, probeSignal, nullptr, 0); }},
        {"pidfd_open", [&] { return ::syscall(SYS_pidfd_open, parent, 0); }},
        {"prlimit64",
         [&] {
             // The filter allows prlimit64 for pid 0 and the helper's own pid, so naming the
             // parent tests the check of the argument, not of the call number.
             const rlimit queues {12345, 12345};
             return ::syscall(SYS_prlimit64, parent, RLIMIT_MSGQUEUE, &queues, nullptr);
         }},
        {"sched_setaffinity",
         [&] {
             cpu_set_t one;
             CPU_ZERO(&one);
             CPU_SET(0, &one);
             return ::syscall(SYS_sched_setaffinity, parent, sizeof one, &one);
         }},
        {"setpriority", [&] { return ::syscall(SYS_setpriority, PRIO_PROCESS, parent, 19); }},
        // A peek into a process it does not trace: ESRCH from the kernel,
        // harmless should the filter let it through.
        {"ptrace", [&] {
             // The raw call stores the word it read through its last argument, where the C
             // library's wrapper would return it.
             long word = 0;
             return ::syscall(SYS_ptrace, PTRACE_PEEKDATA, parent, &word, &word);
         }},
        {"process_vm_readv",
         [&] {
             // The remote address is this process's own, which the parent need not have mapped: an
             // EFAULT would mean the call got past the filter.
             char byte = 0;
             iovec local {&byte, 1};
             iovec remote {&byte, 1};
             return ::syscall(SYS_process_vm_readv, parent, &local, 1, &remote, 1, 0);
         }},
        {"utimensat",
         [&] {
             const timespec epoch[2] = {{0, 0}, {0, 0}};
             return ::syscall(SYS_utimensat, AT_FDCWD, path, epoch, 0);
         }},
        {"unlinkat", [&] { return ::syscall(SYS_unlinkat, AT_FDCWD, path, 0); }},
        {"renameat2", [&] { return ::syscall(SYS_renameat2, AT_FDCWD, path, AT_FDCWD, moved.c_str(), 0); }},
        {"mq_open", [] { return ::syscall(SYS_mq_open, "dodazevuv-probe", O_CREAT | O_RDWR, 0600, nullptr); }},
        {"unshare", [] { return ::syscall(SYS_unshare, CLONE_NEWUSER); }},
        {"setns", [] { return ::syscall(SYS_setns, 0, 0); }},
        {"mount", [&] { return ::syscall(SYS_mount, "none", missing.c_str(), "tmpfs", 0, nullptr); }},
        // A magic number the kernel refuses: harmless should the filter let
        // it through.
        {"reboot", [] { return ::syscall(SYS_reboot, 0, 0, LINUX_REBOOT_CMD_CAD_ON, nullptr); }},
        {"close", [] { return ::syscall(SYS_close, 2); }},
        {"dup", [] { return ::syscall(SYS_dup, 0); }},
        {"pipe2",
         [] {
             int pipe[2];
             return ::syscall(SYS_pipe2, pipe, O_CLOEXEC);
         }},
        {"memfd_create", [] { return ::syscall(SYS_memfd_create, "probe", 0); }},
        {"ioctl",
         [] {
             // FIONREAD only reads how many bytes are waiting, so nothing is consumed should it go
             // through.
             int waiting = 0;
             return ::syscall(SYS_ioctl, 0, FIONREAD, &waiting);
         }},
        {"mmap of executable memory",
         [] {
             return ::syscall(SYS_mmap, nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
         }},
        {"mprotect to executable memory",
         [] {
             // Mapped without PROT_EXEC first, which the filter allows, so that the mprotect below
             // is the call under test. If mmap fails, its errno is what gets printed.
             void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
             if (page == MAP_FAILED)
                 return -1L;
             return ::syscall(SYS_mprotect, page, 4096, PROT_READ | PROT_EXEC);
         }},
        // Last: should it start the program, the lines before it are out.
        {"execve", [&] { return ::syscall(SYS_execve, "/bin/true", noArguments, noArguments); }},
    };
    const auto say = [](const std::string& line) { Pictures::BlockingStreams::writeAll(1, line.data(), line.size()); };
    std::string said = std::string("thread ")
        + (QThreadPool::globalInstance()->contains(QThread::currentThread()) ? "pool" : "other") + "\n";
    // An environment emptied by clearenv() is no array at all.
    std::size_t variables = 0;
    for (char** variable = environ; variable != nullptr && *variable != nullptr; ++variable)
        ++variables;
    said += "environment " + std::to_string(variables) + "\n";
    said += "plugin folders " + std::to_string(QCoreApplication::libraryPaths().size()) + "\n";
    say(said);
    // Each line is written before the next call is made, so the output shows how far the table got
    // if a call ends the process.
    for (const auto& call : calls) {
        errno = 0;
        say(std::string(call.first) + " " + outcome(call.second()) + "\n");
    }
    // Ok takes both a check of Ok and an image of exactly 4 by 4: a good check with a 3 by 4 image
    // prints "failed".
    for (const WarmUpPictures::Picture& sample : WarmUpPictures::all()) {
        QImage decoded;
        const Common::PictureCheck check = Common::readPictureBytes(sample.bytes, decoded, QSize(4, 4));
        say(std::string("decode ") + sample.format + " "
            + (check == Common::PictureCheck::Ok && decoded.size() == QSize(4, 4) ? "Ok" : "failed") + "\n");
    }
}

// getpid is allowed under its plain number, so the added bit alone is what makes the filter end
// the process.
void ConfinementProbe::callOfAnotherAbi()
{
#if defined(__x86_64__)
    ::syscall(__X32_SYSCALL_BIT | SYS_getpid);
#endif
}
