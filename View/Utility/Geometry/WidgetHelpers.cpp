/*
 * Small helpers for separator lines, the override cursor and finding the view of a graphics item.
 * Both line functions go through separatorLine, which does the sizing and colouring.
 */
#include "View/Utility/Geometry/WidgetHelpers.h"

#include "View/Utility/Geometry/ScreenScaling.h"

#include <QApplication>
#include <QFrame>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPalette>

namespace Common {

QFrame* separatorLine(Qt::Orientation orientation, int thickness, const QColor& color)
{
    auto* line = new QFrame;
    line->setFrameShadow(QFrame::Plain);
    line->setFrameShape(orientation == Qt::Horizontal ? QFrame::HLine : QFrame::VLine);
    // Only the thickness is fixed, so a layout can still stretch the line along its length. It is
    // scaled once, at creation.
    if (orientation == Qt::Horizontal)
        line->setFixedHeight(scaledSize(thickness));
    else
        line->setFixedWidth(scaledSize(thickness));
    QPalette palette = line->palette();
    // A plain frame line is drawn in WindowText, and the background fill switched on below uses
    // Window; setting both colours the full thickness alike.
    palette.setBrush(QPalette::All, QPalette::Window, QBrush(color));
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(color));
    line->setPalette(palette);
    line->setAutoFillBackground(true);
    return line;
}

QFrame* horizontalLine(int thickness, const QColor& color)
{
    return separatorLine(Qt::Horizontal, thickness, color);
}

QFrame* verticalLine(int thickness, const QColor& color)
{
    return separatorLine(Qt::Vertical, thickness, color);
}

void restoreOverrideCursors()
{
    // Qt stacks override cursors and each restore call removes just one, hence the loop until none
    // is reported.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

QGraphicsView* firstViewOf(const QGraphicsItem* item)
{
    const QGraphicsScene* scene = item ? item->scene() : nullptr;
    if (!scene || scene->views().isEmpty())
        return nullptr;
    return scene->views().first();
}

} // namespace Common
