#include "View/Utility/Access/KeyboardGrab.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

KeyboardGrab::KeyboardGrab(QObject* parent)
    : QObject(parent)
{
}

KeyboardGrab::~KeyboardGrab()
{
    disengage();
}

void KeyboardGrab::engage(QWindow* window)
{
    if (!window)
        return;
    disengage();
    m_engaged = true;
    m_main = window;
    // A window that is not mapped yet cannot take the grab: it is tried
    // again once the window shows.
    window->installEventFilter(this);
    // Hiding one of the kiosk's dialogs hands the grab back to the window.
    qGuiApp->installEventFilter(this);
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyboardGrab::follow);
    QWindow* focus = QGuiApplication::focusWindow();
    follow(focus ? focus : window);
}

void KeyboardGrab::disengage()
{
    if (!m_engaged)
        return;
    m_engaged = false;
    disconnect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &KeyboardGrab::follow);
    qGuiApp->removeEventFilter(this);
    if (m_main)
        m_main->removeEventFilter(this);
    letGo();
    m_main = nullptr;
}

void KeyboardGrab::follow(QWindow* focus)
{
    if (!m_engaged || (focus && focus == m_holder))
        return;
    letGo();
    // No focus window of ours: another program's window has the focus.
    if (focus && focus->setKeyboardGrabEnabled(true))
        m_holder = focus;
}

void KeyboardGrab::letGo()
{
    if (m_holder)
        m_holder->setKeyboardGrabEnabled(false);
    m_holder = nullptr;
}

bool KeyboardGrab::eventFilter(QObject* watched, QEvent* event)
{
    if (m_engaged && event->type() == QEvent::Hide) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window && window == m_holder && window != m_main && m_main) {
            // One of the kiosk's dialogs closed: the focus and the grab go
            // back to the main window (also without a window manager, which
            // would otherwise leave the focus nowhere).
            m_main->requestActivate();
            follow(m_main.data());
        }
    }
    if (m_engaged && !m_holder && watched == m_main && event->type() == QEvent::Expose && m_main->isExposed()) {
        QWindow* focus = QGuiApplication::focusWindow();
        if (!focus || focus == m_main)
            follow(m_main.data());
    }
    return QObject::eventFilter(watched, event);
}
