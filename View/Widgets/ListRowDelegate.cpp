/*
 * Paints a list row in layers: background, separator line, the kind's own content, then whatever
 * the base delegate draws. The highlight is painted here, so the base gets a copy of the option
 * without those states.
 */
#include "View/Widgets/ListRowDelegate.h"

#include "View/Utility/Geometry/ScreenScaling.h"

#include <QPainter>

namespace {

const QColor stripeColour(141, 141, 141);
const QColor lineColour(51, 51, 51);
const QColor highlightColour(203, 254, 255);

} // namespace

ListRowDelegate::ListRowDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), m_rowHeight(rowHeight)
{
}

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem plain(option);
    plain.state &= ~QStyle::State_HasFocus;
    const QStyle::State state = option.state;
    const bool selected = state.testFlag(QStyle::State_Selected);
    const bool highlighted = selected || state.testFlag(QStyle::State_MouseOver);
    if (highlighted) {
        // Left set, these flags would make the base paint its own selection or hover colour over
        // the highlight and the content.
        plain.state &= ~(QStyle::State_MouseOver | QStyle::State_Selected);
        if (selected && state.testFlag(QStyle::State_Active))
            plain.state &= ~QStyle::State_Active;
    }
    const QRect& r = option.rect;
    if (highlighted)
        painter->fillRect(r, highlightColour);
    else if (index.row() % 2 == 1)
        painter->fillRect(r, stripeColour);
    // The pen is restored so that paintContent starts with the painter as it came.
    painter->save();
    painter->setPen(QPen(lineColour, Common::scaledSize(1)));
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->restore();
    paintContent(painter, plain, index);
    QStyledItemDelegate::paint(painter, plain, index);
}

QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(rowHeight());
    return size;
}

int ListRowDelegate::rowHeight() const
{
    return Common::scaledSize(m_rowHeight);
}
