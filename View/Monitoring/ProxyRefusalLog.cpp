/*
 * Rations warnings with one single-shot timer and two counters, which endInterval() clears for the
 * next interval.
 */
#include "View/Monitoring/ProxyRefusalLog.h"

ProxyRefusalLog::ProxyRefusalLog(int lines, std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
    , m_lines(lines)
{
    m_interval.setSingleShot(true);
    m_interval.setInterval(interval);
    connect(&m_interval, &QTimer::timeout, this, &ProxyRefusalLog::endInterval);
}

void ProxyRefusalLog::refused(const QByteArray& line)
{
    if (!m_interval.isActive())
        m_interval.start();
    if (m_written < m_lines) {
        ++m_written;
        qWarning("%s", line.constData());
    } else {
        ++m_unwritten;
    }
}

void ProxyRefusalLog::endInterval()
{
    // Matters when a caller ends the interval early: left running, the timer would cut the next
    // interval short.
    m_interval.stop();
    if (m_unwritten > 0)
        qWarning("Monitoring view: %d further connections refused", m_unwritten);
    m_written = 0;
    m_unwritten = 0;
}
