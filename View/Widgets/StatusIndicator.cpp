/*
 * Keeps a device status and a hidden flag, and draws a 40-pixel icon for the statuses that have
 * one. A new status is stored at once, but its visibility rule needs the open panel's options, so
 * off the object's own thread the rule is only marked pending. Reading the hidden flag, and the
 * queued notification, first apply a pending rule. The owning widget supplies the icon's place
 * through the delegate and is told there of each status set.
 */
#include "View/Widgets/StatusIndicator.h"

#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Link/SessionLink.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/IStatusIndicatorDelegate.h"

#include <QMetaObject>
#include <QPainter>
#include <QThread>

namespace {

const char* iconPath(int status)
{
    switch (status) {
    case StatusIndicator::NotAssigned:
        return ":/images/widgets/widget_status_no_assign.png";
    case StatusIndicator::Offline:
        return ":/images/widgets/widget_status_offline.png";
    case StatusIndicator::Emergency:
        return ":/images/widgets/widget_status_emergency.png";
    default:
        return nullptr;
    }
}

bool isOperating(int mode)
{
    return mode == 3 || mode == 4;
}

int currentPanel()
{
    return PanelLink::current().currentPanelAndPage().first;
}

} // namespace

StatusIndicator::StatusIndicator(IStatusIndicatorDelegate* delegate)
    : m_delegate(delegate)
{
}

StatusIndicator::~StatusIndicator() = default;

bool StatusIndicator::onOwnThread() const
{
    return QThread::currentThread() == thread();
}

void StatusIndicator::setDeviceStatus(int status)
{
    // The status is stored before the flag is raised, so a thread that finds the flag set also
    // reads this status or a newer one.
    m_status.store(status);
    if (onOwnThread()) {
        m_statusRulePending.store(false);
        applyStatusRule(status);
    } else {
        m_statusRulePending.store(true);
    }
    QMetaObject::invokeMethod(this, &StatusIndicator::didSetDeviceStatus, Qt::QueuedConnection);
}

void StatusIndicator::applyStatusRule(int status)
{
    const PanelLink& link = PanelLink::current();
    switch (status) {
    case NotAssigned:
        m_hidden.store(!link.isNoAssignIndicatorEnabled(currentPanel()));
        break;
    case Normal:
        m_hidden.store(true);
        break;
    case Offline:
        m_hidden.store(!link.isOfflineIndicatorEnabled(currentPanel()));
        break;
    case Emergency:
        m_hidden.store(false);
        break;
    default:
        break;
    }
}

void StatusIndicator::applyPendingStatusRule()
{
    // The exchange lowers the flag before the status is read: a status arriving in between raises
    // it again, so its rule runs at the next use.
    if (m_statusRulePending.exchange(false))
        applyStatusRule(m_status.load());
}

void StatusIndicator::setHidden(bool hidden)
{
    // A later call wins over a status rule still waiting.
    m_statusRulePending.store(false);
    const PanelLink& link = PanelLink::current();
    // The status is tested directly, since its rule may have been dropped unapplied just above.
    // With mode 3, status Offline and offline icons switched off for the panel, setHidden(false)
    // still stores true.
    if (isOperating(SessionLink::current().mode()) && m_status.load() == Offline)
        m_hidden.store(link.isOfflineIndicatorEnabled(currentPanel()) ? hidden : true);
    else
        m_hidden.store(hidden);
}

bool StatusIndicator::isHidden()
{
    applyPendingStatusRule();
    return m_hidden.load();
}

void StatusIndicator::updatePosition()
{
    if (isHidden() || m_status.load() == Normal || !m_delegate)
        return;
    // The delegate gives the icon's bottom-left corner: (100, 60) becomes the top-left (100, 20).
    // While hidden or Normal, the old position is kept.
    m_position = m_delegate->statusIndicatorPosition(this) - QPoint(0, iconSide);
}

void StatusIndicator::paint(QPainter* painter)
{
    if (isHidden() || !painter)
        return;
    // Normal and unlisted statuses have no picture, so nothing is drawn even after
    // setHidden(false).
    const char* path = iconPath(m_status.load());
    if (!path)
        return;
    // The icons are drawn from pictures larger than the icon, scaled down
    // smoothly, so that they stay clean on a page shown enlarged.
    if (const QPixmap* icon = ResourceImagesCache::instance().pixmap(QString::fromLatin1(path))) {
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawPixmap(QRect(m_position, QSize(iconSide, iconSide)), *icon);
        painter->restore();
    }
}

void StatusIndicator::didSetDeviceStatus()
{
    // Applied before the delegate is told, so that a widget asking isHidden() in reply gets the
    // answer for the new status.
    applyPendingStatusRule();
    if (m_delegate)
        m_delegate->statusIndicatorChanged();
}
