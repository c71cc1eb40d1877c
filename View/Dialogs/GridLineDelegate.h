#pragma once

#include <QStyledItemDelegate>

// Paints every cell with a grey grid line around it and its content centred
// vertically.
class GridLineDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
