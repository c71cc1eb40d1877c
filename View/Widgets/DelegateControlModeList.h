#pragma once

#include "View/Widgets/ListRowDelegate.h"

#include <QPixmap>

// A track-list row: the entry's text, and at the right a square icon half
// the row high: the speaker for the current entry, else the arrow for a
// folder. The two pictures are scaled once and kept.
class DelegateControlModeList : public ListRowDelegate
{
public:
    explicit DelegateControlModeList(QObject* parent);

protected:
    void paintContent(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const QPixmap& scaled(QPixmap& kept, const char* path, int side) const;

    mutable QPixmap m_folderArrow;
    mutable QPixmap m_speaker;
};
