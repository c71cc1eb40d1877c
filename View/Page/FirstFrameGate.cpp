#include "View/Page/FirstFrameGate.h"

#include "View/Page/PageView.h"

#include <QEvent>
#include <QGuiApplication>

FirstFrameGate::FirstFrameGate(std::chrono::milliseconds fallback, QObject* parent) : QObject(parent)
{
    m_fallback.setSingleShot(true);
    m_fallback.setInterval(fallback);
    connect(&m_fallback, &QTimer::timeout, this, &FirstFrameGate::release);
}

FirstFrameGate::~FirstFrameGate()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

void FirstFrameGate::hold(std::function<void()> work)
{
    m_held = std::move(work);
    QCoreApplication::instance()->installEventFilter(this);
    m_fallback.start();
}

bool FirstFrameGate::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Paint || !m_held)
        return false;
    auto* view = watched->parent() ? dynamic_cast<PageView*>(watched->parent()) : nullptr;
    if (view && watched == view->viewport()) {
        // Posted: it runs once the paint under way has been flushed.
        QCoreApplication::instance()->removeEventFilter(this);
        QTimer::singleShot(0, this, &FirstFrameGate::release);
    }
    return false;
}

void FirstFrameGate::release()
{
    QCoreApplication::instance()->removeEventFilter(this);
    m_fallback.stop();
    const std::function<void()> work = std::move(m_held);
    m_held = nullptr;
    if (!work)
        return;
    // The painted frame waits in the connection to the window system until
    // the event loop next flushes it: it is sent, and the window system has
    // taken it, before the work starts.
    QGuiApplication::sync();
    work();
}
