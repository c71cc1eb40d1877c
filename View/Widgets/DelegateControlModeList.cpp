/*
 * Marks a control mode row with at most one icon at its right: a speaker for the current entry, an
 * arrow for a folder. Both icons are taken from the image cache, scaled at first use and kept in
 * the delegate for later paints.
 */
#include "View/Widgets/DelegateControlModeList.h"

#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/DialogControlModeList.h"

#include <QPainter>

DelegateControlModeList::DelegateControlModeList(QObject* parent) : ListRowDelegate(30, parent) {}

const QPixmap& DelegateControlModeList::scaled(QPixmap& kept, const char* path, int side) const
{
    // Scaling happens once, at the first side asked for; a later call with another side still gets
    // the kept pixmap. If the image is not found, the pixmap stays null and the next paint tries
    // again.
    if (kept.isNull()) {
        if (const QPixmap* source = ResourceImagesCache::instance().pixmap(QString::fromLatin1(path)))
            kept = source->scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return kept;
}

void DelegateControlModeList::paintContent(QPainter* painter, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const
{
    const QRect& r = option.rect;
    const int side = r.height() / 2;
    const QPixmap* chosen = nullptr;
    // The current entry is tested first, so a folder that is also current shows the speaker.
    if (index.data(DialogControlModeList::CurrentRole).toBool())
        chosen = &scaled(m_speaker, ":/images/widgets/icon_speaker.png", side);
    else if (index.data(DialogControlModeList::FolderRole).toBool())
        chosen = &scaled(m_folderArrow, ":/images/widgets/icon_disclosure_indicator.png", side);
    if (!chosen || chosen->isNull())
        return;
    painter->save();
    // The square is half the row's height and centred: at height 30 the side is 15 and it starts 7
    // below the top. Drawing into a rectangle fits the kept pixmap to this row's side.
    painter->drawPixmap(QRect(r.right() - side, r.top() + side / 2, side, side), *chosen);
    painter->restore();
}
