/*
 * Turns mouse presses on the logo into window commands. A left press notes the cursor's place and
 * starts a one-shot timer, which runs sysMenu(); the menu's entries and the double-click both act
 * through the controller facade.
 */
#include "View/Shell/AppIcon.h"

#include "Controller/ControllerFacade.h"
#include "View/Utility/Link/ShellFacade.h"
#include "View/Utility/Text/StringConversions.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

AppIcon::AppIcon(QWidget* parent) : QSvgWidget(parent) {}

void AppIcon::mousePressEvent(QMouseEvent* event)
{
    QSvgWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    // Kept for the menu, which opens only after the interval, when the cursor may have moved on.
    m_pressPosition = event->globalPos();
    QTimer::singleShot(QApplication::doubleClickInterval(), this, &AppIcon::sysMenu);
}

void AppIcon::mouseDoubleClickEvent(QMouseEvent* event)
{
    QSvgWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton && isEnabled())
        Shell::facade().exitApplication();
}

// The window's own menu stands in for the window system's: restore,
// minimise, maximise and close of the frameless window.
void AppIcon::sysMenu()
{
    // Null when none of the program's windows is active, for instance after a switch to another
    // program during the interval; no menu opens then.
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    QMenu menu;
    ControllerFacade& facade = Shell::facade();
    menu.addAction(Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_TOOLTIPMINIMIZE")), [&facade] { facade.minimizeWindow(); });
    menu.addAction(Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_TOOLTIPMAXIMIZE")), [&facade] { facade.toggleMaximizeWindow(); });
    menu.addAction(Common::tr(QStringLiteral("ID_RESSTR_TITLEBAR_TOOLTIPCLOSE")), [&facade] { facade.exitApplication(); });
    // Blocks until the menu closes, so the local menu and the captured reference outlive the
    // chosen action.
    menu.exec(m_pressPosition);
}
