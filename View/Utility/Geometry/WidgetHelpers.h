#pragma once

#include <QColor>
#include <Qt>

class QFrame;
class QGraphicsItem;
class QGraphicsView;

// Small widget helpers of the shell.
namespace Common {

// A new separator line (the caller owns it): a plain frame of the given
// orientation, a fixed height (horizontal) or width (vertical) of
// scaledSize(thickness), filled with the colour.
QFrame* separatorLine(Qt::Orientation orientation, int thickness, const QColor& color);
QFrame* horizontalLine(int thickness, const QColor& color);
QFrame* verticalLine(int thickness, const QColor& color);

// The first view that shows the item's scene; null when the item is on no
// scene or no view shows it.
QGraphicsView* firstViewOf(const QGraphicsItem* item);

// Removes the application's override cursors until none is left.
void restoreOverrideCursors();

} // namespace Common
