/*
 * Appends the shared tool-bar style to the widget's own and ends mouse moves and double-clicks
 * here by accepting them.
 */
#include "View/Utility/Controls/CustomToolBar.h"

#include "View/Utility/Styles/StyleSheets.h"

#include <QMouseEvent>

CustomToolBar::CustomToolBar(QWidget* parent) : QToolBar(parent)
{
    setStyleSheet(styleSheet() + styleSheetToolBar());
}

void CustomToolBar::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void CustomToolBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
