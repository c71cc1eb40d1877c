/*
 * Paints a contact row in two steps: layout() works out the icon's place and the text column from
 * the row and the icon width, and paintContent() draws the icon and three texts there. The texts
 * come from the model through the roles of DialogContactList.
 */
#include "View/Widgets/DelegateContactList.h"

#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/DialogContactList.h"

#include <QPainter>

#include <algorithm>

DelegateContactList::DelegateContactList(QObject* parent) : ListRowDelegate(60, parent) {}

DelegateContactList::Layout DelegateContactList::layout(const QRect& row, int iconWidth)
{
    // A row narrower than the icon and its margins gets an empty column
    // rather than a negative width.
    const int w = std::max((row.width() - iconWidth - 30) / 2, 0);
    // For a row at (0, 0), 330 wide and 60 high, with an icon 40 wide, w is (330 - 40 - 30) / 2 =
    // 130. QRect::right() is 329, so the column starts at 329 - 260 = 69 and is 30 high.
    return {QPoint(row.left() + 10, row.top() + 12), QRect(row.right() - 2 * w, row.top(), w, row.height() / 2)};
}

QFont DelegateContactList::rowFont(const QFont& base, bool bold)
{
    QFont font(base);
    font.setPointSize(12);
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    return font;
}

void DelegateContactList::paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QPixmap* icon = ResourceImagesCache::instance().pixmap(personIcon());
    // Without an icon the row is laid out for width 0, which widens the text column.
    const Layout at = layout(option.rect, icon ? icon->width() : 0);
    painter->save();
    if (icon)
        painter->drawPixmap(at.icon, *icon);
    const QRect& text = at.text;
    // drawText() at a point takes the baseline, not the top. In a row at top 0 and 60 high the
    // column's bottom is 29, so the name sits at 20 and the lower line at 20 + 30 = 50.
    const int baseline = text.bottom() - 9;
    painter->setFont(rowFont(painter->font(), true));
    painter->drawText(QPoint(text.left(), baseline), index.data(DialogContactList::NameRole).toString());
    painter->setFont(rowFont(painter->font(), false));
    painter->drawText(QPoint(text.left(), baseline + text.height()),
                      index.data(DialogContactList::DefaultRole).toString());
    // The number starts where the column ends and runs into the w pixels left free at the right.
    painter->drawText(QPoint(text.right(), baseline + text.height()),
                      index.data(DialogContactList::NumberRole).toString());
    painter->restore();
}
