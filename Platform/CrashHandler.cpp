/*
 * Turns a fatal signal or std::terminate into a text report on disk, in two phases. install()
 * checks the settings, copies them into static buffers, prunes old reports and only then registers
 * onSignal and onTerminate. Both of those end in finish(), which lets one caller through, has
 * writeReport() build the path and the contents, prints the outcome and exits. The crash phase
 * takes its settings from those buffers alone, so whatever it needs must be stored there before
 * the handlers are registered.
 */
#include "Platform/CrashHandler.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <typeinfo>
#include <unistd.h>
#include <utility>
#include <vector>

namespace Platform {

namespace {

constexpr std::size_t maximumFolders = 64;
constexpr std::size_t messageCapacity = 512;

// Prepared at installation, only read after a crash (the report path is
// made at the crash, from the folder, the name and the time).
char reportFolder[PATH_MAX];
char reportName[NAME_MAX + 1];
char reportPath[PATH_MAX];
// Each entry is a whole prefix of the report folder, parent before child, so that mkdir can run
// down the list in order.
char folders[maximumFolders][PATH_MAX];
std::size_t folderCount = 0;
char productName[messageCapacity];
// After a stack overflow the normal stack has no room for a handler, so it runs here; the local
// buffers of writeReport() and writeModules() must fit too.
alignas(16) char alternateStack[64 * 1024];
// Set by the first thread to reach finish() and never cleared, as the process ends from there.
std::atomic<bool> entered {false};

static_assert(std::atomic<bool>::is_always_lock_free, "the crash flag must be usable in a signal handler");

// Writes to a descriptor with nothing but write(2).
class Output
{
public:
    explicit Output(int fd) : m_fd(fd) {}

    Output& text(const char* text)
    {
        std::size_t length = std::strlen(text);
        // write may take only part of the text, so the loop advances by what was accepted. Any
        // error but an interruption drops the rest silently.
        while (length > 0) {
            const ssize_t written = ::write(m_fd, text, length);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return *this;
            text += written;
            length -= static_cast<std::size_t>(written);
        }
        return *this;
    }

    Output& number(unsigned long long value, unsigned base = 10)
    {
        // Filled from the end backwards: 255 in base 16 stores "ff" and prints 0xff. The loop body
        // runs once even for zero, which gives "0". In base 10 a 64-bit value needs at most 20
        // digits.
        char digits[32];
        std::size_t at = sizeof digits - 1;
        digits[at] = '\0';
        do {
            digits[--at] = "0123456789abcdef"[value % base];
            value /= base;
        } while (value != 0 && at > 0);
        if (base == 16)
            text("0x");
        return text(digits + at);
    }

private:
    int m_fd;
};

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (abort)";
    case SIGTRAP: return "SIGTRAP (trap)";
    case SIGSYS: return "SIGSYS (bad system call)";
    }
    return "unknown signal";
}

void createFolders()
{
    // Results are ignored because a folder that exists already also makes mkdir fail; a folder
    // that is really missing shows up when the report cannot be opened.
    for (std::size_t i = 0; i < folderCount; ++i)
        ::mkdir(folders[i], 0700);
}

// A line of /proc/self/maps ("range permissions offset device inode path")
// that maps a file with execute permission.
bool mapsExecutableFile(const char* line)
{
    const char* permissions = std::strchr(line, ' ');
    // The pointer is at the blank before the permissions, so in " r-xp" index 3 is the 'x'. The
    // slash leaves out anonymous mappings and entries such as [vdso], which have no file path.
    return permissions && std::strlen(permissions) > 4 && permissions[3] == 'x' && std::strchr(permissions, '/');
}

// Copies the lines of /proc/self/maps that map an executable file: the
// modules with their address ranges, enough to place every backtrace address.
void writeModules(Output& out)
{
    const int maps = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return;
    char chunk[4096];
    char line[1024];
    // Kept across reads, since a chunk can end in the middle of a line.
    std::size_t lineLength = 0;
    for (;;) {
        const ssize_t got = ::read(maps, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t i = 0; i < got; ++i) {
            if (chunk[i] != '\n') {
                // A longer line is cut at 1022 characters and the rest skipped up to its newline;
                // the address range and permissions stand at the front and survive.
                if (lineLength < sizeof line - 2)
                    line[lineLength++] = chunk[i];
                continue;
            }
            line[lineLength] = '\0';
            if (mapsExecutableFile(line))
                out.text(line).text("\n");
            lineLength = 0;
        }
    }
    ::close(maps);
}

// Appends to a fixed buffer, always leaving it terminated; `fits` turns false
// once something did not fit.
class Appender
{
public:
    Appender(char* buffer, std::size_t capacity) : m_buffer(buffer), m_capacity(capacity)
    {
        if (capacity > 0)
            buffer[0] = '\0';
        else
            m_fits = false;
    }

    Appender& text(const char* text)
    {
        for (; *text != '\0'; ++text)
            put(*text);
        return *this;
    }

    // At least `width` decimal digits, zero-padded.
    Appender& number(long long value, int width = 1)
    {
        char digits[24];
        int count = 0;
        // Negating in unsigned arithmetic keeps the most negative value from overflowing.
        unsigned long long rest = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : value;
        do {
            // Digits are stored lowest first and written out in reverse; 7 with width 2 becomes
            // "07". The sign does not count towards the width.
            digits[count++] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        } while (rest != 0 && count < 20);
        if (value < 0)
            put('-');
        for (int pad = count; pad < width; ++pad)
            put('0');
        while (count > 0)
            put(digits[--count]);
        return *this;
    }

    bool fits() const { return m_fits; }

private:
    void put(char c)
    {
        // One byte stays reserved for the terminator, so a capacity of 4 holds 3 characters.
        if (m_length + 1 >= m_capacity) {
            m_fits = false;
            return;
        }
        m_buffer[m_length++] = c;
        m_buffer[m_length] = '\0';
    }

    char* m_buffer;
    std::size_t m_capacity;
    std::size_t m_length = 0;
    bool m_fits = true;
};

// Writes the report; false when the file could not be created.
bool writeReport(int signal, const siginfo_t* info, const char* reason)
{
    createFolders();
    // Stays zero if the clock cannot be read: the file name then carries 19700101-000000 and the
    // time line is left out.
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char name[NAME_MAX + 1];
    if (!CrashHandler::reportFileName(reportName, now.tv_sec, ::getpid(), name, sizeof name))
        return false;
    Appender path(reportPath, sizeof reportPath);
    if (!path.text(reportFolder).text("/").text(name).fits())
        return false;
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link. The umask
    // can narrow the mode given here, so fchmod sets it again.
    const int fd = ::open(reportPath, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    Output out(fd);
    out.text(productName).text(" crash report\n");
    if (reason) {
        out.text("Reason: ").text(reason).text("\n");
    } else {
        out.text("Signal: ").number(static_cast<unsigned>(signal)).text(" ").text(signalName(signal)).text("\n");
        if (info) {
            out.text("Signal code: ").number(static_cast<unsigned>(info->si_code)).text("\n");
            // si_addr shares its storage with fields that other signals use, so it is read for
            // these four only.
            if (signal == SIGSEGV || signal == SIGBUS || signal == SIGFPE || signal == SIGILL)
                out.text("Fault address: ").number(reinterpret_cast<std::uintptr_t>(info->si_addr), 16).text("\n");
        }
    }
    out.text("Process: ").number(static_cast<unsigned long long>(::getpid())).text("\n");
    out.text("Thread: ").number(static_cast<unsigned long long>(::syscall(SYS_gettid))).text("\n");
    if (now.tv_sec > 0)
        out.text("Time (seconds since 1970): ").number(static_cast<unsigned long long>(now.tv_sec)).text("\n");
    out.text("\nBacktrace:\n");
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, depth, fd);
    out.text("\nModules:\n");
    writeModules(out);
    ::close(fd);
    return true;
}

[[noreturn]] void finish(int signal, const siginfo_t* info, const char* reason)
{
    if (entered.exchange(true)) {
        // Another thread is already writing the report and will end the process.
        for (;;)
            ::pause();
    }
    // The path is built before the file is opened, so the message below can name it even when
    // creating the file failed.
    const bool written = writeReport(signal, info, reason);
    Output err(STDERR_FILENO);
    err.text(productName).text(": A software exception has been detected.\nThis application will close now.\n");
    err.text(written ? "A crash report was written to the following path:\n["
                     : "The crash report could not be written to the following path:\n[");
    err.text(reportPath).text("]\n");
    ::_exit(1);
}

void onSignal(int signal, siginfo_t* info, void*)
{
    finish(signal, info, nullptr);
}

[[noreturn]] void onTerminate()
{
    // The exception's type (its mangled name) tells what escaped; its message
    // is left out, as it may carry anything.
    char reason[256] = "std::terminate";
    if (const std::type_info* type = abi::__cxa_current_exception_type()) {
        // strncat writes its terminator beyond the count it is given, hence the extra 1; a long
        // type name is cut to fit.
        std::strncat(reason, " with an uncaught exception of type ", sizeof reason - std::strlen(reason) - 1);
        std::strncat(reason, type->name(), sizeof reason - std::strlen(reason) - 1);
    }
    // A reason replaces the signal lines in the report, so the 0 is not printed.
    finish(0, nullptr, reason);
}

bool copyInto(char* buffer, std::size_t capacity, const std::string& text)
{
    // An embedded NUL would silently shorten the text once it is read as a C string.
    if (text.size() >= capacity || text.find('\0') != std::string::npos)
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool prepareFolders(const std::filesystem::path& folder)
{
    // Grows part by part: "/a/b" gives "/", "/a" and "/a/b". A trailing slash yields an empty last
    // part, which is skipped.
    std::filesystem::path prefix;
    std::size_t count = 0;
    for (const auto& part : folder.lexically_normal()) {
        if (part.empty())
            continue;
        prefix /= part;
        if (count == maximumFolders || !copyInto(folders[count], PATH_MAX, prefix.string()))
            return false;
        ++count;
    }
    folderCount = count;
    return true;
}

// Removes the oldest reports of the family until `kept` remain.
void pruneReports(const std::filesystem::path& folder, const std::string& family, std::size_t kept)
{
    const std::string start = family + "_";
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> reports;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test demands at least one character between the prefix and ".txt".
        if (name.size() > start.size() + 4 && name.compare(0, start.size(), start) == 0
            && name.compare(name.size() - 4, 4, ".txt") == 0 && it->is_regular_file(ec))
            reports.emplace_back(it->last_write_time(ec), it->path());
    }
    if (reports.size() <= kept)
        return;
    // Sorts oldest first, with equal times ordered by path. With 6 reports and 4 to keep, indexes
    // 0 and 1 are removed.
    std::sort(reports.begin(), reports.end());
    for (std::size_t i = 0; i + kept < reports.size(); ++i)
        std::filesystem::remove(reports[i].second, ec);
}

} // namespace

bool CrashHandler::reportFileName(const char* name, long long secondsSince1970, long long processId, char* buffer,
                                  std::size_t capacity)
{
    // The civil date of the day count (days from 1970-01-01), by eras of 400
    // years; no library call, so it may run in the signal handler.
    const long long days = secondsSince1970 / 86400 - (secondsSince1970 % 86400 < 0 ? 1 : 0);
    // Division truncates towards zero, so the day is lowered for negative remainders: -1 gives day
    // -1 and second 86399, which is 23:59:59.
    const long long seconds = secondsSince1970 - days * 86400;
    // Counts days from 1 March of year 0, which puts the leap day at the end of a year. Day 0
    // gives era 4, year of era 369 and day of year 306; shifted month 10 then becomes January, and
    // the year goes up by one to 1970.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long dayOfEra = z - era * 146097;
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long long shiftedMonth = (5 * dayOfYear + 2) / 153;
    const long long day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const long long month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    Appender out(buffer, capacity);
    out.text(name).text("_").number(year, 4).number(month, 2).number(day, 2).text("-");
    out.number(seconds / 3600, 2).number(seconds / 60 % 60, 2).number(seconds % 60, 2);
    return out.text("_").number(processId).text(".txt").fits();
}

bool CrashHandler::install(const Settings& settings)
{
    const std::string& name = settings.reportName;
    // A slash in the name would place the file outside the folder that is prepared and pruned.
    if (!settings.reportFolder.is_absolute() || settings.reportFamily.empty()
        || name.compare(0, settings.reportFamily.size(), settings.reportFamily) != 0
        || name.find('/') != std::string::npos
        || !copyInto(reportFolder, PATH_MAX, settings.reportFolder.lexically_normal().string())
        || !copyInto(reportName, sizeof reportName, name)
        || !copyInto(productName, messageCapacity, settings.productName) || !prepareFolders(settings.reportFolder))
        return false;
    // The longest name a crash can give must fit too.
    char longest[NAME_MAX + 1];
    // Tries the name with 99991231-235959 and the ten-digit process id 4294967296. The 1 counts
    // the slash, and >= leaves room for the terminator.
    if (!reportFileName(reportName, 253402300799LL, 4194304LL * 1024, longest, sizeof longest)
        || std::strlen(reportFolder) + 1 + std::strlen(longest) >= PATH_MAX)
        return false;
    // Leaves a place for the next report: 5 keeps 4, while 0 and 1 both keep none.
    pruneReports(settings.reportFolder, settings.reportFamily, settings.keptReports > 0 ? settings.keptReports - 1 : 0);

    // backtrace() loads its unwinder on first use, which may allocate; do it now.
    void* frame[1];
    ::backtrace(frame, 1);

    // sigaltstack applies to the calling thread only.
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Blocks all the handled signals in the thread while its handler runs.
    sigemptyset(&action.sa_mask);
    for (const int signal : CrashHandler::kSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : CrashHandler::kSignals)
        ::sigaction(signal, &action, nullptr);
    // onTerminate leaves through _exit and does not reach abort(), so an uncaught exception raises
    // no SIGABRT on top of its own report.
    std::set_terminate(onTerminate);
    return true;
}

} // namespace Platform
