#pragma once

#include <QObject>
#include <QPoint>

#include <atomic>

class IStatusIndicatorDelegate;
class QPainter;

// The small icon above a parameter-bound widget's corner that tells a binding
// is incomplete (not assigned) or its device is offline or in emergency.
//
// A control sets the status from whichever thread reports the device state;
// everything else runs on the GUI thread. Whether the icon shows depends on
// the open panel's display options, which only the GUI thread may read: a
// status set on another thread is stored at once and its visibility rule is
// applied on the GUI thread before the icon is next used (painted, placed or
// announced to the widget), so no controller state is read under the
// controller's parameter lock. The status and the hidden flag are atomic.
class StatusIndicator : public QObject
{
    Q_OBJECT

public:
    enum Status : int { NotAssigned = 0, Normal = 1, Offline = 2, Emergency = 3 };

    // The icons' side in pixels.
    static constexpr int iconSide = 40;

    explicit StatusIndicator(IStatusIndicatorDelegate* delegate);
    ~StatusIndicator() override;

    int deviceStatus() const { return m_status.load(); }
    // Any thread. Ends in one queued didSetDeviceStatus, even for the same status.
    void setDeviceStatus(int status);
    // GUI thread: while operating, an offline icon stays hidden unless the
    // panel shows offline icons; otherwise as asked.
    void setHidden(bool hidden);
    bool isHidden();
    // The icon's top-left corner, item coordinates.
    QPoint position() const { return m_position; }
    void updatePosition();
    void paint(QPainter* painter);

public Q_SLOTS:
    void didSetDeviceStatus();

private:
    // Hidden by status: not assigned unless the panel shows not-assigned
    // icons, normal always, offline unless the panel shows offline icons,
    // emergency never; another value keeps the flag.
    void applyStatusRule(int status);
    void applyPendingStatusRule();
    bool onOwnThread() const;

    IStatusIndicatorDelegate* const m_delegate;
    std::atomic<bool> m_hidden {false};
    std::atomic<int> m_status {NotAssigned};
    std::atomic<bool> m_statusRulePending {false};
    QPoint m_position;
};
