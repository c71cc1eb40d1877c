/*
 * Paints one entry of the recent-call list from the model's roles, borrowing the icon, text column
 * and fonts of the contact list so that both kinds of row line up. The layout is worked out from
 * the row's rectangle and the width of the person picture, and the other parts are placed from its
 * text column. Pictures come from a shared cache by resource path.
 */
#include "View/Widgets/DelegateRecentList.h"

#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/DelegateContactList.h"
#include "View/Widgets/DialogRecentList.h"

#include <QPainter>
#include <QTextOption>

#include <algorithm>

DelegateRecentList::DelegateRecentList(QObject* parent) : ListRowDelegate(60, parent) {}

QString DelegateRecentList::callTypeIcon(const QString& type)
{
    if (type == QLatin1String("incoming"))
        return QStringLiteral(":/images/widgets/icon_call_received.svg");
    if (type == QLatin1String("outgoing"))
        return QStringLiteral(":/images/widgets/icon_call_made.svg");
    if (type == QLatin1String("missed"))
        return QStringLiteral(":/images/widgets/icon_call_missed.svg");
    if (type == QLatin1String("failed"))
        return QStringLiteral(":/images/widgets/icon_call_received_missed.svg");
    return {};
}

void DelegateRecentList::paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    ResourceImagesCache& images = ResourceImagesCache::instance();
    const QPixmap* person = images.pixmap(DelegateContactList::personIcon());
    // Without the person picture the layout gets a width of 0, and the texts are still painted.
    const DelegateContactList::Layout at = DelegateContactList::layout(option.rect, person ? person->width() : 0);
    const QRect& text = at.text;
    painter->save();
    if (person)
        painter->drawPixmap(at.icon, *person);
    painter->setFont(DelegateContactList::rowFont(painter->font(), true));
    painter->drawText(QRectF(text.left(), text.top(), std::max(text.width() - 9, 0), text.height()),
                      index.data(DialogRecentList::NameRole).toString(), QTextOption());
    const QString iconPath = callTypeIcon(index.data(DialogRecentList::TypeRole).toString());
    if (!iconPath.isEmpty()) {
        if (const QPixmap* icon = images.pixmap(iconPath))
            painter->drawPixmap(QPoint(text.left(), text.bottom() + 7), *icon);
    }
    painter->setFont(DelegateContactList::rowFont(painter->font(), false));
    // QRect::bottom() is top + height - 1, and the point given to drawText is the left end of the
    // baseline. For a text column with top 0 and height 30 the time stands on 20 and the duration,
    // one column height lower, on 50.
    const int baseline = text.bottom() - 9;
    painter->drawText(QPoint(text.right(), baseline), index.data(DialogRecentList::TimeRole).toString());
    painter->drawText(QPoint(text.right(), baseline + text.height()),
                      index.data(DialogRecentList::DurationRole).toString());
    painter->restore();
}
