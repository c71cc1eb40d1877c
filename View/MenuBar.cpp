/*
 * Builds a grey strip whose menus sit in the menu bar of a nested QMainWindow. The constructor
 * sets up colours and layout and then fills the bar through addMenu(), which looks up each action
 * by id in the caller's Actions object.
 */
#include "View/MenuBar.h"

#include "View/Actions.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Styles/StyleSheets.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

void addMenu(QMenuBar* bar, Actions& actions, const char* titleId, std::initializer_list<int> ids)
{
    QMenu* menu = bar->addMenu(Common::tr(QString::fromLatin1(titleId)));
    menu->setStyleSheet(styleSheetMenu(true));
    for (const int id : ids) {
        // An id for which action() gives null is skipped, and the menu simply has one entry fewer.
        if (QAction* action = actions.action(id))
            menu->addAction(action);
    }
}

} // namespace

MenuBar::MenuBar(Actions& actions, int kind, QWidget* parent) : QWidget(parent), m_window(new QMainWindow(this))
{
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(153, 153, 153)));
    setPalette(palette);
    // Without this a plain child widget would not paint its palette's window colour.
    setAutoFillBackground(true);

    // QMainWindow makes itself a top-level window even with a parent; clearing the flags turns it
    // into an embedded child that the layout can place.
    m_window->setWindowFlags(Qt::WindowFlags());
    m_window->setMinimumHeight(Common::scaledSize(20));
    m_window->setContentsMargins(0, 0, 0, 0);
    QMenuBar* bar = m_window->menuBar();
    QPalette barPalette = bar->palette();
    barPalette.setBrush(bar->foregroundRole(), QBrush(Qt::black));
    bar->setPalette(barPalette);
    bar->setStyleSheet(styleSheetMenuBar());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_window);

    // Any other kind leaves the bar without menus.
    if (kind == StartPage) {
        addMenu(bar, actions, "ID_RESSTR_MENUBAR_FILE",
                {Actions::FileOpenController, Actions::FileTransfer, Actions::FileExit});
        addMenu(bar, actions, "ID_RESSTR_MENUBAR_ABOUT", {Actions::AboutKiosk, Actions::AboutLegal});
    }
}

QMenuBar* MenuBar::menuBar() const
{
    return m_window->menuBar();
}
