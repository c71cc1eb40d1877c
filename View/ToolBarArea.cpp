/*
 * Builds a fixed-height dark strip filled edge to edge by one tool bar, which takes its single
 * button from the shared Actions.
 */
#include "View/ToolBarArea.h"

#include "View/Actions.h"
#include "View/Utility/Controls/CustomToolBar.h"

#include <QHBoxLayout>
#include <QLayout>

ToolBarArea::ToolBarArea(Actions& actions, bool /*editorButtons*/, QWidget* parent)
    : QWidget(parent), m_toolBar(new CustomToolBar(this))
{
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(QColor(51, 51, 51)));
    // Alpha 0 makes button text drawn from this palette invisible.
    palette.setBrush(QPalette::All, QPalette::ButtonText, QBrush(QColor(0, 0, 0, 0)));
    setPalette(palette);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);

    m_toolBar->layout()->setContentsMargins(0, 0, 0, 0);
    m_toolBar->layout()->setSpacing(0);
    // Without this action the bar stays empty, and the strip is still built.
    if (QAction* open = actions.action(Actions::FileOpenController))
        m_toolBar->addAction(open);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
}
