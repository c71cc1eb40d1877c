#include "PictureHelper/Confinement.h"

#include "PictureHelper/SystemCallFilter.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace Confinement {

namespace {

// Whether the filter is on: from then on, nothing can open or start.
std::atomic<bool> confined {false};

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

// The highest capability the kernel knows.
int lastCapability()
{
    std::ifstream file("/proc/sys/kernel/cap_last_cap");
    int last = -1;
    file >> last;
    return last >= 0 ? last : CAP_LAST_CAP;
}

bool readCapabilities(__user_cap_data_struct (&data)[_LINUX_CAPABILITY_U32S_3])
{
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

// The user "nobody", when the machine has one that is not root.
bool unprivilegedUser(uid_t& uid, gid_t& gid)
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwnam_r("nobody", &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr
        || entry.pw_uid == 0 || entry.pw_gid == 0)
        return false;
    uid = entry.pw_uid;
    gid = entry.pw_gid;
    return true;
}

// Becomes `uid` and `gid` with no supplementary group, on every thread
// (the C library makes each thread take the change).
bool becomeUser(uid_t uid, gid_t gid, std::string& error)
{
    const pid_t parent = ::getppid();
    if (::setgroups(0, nullptr) != 0) {
        error = "setgroups";
        return false;
    }
    if (::setresgid(gid, gid, gid) != 0) {
        error = "setresgid";
        return false;
    }
    if (::setresuid(uid, uid, uid) != 0) {
        error = "setresuid";
        return false;
    }
    uid_t real = 0, effective = 0, saved = 0;
    gid_t realGroup = 0, effectiveGroup = 0, savedGroup = 0;
    if (::getresuid(&real, &effective, &saved) != 0 || real != uid || effective != uid || saved != uid
        || ::getresgid(&realGroup, &effectiveGroup, &savedGroup) != 0 || realGroup != gid || effectiveGroup != gid
        || savedGroup != gid) {
        error = "the user did not change";
        return false;
    }
    // The kernel forgets the signal asked for at the parent's end when the
    // user changes: asked again, and the helper ends at once if the kiosk
    // ended meanwhile.
    if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) {
        error = "PR_SET_PDEATHSIG";
        return false;
    }
    return true;
}

} // namespace

void clearEnvironment()
{
    ::clearenv();
}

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

bool dropPrivileges(std::string& error)
{
    __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3] {};
    if (!readCapabilities(held)) {
        error = "capget";
        return false;
    }
    // The bounding set can be lowered only with CAP_SETPCAP.
    if ((held[CAP_TO_INDEX(CAP_SETPCAP)].effective & CAP_TO_MASK(CAP_SETPCAP)) != 0) {
        const int last = lastCapability();
        for (int capability = 0; capability <= last; ++capability) {
            if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0 && errno != EINVAL) {
                error = "PR_CAPBSET_DROP";
                return false;
            }
        }
    }
    // EINVAL: a kernel without ambient capabilities.
    if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) {
        error = "PR_CAP_AMBIENT_CLEAR_ALL";
        return false;
    }
    uid_t uid = 0;
    gid_t gid = 0;
    if ((::getuid() == 0 || ::geteuid() == 0) && unprivilegedUser(uid, gid) && !becomeUser(uid, gid, error))
        return false;
    __user_cap_header_struct header {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] {};
    __user_cap_data_struct left[_LINUX_CAPABILITY_U32S_3] {};
    if (::syscall(SYS_capset, &header, none) != 0 || !readCapabilities(left)) {
        error = "capset";
        return false;
    }
    for (const __user_cap_data_struct& word : left) {
        if (word.effective != 0 || word.permitted != 0 || word.inheritable != 0) {
            error = "capset";
            return false;
        }
    }
    return true;
}

bool confine(std::string& error)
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
    if (!limit(RLIMIT_NPROC, 0)) {
        error = "RLIMIT_NPROC";
        return false;
    }
    // Never above a limit the kiosk was started under.
    rlimit space {};
    const rlim_t wanted = rlim_t(mapped + kAddressSpaceAllowance);
    const rlim_t allowed =
        ::getrlimit(RLIMIT_AS, &space) == 0 && space.rlim_max != RLIM_INFINITY ? std::min(wanted, space.rlim_max)
                                                                                : wanted;
    if (mapped == 0 || !limit(RLIMIT_AS, allowed)) {
        error = "RLIMIT_AS";
        return false;
    }
    allowCpuForOnePicture();
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        error = "PR_SET_NO_NEW_PRIVS";
        return false;
    }
    if (SystemCallFilter::available() && !SystemCallFilter::install(error))
        return false;
    confined = true;
    return true;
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

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's build only: LeakSanitizer checks for leaks at the end
// by stopping every thread from a tracer process of its own (clone,
// ptrace, /proc), which the filter refuses, and would end the helper with
// an error. Once confined, the helper ends without that check; the decode
// code it would check runs under it in the tests of the reader.
extern "C" int __lsan_is_turned_off()
{
    return Confinement::confined ? 1 : 0;
}
#endif
