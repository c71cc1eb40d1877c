/*
 * Draws one grid rectangle per cell and then lets the base class paint the content, vertically
 * centred, over it.
 */
#include "View/Dialogs/GridLineDelegate.h"

#include "View/Utility/Geometry/ScreenScaling.h"

#include <QPainter>

void GridLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem cell(option);
    cell.displayAlignment = (cell.displayAlignment & ~Qt::AlignVertical_Mask) | Qt::AlignVCenter;
    // Keeps the grey pen from reaching other cells.
    painter->save();
    painter->setPen(QPen(QColor(133, 133, 133, 255), Common::scaledSize(1)));
    painter->drawRect(option.rect);
    QStyledItemDelegate::paint(painter, cell, index);
    painter->restore();
}
