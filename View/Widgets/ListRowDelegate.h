#pragma once

#include <QStyledItemDelegate>

// The row look the list pop-ups share: grey stripes on odd rows, a dark
// line under every row, light cyan for the touched or hovered row (the
// base never draws its own selection or hover colour); a kind draws its own
// content on top. Rows are `rowHeight` scaled pixels high.
class ListRowDelegate : public QStyledItemDelegate
{
public:
    ListRowDelegate(int rowHeight, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // A row's height in pixels of this screen.
    int rowHeight() const;

protected:
    // The kind's content inside the row rectangle (option.rect).
    virtual void paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const = 0;

private:
    const int m_rowHeight;
};
