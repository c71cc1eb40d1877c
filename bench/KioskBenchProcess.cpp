/*
 * Runs the kiosk as a child process and takes a bench's timings and memory figures from outside
 * it. The constructor starts the program with its standard error going to a marks file, which
 * mark() polls for the lines the kiosk writes. enterCode() relies on that to know the dialog is up
 * before it types through xdotool, and terminate() times the way out. The static helpers keep no
 * state: they read /proc or drive xdotool, so they also serve a kiosk started elsewhere.
 */
#include "KioskBenchProcess.h"

#include "tests/Support/KioskEnvironment.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStringList>

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

using namespace std::chrono_literals;

KioskBenchProcess::KioskBenchProcess(const QString& program, const QString& file, const QString& home)
    : m_marks(home + QStringLiteral("/marks.txt"))
{
    QProcessEnvironment environment = KioskEnvironment::in(home);
    environment.insert(QStringLiteral("KORVAN_FRAME_MARKS"), QStringLiteral("1"));
    m_kiosk.setProcessEnvironment(environment);
    // The marks go to a file: a pipe left unread would stop the kiosk.
    QFile::remove(m_marks.fileName());
    m_kiosk.setStandardOutputFile(QProcess::nullDevice());
    // The file is truncated when the process starts. mark() takes the first match, so a line left
    // by an earlier round in the same home would otherwise be returned.
    m_kiosk.setStandardErrorFile(m_marks.fileName());
    const QByteArray other = qgetenv("KIOSK_BENCH_PROGRAM");
    m_kiosk.start(other.isEmpty() ? program : QString::fromLocal8Bit(other), {file});
}

KioskBenchProcess::~KioskBenchProcess()
{
    // After terminate() has already ended the kiosk, these calls have nothing left to act on. The
    // last wait collects the process after a kill.
    m_kiosk.terminate();
    if (!m_kiosk.waitForFinished(30000))
        m_kiosk.kill();
    m_kiosk.waitForFinished(5000);
}

std::optional<long long> KioskBenchProcess::enterCode(const std::string& code, std::string& problem)
{
    if (!m_kiosk.waitForStarted(10000) || !mark("dialog", 60s)) {
        problem = "the kiosk showed no code dialog";
        return std::nullopt;
    }
    // One xdotool call chains the steps: windowfocus takes the window that search found, and its
    // --sync holds back the typing until the focus has moved.
    if (!xdotool({"search", "--sync", "--onlyvisible", "--name", "^Enter code", "windowfocus", "--sync", "type",
                  code})
        || !xdotool({"key", "Return"})) {
        problem = "the code could not be typed (xdotool)";
        return std::nullopt;
    }
    // Read before the key is sent, so the span up to a later mark includes the start of xdotool
    // itself.
    const long long confirmed = monotonicNanoseconds();
    xdotool({"key", "Return"});
    return confirmed;
}

std::optional<double> KioskBenchProcess::terminate(std::chrono::seconds deadline, std::string& problem)
{
    const long long sent = monotonicNanoseconds();
    m_kiosk.terminate();
    if (!m_kiosk.waitForFinished(int(std::chrono::milliseconds(deadline).count()))) {
        m_kiosk.kill();
        m_kiosk.waitForFinished(5000);
        problem = "the kiosk did not end on SIGTERM";
        return std::nullopt;
    }
    // The exit code means something only after a normal exit. A kiosk that SIGTERM kills outright,
    // without handling it, counts as crashed here.
    if (m_kiosk.exitStatus() != QProcess::NormalExit || m_kiosk.exitCode() != 0) {
        problem = m_kiosk.exitStatus() == QProcess::NormalExit
                      ? "the kiosk ended with code " + std::to_string(m_kiosk.exitCode())
                      : "the kiosk crashed";
        return std::nullopt;
    }
    return double(monotonicNanoseconds() - sent) / 1e9;
}

std::optional<KioskBenchProcess::Mark> KioskBenchProcess::mark(const std::string& what,
                                                               std::chrono::seconds deadline)
{
    using Clock = std::chrono::steady_clock;
    // The closing space keeps "page" from matching a longer mark name that begins with it.
    const std::string prefix = "frame " + what + " ";
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end && m_kiosk.state() != QProcess::NotRunning) {
        // Reopened and read from the top on each pass, so a mark written before the call is found
        // too.
        std::ifstream marks(m_marks.fileName().toStdString());
        std::string line;
        while (std::getline(marks, line)) {
            if (line.compare(0, prefix.size(), prefix) == 0) {
                std::istringstream fields(line.substr(prefix.size()));
                Mark found;
                long long cpu = 0;
                // With "frame page 9000 12 2048", at is 9000 and maxResidentKiB 2048; the 12 is
                // read only to step past it.
                fields >> found.at >> cpu >> found.maxResidentKiB;
                return found;
            }
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

// Callers subtract this from the times in the kiosk's marks, so it has to stay on the clock those
// use.
long long KioskBenchProcess::monotonicNanoseconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Gives 0 when the process is gone or has no such entry. The value is in kB: 204800 becomes 200
// MiB.
double KioskBenchProcess::peakResidentMiB(qint64 pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            double kilobytes = 0;
            status >> kilobytes;
            return kilobytes / 1024;
        }
    }
    return 0;
}

KioskBenchProcess::Children KioskBenchProcess::childrenOf(qint64 pid)
{
    Children figures;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // Linux lists children under the thread that started them, so every thread of the process is
    // visited. Grandchildren are not included.
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        std::ifstream children(tasks.filePath(task + QStringLiteral("/children")).toStdString());
        for (qint64 child = 0; children >> child;) {
            ++figures.count;
            figures.peakMiB = std::max(figures.peakMiB, peakResidentMiB(child));
            // utime and stime, the 14th and 15th fields, after the name in
            // parentheses.
            std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
            std::string line;
            std::getline(stat, line);
            const std::size_t name = line.rfind(')');
            // A child that ended in the meantime leaves an empty line; it stays in count but adds
            // no processor time.
            if (name == std::string::npos)
                continue;
            // Skips the parenthesis and the space after it, so the first word read is field 3.
            std::istringstream fields(line.substr(name + 2));
            std::string field;
            double user = 0;
            double system = 0;
            for (int at = 3; at <= 15 && fields >> field; ++at) {
                if (at == 14)
                    user = std::stod(field);
                else if (at == 15)
                    system = std::stod(field);
            }
            // Ticks to ms: at 100 ticks a second, 25 user and 5 system ticks add 300 ms.
            if (ticks > 0)
                figures.cpuMs += (user + system) * 1000.0 / double(ticks);
        }
    }
    return figures;
}

std::string KioskBenchProcess::loadAverage()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

bool KioskBenchProcess::answerCodeQuestion(const QString& file, const std::string& code)
{
    // xdotool takes the name as a regular expression, so a dot in the file name must be escaped.
    const QString name = QStringLiteral("^Enter code to load ") + QRegularExpression::escape(file);
    QString window;
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (window.isEmpty() && std::chrono::steady_clock::now() < end) {
        runTool(QStringLiteral("xdotool"),
                {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), name}, &window);
        // The search prints one window id per line; the first is used.
        window = window.section(QLatin1Char('\n'), 0, 0);
        if (window.isEmpty())
            std::this_thread::sleep_for(200ms); // looks for the window again; nothing is typed
    }
    return !window.isEmpty() && runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), window}) == 0
        && runTool(QStringLiteral("xdotool"), {QStringLiteral("type"), QString::fromStdString(code)}) == 0
        && runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("key"), QStringLiteral("Return"), QStringLiteral("Return")})
               == 0;
}

int KioskBenchProcess::runTool(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess tool;
    tool.start(program, arguments);
    // Also false when the tool could not be started. `output` is then left as it was.
    if (!tool.waitForFinished(30000))
        return -1;
    if (output)
        *output = QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

bool KioskBenchProcess::xdotool(const std::vector<std::string>& arguments)
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    // execute() returns a negative number when xdotool cannot start or crashes, so comparing with
    // 0 covers those cases too.
    return QProcess::execute(QStringLiteral("xdotool"), list) == 0;
}
