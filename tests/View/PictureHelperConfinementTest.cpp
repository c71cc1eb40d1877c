// The picture helper's confinement, read from outside a real helper: what
// its decoding thread can still do once confined (its probe), what
// /proc says of every thread of a helper that answered a picture (filter,
// no_new_privs, capabilities, user, limits, environment, the libraries it
// maps), what it accepts whatever its environment says, and the memory an
// idle helper gives back after a large picture.

#include "PictureHelper/Confinement.h"
#include "Pictures/Exchange/PictureHelperProcess.h"
#include "Platform/ChildProcess.h"
#include "tests/Support/ChildOutput.h"
#include "tests/Support/HostilePictures.h"
#include "tests/Support/UnderSanitizer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using Common::PictureCheck;
using namespace HostilePictures;

namespace {

// The "Name:\tvalue" lines of a /proc status file.
std::map<std::string, std::string> statusOf(const std::string& path)
{
    std::map<std::string, std::string> fields;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::size_t value = line.find_first_not_of(" \t", colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? std::string() : line.substr(value);
    }
    return fields;
}

// The soft and hard value of each limit in /proc/<pid>/limits, by name
// ("Max address space"...).
std::map<std::string, std::pair<std::string, std::string>> limitsOf(pid_t pid)
{
    std::map<std::string, std::pair<std::string, std::string>> limits;
    std::ifstream file("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    std::getline(file, line);
    while (std::getline(file, line)) {
        // The name fills the first 26 columns, then soft, hard and units.
        if (line.size() < 26)
            continue;
        std::string name = line.substr(0, 26);
        name.erase(name.find_last_not_of(' ') + 1);
        std::istringstream values(line.substr(26));
        std::string soft;
        std::string hard;
        values >> soft >> hard;
        limits[name] = {soft, hard};
    }
    return limits;
}

std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> entries;
    for (const QString& entry : QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        entries.push_back(entry.toStdString());
    return entries;
}

// The user a helper started by this process runs as: "nobody" when this
// process is root and the machine has one, else this process's user.
uid_t expectedHelperUser()
{
    if (::geteuid() == 0) {
        if (const passwd* nobody = ::getpwnam("nobody"); nobody && nobody->pw_uid != 0)
            return nobody->pw_uid;
    }
    return ::getuid();
}

// The capability bounding set a helper started by this process keeps:
// none where this process holds CAP_SETPCAP (the helper inherits it and
// drops them all), else this process's own, which nobody without it can
// lower.
std::string expectedBoundingSet()
{
    const std::map<std::string, std::string> own = statusOf("/proc/self/status");
    const unsigned long long effective = std::stoull(own.at("CapEff"), nullptr, 16);
    return (effective & (1ULL << CAP_SETPCAP)) != 0 ? "0000000000000000" : own.at("CapBnd");
}

Pictures::PictureWire::Request decodeRequest(std::uint64_t id, QSize shown = QSize())
{
    Pictures::PictureWire::Request request;
    request.id = id;
    request.kind = Pictures::PictureWire::Kind::Decode;
    request.shownSize = shown;
    request.mode = Qt::IgnoreAspectRatio;
    return request;
}

long long residentKiB(pid_t pid)
{
    const std::map<std::string, std::string> status = statusOf("/proc/" + std::to_string(pid) + "/status");
    const auto found = status.find("VmRSS");
    return found == status.end() ? -1 : std::stoll(found->second);
}

// Writes (POLLOUT) or reads (POLLIN) exactly `size` bytes through the
// non-blocking pipe `fd` of a child; false when it ended or a minute
// passed without a byte.
bool transfer(int fd, short direction, char* bytes, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        pollfd watched {fd, direction, 0};
        const int polled = ::poll(&watched, 1, 60000);
        if (polled < 0 && errno == EINTR)
            continue;
        if (polled <= 0)
            return false;
        const ssize_t moved = direction == POLLOUT ? ::write(fd, bytes + done, size - done)
                                                   : ::read(fd, bytes + done, size - done);
        if (moved < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (moved <= 0)
            return false;
        done += std::size_t(moved);
    }
    return true;
}

// What this process received of the probe's signal.
std::atomic<int> probeSignalsReceived {0};

void countProbeSignal(int)
{
    ++probeSignalsReceived;
}

} // namespace

// Confined, the helper's decoding thread can open, make, start, signal,
// name or change nothing outside its own memory: each call of the table
// is refused (the test's own process is the one it tries to signal,
// limit, pin, slow and trace, and its file the one it tries to open, touch,
// unlink and rename), and none of them had an effect. The allowed formats
// still decode there under the filter, its environment is empty, and a
// call of another ABI (x32) ends it. Qt searched no folder for plugins.
TEST(PictureHelperConfinement, FromTheDecodingThreadEveryCallAnExploitWantsIsRefused)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string victim = folder.filePath(QStringLiteral("victim.txt")).toStdString();
    {
        std::ofstream file(victim);
        file << "the test's own file\n";
    }
    // The helper may run as another user: it must be able to reach the file
    // for a refusal to be the filter's, not the folder's.
    ::chmod(folder.path().toLocal8Bit().constData(), 0777);
    ::chmod(victim.c_str(), 0666);
    struct stat before {};
    ASSERT_EQ(::stat(victim.c_str(), &before), 0);
    rlimit queuesBefore {};
    ASSERT_EQ(::getrlimit(RLIMIT_MSGQUEUE, &queuesBefore), 0);
    errno = 0;
    const int niceBefore = ::getpriority(PRIO_PROCESS, 0);
    cpu_set_t affinityBefore;
    ASSERT_EQ(::sched_getaffinity(0, sizeof affinityBefore, &affinityBefore), 0);
    struct sigaction counting {};
    counting.sa_handler = countProbeSignal;
    sigemptyset(&counting.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(::sigaction(SIGUSR1, &counting, &previous), 0);
    probeSignalsReceived = 0;

    Platform::ChildProcess helper = Platform::ChildProcess::start(
        KIOSK_PICTURE_HELPER, {"--probe-confinement", victim}, {"INHERITED=by the helper"});
    ASSERT_TRUE(helper.running());
    const std::string said = childOutput(helper);
    const Platform::ChildProcess::End end = helper.finish();
#if defined(__x86_64__)
    EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGSYS)
        << "the x32 call did not end it: " << end.status;
#else
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
#endif

    std::map<std::string, std::string> outcome;
    std::istringstream lines(said);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << line;
        outcome[line.substr(0, space)] = line.substr(space + 1);
    }
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"thread", "pool"},
        {"environment", "0"},
        {"plugin folders", "0"},
#if defined(__x86_64__)
        {"open", "EPERM"},
        {"fork", "EPERM"},
#endif
        {"openat", "EPERM"},
        {"openat2", "EPERM"},
        {"socket", "EPERM"},
        {"socketpair", "EPERM"},
        {"clone", "EPERM"},
        {"clone3", "ENOSYS"},
        {"execve", "EPERM"},
        {"kill", "EPERM"},
        {"tgkill", "EPERM"},
        {"tkill", "EPERM"},
        {"rt_sigqueueinfo", "EPERM"},
        {"rt_tgsigqueueinfo", "EPERM"},
        {"pidfd_send_signal", "EPERM"},
        {"pidfd_open", "EPERM"},
        {"prlimit64", "EPERM"},
        {"sched_setaffinity", "EPERM"},
        {"setpriority", "EPERM"},
        {"ptrace", "EPERM"},
        {"process_vm_readv", "EPERM"},
        {"utimensat", "EPERM"},
        {"unlinkat", "EPERM"},
        {"renameat2", "EPERM"},
        {"mq_open", "EPERM"},
        {"unshare", "EPERM"},
        {"setns", "EPERM"},
        {"mount", "EPERM"},
        {"reboot", "EPERM"},
        {"close", "EPERM"},
        {"dup", "EPERM"},
        {"pipe2", "EPERM"},
        {"memfd_create", "EPERM"},
        {"ioctl", "EPERM"},
        {"mmap of executable memory", "EPERM"},
        {"mprotect to executable memory", "EPERM"},
        {"decode png", "Ok"},
        {"decode jpeg", "Ok"},
        {"decode bmp", "Ok"},
    };
    for (const auto& [call, result] : expected) {
        SCOPED_TRACE(call);
        const auto found = outcome.find(call);
        ASSERT_NE(found, outcome.end()) << "not tried; the probe said:\n" << said;
        EXPECT_EQ(found->second, result);
    }
    EXPECT_EQ(outcome.size(), expected.size()) << said;

    // Nothing happened to the test's process or file.
    struct stat after {};
    ASSERT_EQ(::stat(victim.c_str(), &after), 0) << "the file was unlinked or renamed";
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec) << "its time was set";
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "its time was set";
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(victim + ".moved")));
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/dev/mqueue/dodazevuv-probe"))) << "a queue was made";
    sigset_t pending;
    sigemptyset(&pending);
    ASSERT_EQ(::sigpending(&pending), 0);
    EXPECT_EQ(sigismember(&pending, SIGUSR1), 0) << "a signal of the helper waits for this process";
    EXPECT_EQ(probeSignalsReceived.load(), 0) << "the helper signalled this process";
    ::sigaction(SIGUSR1, &previous, nullptr);
    rlimit queuesAfter {};
    ASSERT_EQ(::getrlimit(RLIMIT_MSGQUEUE, &queuesAfter), 0);
    EXPECT_EQ(queuesAfter.rlim_cur, queuesBefore.rlim_cur) << "the helper set this process's limit";
    EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), niceBefore) << "the helper changed this process's priority";
    cpu_set_t affinityAfter;
    ASSERT_EQ(::sched_getaffinity(0, sizeof affinityAfter, &affinityAfter), 0);
    EXPECT_TRUE(CPU_EQUAL(&affinityAfter, &affinityBefore)) << "the helper pinned this process";
}

// A helper that answered a picture, as the kiosk starts it: every thread
// is under the filter with no_new_privs and holds no capability (none in
// its bounding set where it could drop them, as root), it runs as
// "nobody" when started as root, its limits are set (address space at
// what it mapped plus its allowance, processor time, no process, no core,
// open files at the descriptors it has), and its environment holds only
// the sanitizers' options of this process. The kiosk can still read its
// peak memory, kill it and reap it.
TEST(PictureHelperConfinement, EveryThreadOfAHelperIsConfinedWithoutPrivilegeAndWithinItsLimits)
{
    Pictures::PictureHelperProcess helper;
    ASSERT_TRUE(helper.start(KIOSK_PICTURE_HELPER));
    Pictures::PictureHelperProcess::Answer answer;
    ASSERT_TRUE(helper.exchange(decodeRequest(1, QSize(50, 50)), pngBytes(200, 100, Qt::red),
                                std::chrono::seconds(60), answer));
    ASSERT_EQ(int(answer.check), int(PictureCheck::Ok));
    const std::string process = "/proc/" + std::to_string(helper.pid());

    const std::string user = std::to_string(expectedHelperUser());
    const std::string userLine = user + "\t" + user + "\t" + user + "\t" + user;
    const std::string bounding = expectedBoundingSet();
    const std::vector<std::string> threads = entriesOf(process + "/task");
    ASSERT_GE(threads.size(), 2u) << "the main thread and the decoding thread";
    for (const std::string& thread : threads) {
        const std::map<std::string, std::string> status = statusOf(process + "/task/" + thread + "/status");
        SCOPED_TRACE("thread " + thread + " (" + (status.count("Name") ? status.at("Name") : "") + ")");
        const std::pair<const char*, std::string> fields[] = {
            {"Seccomp", "2"},
            {"NoNewPrivs", "1"},
            {"CapEff", "0000000000000000"},
            {"CapPrm", "0000000000000000"},
            {"CapInh", "0000000000000000"},
            {"CapAmb", "0000000000000000"},
            {"CapBnd", bounding},
            {"Uid", userLine},
        };
        for (const auto& [field, value] : fields) {
            ASSERT_EQ(status.count(field), 1u) << field;
            EXPECT_EQ(status.at(field), value) << field;
        }
    }

    const auto limits = limitsOf(helper.pid());
    const auto limit = [&limits](const std::string& name) {
        const auto found = limits.find(name);
        return found == limits.end() ? std::pair<std::string, std::string>() : found->second;
    };
    const auto space = limit("Max address space");
    ASSERT_NE(space.first, "unlimited") << "no bound of the address space";
    EXPECT_EQ(space.first, space.second);
    const std::map<std::string, std::string> status = statusOf(process + "/status");
    const unsigned long long peakBytes = std::stoull(status.at("VmPeak")) * 1024;
    const unsigned long long spaceBytes = std::stoull(space.first);
    EXPECT_GE(spaceBytes, Confinement::kAddressSpaceAllowance);
    EXPECT_LE(spaceBytes - Confinement::kAddressSpaceAllowance, peakBytes)
        << "more than what it mapped when it confined itself plus its allowance";
    const auto cpu = limit("Max cpu time");
    ASSERT_NE(cpu.first, "unlimited") << "no bound of the processor time";
    EXPECT_LE(std::stoull(cpu.first), 60u);
    EXPECT_EQ(limit("Max processes"), std::make_pair(std::string("0"), std::string("0")));
    EXPECT_EQ(limit("Max core file size"), std::make_pair(std::string("0"), std::string("0")));
    const std::string descriptors = std::to_string(entriesOf(process + "/fd").size());
    EXPECT_EQ(limit("Max open files"), std::make_pair(descriptors, descriptors));

    std::ifstream environFile(process + "/environ");
    const std::set<std::string> allowed = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"};
    std::string variable;
    while (std::getline(environFile, variable, '\0')) {
        const std::string name = variable.substr(0, variable.find('='));
        EXPECT_EQ(allowed.count(name), 1u) << "the helper was given " << name;
        EXPECT_EQ(std::string(std::getenv(name.c_str()) ? std::getenv(name.c_str()) : ""),
                  variable.substr(name.size() + 1))
            << name;
    }

    // Whatever user it became, the kiosk reads its peak memory, kills and
    // reaps it.
    EXPECT_GT(std::stoll(status.at("VmHWM")), 0);
    const Platform::ChildProcess::End end = helper.kill();
    EXPECT_TRUE(WIFSIGNALED(end.status) && WTERMSIG(end.status) == SIGKILL) << end.status;
    EXPECT_GT(end.peakBytes, 0);
}

// A helper that decoded a picture of each allowed format holds only its
// own readers: nothing of Qt's plugin folder is mapped (whatever image
// plugins the machine has), and of the image libraries only the JPEG and
// PNG libraries and zlib.
TEST(PictureHelperConfinement, AHelperMapsNoImagePluginNorAnyOtherImageLibrary)
{
    Pictures::PictureHelperProcess helper;
    ASSERT_TRUE(helper.start(KIOSK_PICTURE_HELPER));
    const QByteArray pictures[] = {pngBytes(64, 32, Qt::red),
                                   encoded(QImage(64, 32, QImage::Format_RGB32), Qt::red, "JPEG"),
                                   encoded(QImage(64, 32, QImage::Format_RGB32), Qt::red, "BMP")};
    std::uint64_t id = 0;
    for (const QByteArray& picture : pictures) {
        Pictures::PictureHelperProcess::Answer answer;
        ASSERT_TRUE(helper.exchange(decodeRequest(++id, QSize(32, 16)), picture, std::chrono::seconds(60), answer));
        ASSERT_EQ(int(answer.check), int(PictureCheck::Ok));
    }
    const std::string pluginFolder = QLibraryInfo::location(QLibraryInfo::PluginsPath).toStdString() + "/";
    // Libraries that read pictures: what the image plugins of Qt and of
    // the desktops link.
    const char* const imageLibraries[] = {
        "libjpeg", "libpng", "libz.", "libtiff", "libwebp", "libjasper", "libmng", "libopenjp2", "libheif",
        "libavif", "libjxl", "libraw", "libOpenEXR", "libIlmImf", "libImath", "libIex", "libgif", "libjbig",
        "libLerc", "libde265", "libdav1d", "libaom", "libx265", "libgav1", "librav1e", "libSvtAv1", "libyuv",
        "libQt5Svg", "libKF5Archive", "librsvg", "libwmf", "libdeflate", "liblcms2",
    };
    const std::set<std::string> linked = {"libjpeg", "libpng", "libz."};
    std::set<std::string> mappedImageLibraries;
    std::ifstream maps("/proc/" + std::to_string(helper.pid()) + "/maps");
    std::string line;
    int files = 0;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        ++files;
        EXPECT_NE(path.rfind(pluginFolder, 0), 0u) << "a plugin is mapped: " << path;
        const std::string name = path.substr(path.rfind('/') + 1);
        for (const char* library : imageLibraries) {
            if (name.rfind(library, 0) == 0)
                mappedImageLibraries.insert(library);
        }
    }
    ASSERT_GT(files, 0) << "the helper's maps could not be read";
    EXPECT_TRUE(std::includes(linked.begin(), linked.end(), mappedImageLibraries.begin(), mappedImageLibraries.end()))
        << "an image library the helper does not link is mapped";
    EXPECT_EQ(mappedImageLibraries.count("libjpeg"), 1u) << "the helper's own JPEG reader is not there";
    helper.kill();
}

// A helper started with settings of Qt's in its environment (here: every
// warning dropped, so that a reader's complaint would go unseen, and a
// plugin folder) ignores them: a JPEG damaged in its scan is still
// Unreadable, an intact one still decodes.
TEST(PictureHelperConfinement, NoSettingOfItsEnvironmentChangesWhatItAccepts)
{
    const QByteArray intact = encoded(QImage(200, 100, QImage::Format_RGB32), Qt::red, "JPEG");
    const QByteArray damaged = jpegWithScanDamaged(intact);
    ASSERT_FALSE(damaged.isEmpty());
    Platform::ChildProcess child = Platform::ChildProcess::start(
        KIOSK_PICTURE_HELPER, {},
        {"QT_LOGGING_RULES=*.debug=false;*.info=false;*.warning=false;*.critical=false",
         "QT_PLUGIN_PATH=/nonexistent"});
    ASSERT_TRUE(child.running());
    const struct
    {
        const char* label;
        QByteArray bytes;
        PictureCheck expected;
    } cases[] = {{"damaged in its scan", damaged, PictureCheck::Unreadable}, {"intact", intact, PictureCheck::Ok}};
    std::uint64_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Pictures::PictureWire::Request request = decodeRequest(++id, QSize(100, 50));
        request.byteCount = std::uint32_t(c.bytes.size());
        const QByteArray sent = Pictures::PictureWire::requestHeader(request) + c.bytes;
        ASSERT_TRUE(transfer(child.input(), POLLOUT, const_cast<char*>(sent.constData()), std::size_t(sent.size())));
        char header[Pictures::PictureWire::kAnswerHeaderBytes];
        ASSERT_TRUE(transfer(child.output(), POLLIN, header, sizeof header)) << "no answer";
        Pictures::PictureWire::Answer answer;
        ASSERT_TRUE(Pictures::PictureWire::readAnswerHeader(header, answer));
        EXPECT_EQ(answer.id, id);
        EXPECT_EQ(int(answer.check), int(c.expected));
        std::vector<char> pixels(answer.pixelBytes);
        ASSERT_TRUE(transfer(child.output(), POLLIN, pixels.data(), pixels.size()));
    }
    const Platform::ChildProcess::End end = child.finish();
    EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << end.status;
}

// An idle helper holds about what it held before a large picture: what a
// decode took (the bytes, the decode, the pixels answered, each picture a
// size of its own so that malloc keeps them in its heap) is given back
// once the picture is answered.
TEST(PictureHelperConfinement, AnIdleHelperGivesBackWhatALargePictureTook)
{
    if (underSanitizer())
        GTEST_SKIP() << "a sanitizer's allocator keeps what is freed (its quarantine), whatever malloc gives back";
    Pictures::PictureHelperProcess helper;
    ASSERT_TRUE(helper.start(KIOSK_PICTURE_HELPER));
    const QByteArray small = pngBytes(64, 64, Qt::red);
    const QByteArray bmp = encoded(QImage(1200, 900, QImage::Format_RGB888), Qt::blue, "BMP");
    const QByteArray jpeg = encoded(QImage(2000, 1500, QImage::Format_RGB32), Qt::green, "JPEG");
    const QByteArray camera = encoded(QImage(4000, 3000, QImage::Format_RGB32), Qt::green, "JPEG");
    const QByteArray square = pngBytes(4096, 4096, Qt::yellow);
    std::uint64_t id = 0;
    const auto decode = [&](const QByteArray& bytes, QSize shown) {
        Pictures::PictureHelperProcess::Answer answer;
        const bool answered = helper.exchange(decodeRequest(++id, shown), bytes, std::chrono::seconds(120), answer);
        return answered && answer.check == PictureCheck::Ok && answer.image.size() == shown;
    };
    // The small picture after each large one is answered only once the
    // helper has given the large one's memory back.
    ASSERT_TRUE(decode(small, QSize(32, 32)));
    const long long before = residentKiB(helper.pid());
    const struct
    {
        const char* label;
        const QByteArray& bytes;
        QSize shown;
    } large[] = {
        {"a BMP of 1200 x 900 at 2400 x 1800", bmp, {2400, 1800}},
        {"the same again", bmp, {2400, 1800}},
        {"a JPEG of 2000 x 1500 whole", jpeg, {2000, 1500}},
        {"a JPEG of 4000 x 3000 whole", camera, {4000, 3000}},
        {"a PNG of 4096 x 4096 whole", square, {4096, 4096}},
    };
    for (const auto& picture : large) {
        SCOPED_TRACE(picture.label);
        ASSERT_TRUE(decode(picture.bytes, picture.shown));
        ASSERT_TRUE(decode(small, QSize(32, 32)));
        const long long after = residentKiB(helper.pid());
        EXPECT_LE(after, before + 4096) << "resident " << before << " KiB before, " << after << " KiB after";
    }
    helper.kill();
}
