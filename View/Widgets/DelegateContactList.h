#pragma once

#include "View/Widgets/ListRowDelegate.h"

#include <QFont>
#include <QRect>

// A contact row: the person icon at the left; in the right part the name in
// bold on the upper half, the default kind and, right of it, the number on
// the lower half.
class DelegateContactList : public ListRowDelegate
{
public:
    // Where a call-list row (contact or recent call) puts its texts: the
    // person icon at (left + 10, top + 12); the text column of width w =
    // (row width - icon width - 30) / 2, never below 0, ending w pixels
    // before the row's right edge, half the row high.
    struct Layout
    {
        QPoint icon;
        QRect text;
    };
    static Layout layout(const QRect& row, int iconWidth);
    // The painter's font at point size 12, bold or normal.
    static QFont rowFont(const QFont& base, bool bold);
    static const char* personIcon() { return ":/images/widgets/icon_person.svg"; }

    explicit DelegateContactList(QObject* parent);

protected:
    void paintContent(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
