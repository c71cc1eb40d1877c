#pragma once

#include "View/Widgets/ListRowDelegate.h"

#include <QString>

// A recent-call row: the person icon; the name in bold, wrapped inside the
// upper half of the text column; the call's direction icon below it; the
// time and, below it, the duration right of the column.
class DelegateRecentList : public ListRowDelegate
{
public:
    // The icon of a call type ("incoming", "outgoing", "missed", "failed",
    // exact text); empty for any other type.
    static QString callTypeIcon(const QString& type);

    explicit DelegateRecentList(QObject* parent);

protected:
    void paintContent(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
