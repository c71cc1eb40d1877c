#pragma once

#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// The real kiosk started on a controller file for a bench round, on the
// display of the environment, with its settings and data in `home` and its
// frame marks (KORVAN_FRAME_MARKS) written to a file there. KIOSK_BENCH_PROGRAM
// names another build to start instead (an older one for a before-and-after
// figure). Ended when destroyed.
class KioskBenchProcess
{
public:
    // A mark the kiosk wrote: its monotonic time, and its peak resident
    // memory then.
    struct Mark
    {
        long long at = 0;
        long maxResidentKiB = 0;
    };

    KioskBenchProcess(const QString& program, const QString& file, const QString& home);
    ~KioskBenchProcess();
    KioskBenchProcess(const KioskBenchProcess&) = delete;
    KioskBenchProcess& operator=(const KioskBenchProcess&) = delete;

    // Waits for the code dialog, types `code` and confirms it: the monotonic
    // time of the confirming key, or nothing with `problem` set.
    std::optional<long long> enterCode(const std::string& code, std::string& problem);
    // The kiosk's mark `what` (each mark carries its own time: how soon the
    // file is read does not matter), or nothing once the deadline has passed
    // or the kiosk has ended.
    std::optional<Mark> mark(const std::string& what, std::chrono::seconds deadline);
    qint64 processId() const { return m_kiosk.processId(); }
    // Sends SIGTERM and waits for the kiosk to end: the seconds it took, or
    // nothing with `problem` set when it had not ended within `deadline` (it
    // is killed then) or did not end as a quit ends it, with code 0 (it had
    // crashed, or ended on an error, before or on the signal).
    std::optional<double> terminate(std::chrono::seconds deadline, std::string& problem);

    static long long monotonicNanoseconds();
    // The process's peak resident memory in MiB (VmHWM).
    static double peakResidentMiB(qint64 pid);
    // The process's running child processes (the kiosk's picture helpers):
    // the largest peak resident memory among them in MiB, and the processor
    // time they took in all, in ms.
    struct Children
    {
        double peakMiB = 0;
        double cpuMs = 0;
        int count = 0;
    };
    static Children childrenOf(qint64 pid);
    static std::string loadAverage();
    // For a kiosk started otherwise: waits (at most 60 s) for the code
    // question of `file` to show, then types `code` into it and confirms with
    // Return twice; false when the question never showed or xdotool failed.
    static bool answerCodeQuestion(const QString& file, const std::string& code);

private:
    static bool xdotool(const std::vector<std::string>& arguments);
    // Runs a tool to its end (at most 30 s): its exit code, or -1 when it did
    // not end normally in time; `output` takes its standard output.
    static int runTool(const QString& program, const QStringList& arguments, QString* output = nullptr);

    const QFile m_marks;
    QProcess m_kiosk;
};
