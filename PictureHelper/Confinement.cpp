#include "PictureHelper/Confinement.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <fstream>
#include <vector>

namespace Confinement {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool underSanitizer = true;
#else
constexpr bool underSanitizer = false;
#endif

#if defined(__x86_64__)
constexpr std::uint32_t filterArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t filterArch = AUDIT_ARCH_AARCH64;
#else
constexpr std::uint32_t filterArch = 0;
#endif

// The calls refused, where this architecture has them.
std::vector<long> refusedCalls()
{
    return {
#ifdef __NR_open
        __NR_open,
#endif
#ifdef __NR_creat
        __NR_creat,
#endif
        __NR_openat,
#ifdef __NR_openat2
        __NR_openat2,
#endif
        __NR_open_by_handle_at, __NR_name_to_handle_at,
        __NR_socket, __NR_socketpair, __NR_connect, __NR_bind, __NR_listen, __NR_accept, __NR_accept4,
        __NR_execve, __NR_execveat,
#ifdef __NR_fork
        __NR_fork,
#endif
#ifdef __NR_vfork
        __NR_vfork,
#endif
        __NR_ptrace, __NR_process_vm_readv, __NR_process_vm_writev, __NR_tkill,
#ifdef __NR_pidfd_open
        __NR_pidfd_open,
#endif
#ifdef __NR_pidfd_send_signal
        __NR_pidfd_send_signal,
#endif
#ifdef __NR_mknod
        __NR_mknod,
#endif
        __NR_mknodat,
#ifdef __NR_link
        __NR_link,
#endif
        __NR_linkat,
#ifdef __NR_symlink
        __NR_symlink,
#endif
        __NR_symlinkat,
#ifdef __NR_unlink
        __NR_unlink,
#endif
        __NR_unlinkat,
#ifdef __NR_rename
        __NR_rename,
#endif
#ifdef __NR_renameat
        __NR_renameat,
#endif
        __NR_renameat2,
#ifdef __NR_mkdir
        __NR_mkdir,
#endif
        __NR_mkdirat,
#ifdef __NR_rmdir
        __NR_rmdir,
#endif
#ifdef __NR_chmod
        __NR_chmod,
#endif
        __NR_fchmodat,
#ifdef __NR_chown
        __NR_chown,
#endif
#ifdef __NR_lchown
        __NR_lchown,
#endif
        __NR_fchownat, __NR_truncate, __NR_mount, __NR_umount2, __NR_pivot_root, __NR_chroot,
        __NR_setxattr, __NR_lsetxattr, __NR_removexattr, __NR_lremovexattr,
        __NR_init_module, __NR_finit_module, __NR_delete_module, __NR_kexec_load,
        __NR_bpf, __NR_perf_event_open, __NR_userfaultfd, __NR_memfd_create,
#ifdef __NR_io_uring_setup
        __NR_io_uring_setup,
#endif
    };
}

// The calls allowed only when their first argument is this process (a
// signal to itself, as abort() sends one).
std::vector<long> selfOnlyCalls()
{
    return {__NR_kill, __NR_tgkill};
}

bool installFilter(std::string& error)
{
    const auto refused = SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA);
    const auto self = static_cast<std::uint32_t>(::getpid());
    std::vector<sock_filter> program;
    const auto statement = [&program](std::uint16_t code, std::uint32_t value) {
        program.push_back(sock_filter {code, 0, 0, value});
    };
    const auto jump = [&program](std::uint16_t code, std::uint32_t value, std::uint8_t yes, std::uint8_t no) {
        program.push_back(sock_filter {code, yes, no, value});
    };
    // Another architecture's calls (a 32-bit call into a 64-bit process)
    // end it.
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch));
    jump(BPF_JMP | BPF_JEQ | BPF_K, filterArch, 1, 0);
    statement(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS);
    statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr));
#if defined(__x86_64__)
    // The x32 calls share the architecture: refused whole.
    jump(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1);
    statement(BPF_RET | BPF_K, refused);
#endif
    for (const long call : refusedCalls()) {
        jump(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0, 1);
        statement(BPF_RET | BPF_K, refused);
    }
    for (const long call : selfOnlyCalls()) {
        // nr == call: the first argument's low half must be this process
        // and its high half zero.
        jump(BPF_JMP | BPF_JEQ | BPF_K, std::uint32_t(call), 0, 6);
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]));
        jump(BPF_JMP | BPF_JEQ | BPF_K, self, 0, 3);
        statement(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0]) + 4);
        jump(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1);
        statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
        statement(BPF_RET | BPF_K, refused);
    }
    statement(BPF_RET | BPF_K, SECCOMP_RET_ALLOW);
    const sock_fprog filter {static_cast<unsigned short>(program.size()), program.data()};
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
        error = "seccomp";
        return false;
    }
    return true;
}

bool limit(int resource, rlim_t value)
{
    const rlimit set {value, value};
    return ::setrlimit(resource, &set) == 0;
}

// The address space this process maps now, in bytes.
std::uint64_t addressSpaceNow()
{
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

} // namespace

void closeInheritedDescriptors()
{
    if (::syscall(SYS_close_range, 3u, ~0u, 0u) == 0)
        return;
    rlimit files {};
    const int last =
        ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < rlim_t(INT_MAX) ? int(files.rlim_cur) : 65536;
    for (int fd = 3; fd < last; ++fd)
        ::close(fd);
}

bool confine(std::string& error, std::string& skipped)
{
    // Read while files can still be opened.
    const std::uint64_t mapped = addressSpaceNow();
    // A new descriptor takes the lowest free number: with the limit there,
    // none can be made.
    int lowestFree = 0;
    while (::fcntl(lowestFree, F_GETFD) != -1)
        ++lowestFree;
    if (!limit(RLIMIT_NOFILE, rlim_t(lowestFree))) {
        error = "RLIMIT_NOFILE";
        return false;
    }
    if (!limit(RLIMIT_CORE, 0)) {
        error = "RLIMIT_CORE";
        return false;
    }
    if (!underSanitizer) {
        // Never above a limit the kiosk was started under.
        rlimit space {};
        const rlim_t wanted = rlim_t(mapped + kAddressSpaceAllowance);
        const rlim_t allowed = ::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_max != RLIM_INFINITY
                                   ? std::min(wanted, space.rlim_max)
                                   : wanted;
        if (mapped == 0 || !limit(RLIMIT_AS, allowed)) {
            error = "RLIMIT_AS";
            return false;
        }
    }
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        error = "PR_SET_NO_NEW_PRIVS";
        return false;
    }
    if (filterArch == 0) {
        skipped = "no system-call filter on this architecture";
        return true;
    }
    return installFilter(error);
}

void allowCpuForOnePicture()
{
    rusage used {};
    ::getrusage(RUSAGE_SELF, &used);
    const rlim_t seconds = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1) + kCpuSecondsPerPicture;
    rlimit cpu {};
    ::getrlimit(RLIMIT_CPU, &cpu);
    cpu.rlim_cur = cpu.rlim_max == RLIM_INFINITY ? seconds : std::min(seconds, cpu.rlim_max);
    ::setrlimit(RLIMIT_CPU, &cpu);
}

} // namespace Confinement
