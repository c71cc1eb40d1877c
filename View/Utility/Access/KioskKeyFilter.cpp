/*
 * Decides from key and modifiers whether an event is a desktop shortcut and stops it before the
 * watched object sees it; other events go on to the base filter.
 */
#include "View/Utility/Access/KioskKeyFilter.h"

#include <QEvent>
#include <QKeyEvent>

bool KioskKeyFilter::isSystemKeyCombination(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Meta:
    case Qt::Key_Search:
    case Qt::Key_HomePage:
    case Qt::Key_LaunchMail:
    case Qt::Key_Launch0:
    case Qt::Key_Launch1:
        return true;
    default:
        break;
    }
    // Catches ordinary keys held with Meta, such as Meta+D, which the switch lets through.
    if (modifiers & Qt::MetaModifier)
        return true;
    if (key == Qt::Key_Escape && (modifiers & Qt::ControlModifier))
        return true;
    // Other Alt keys, such as Alt+F, answer false and stay usable. Backtab is listed because
    // Shift+Tab arrives under that key code.
    if (modifiers & Qt::AltModifier) {
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Escape || key == Qt::Key_F4
            || key == Qt::Key_Space;
    }
    return false;
}

bool KioskKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isSystemKeyCombination(key->key(), key->modifiers())) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
