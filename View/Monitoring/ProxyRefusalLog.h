#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

// The monitoring proxy's log of what it refuses, bounded whatever comes:
// the first `lines` refusals of an interval are written a line each, the
// rest are counted and written as one line when the interval ends. A flood
// of refused connections thus writes at most lines + 1 lines an interval.
// An interval starts with the first refusal after the previous one ended.
class ProxyRefusalLog : public QObject
{
    Q_OBJECT

public:
    ProxyRefusalLog(int lines, std::chrono::milliseconds interval, QObject* parent = nullptr);

    // One refusal, described by `line` (text that cannot break the log's
    // lines).
    void refused(const QByteArray& line);
    // Ends the interval now: writes the count of the refusals not written,
    // if any. The interval's timer calls it.
    void endInterval();

    // The refusals of this interval not written yet.
    int unwritten() const { return m_unwritten; }

private:
    QTimer m_interval;
    int m_lines;
    int m_written = 0;
    int m_unwritten = 0;
};
