#pragma once

#include <QObject>
#include <QPixmap>

// A pixmap held by a Qt object, so that holders can keep a guarded
// reference that empties when the owner deletes it.
class QPixmapObject : public QObject
{
    Q_OBJECT

public:
    explicit QPixmapObject(const QPixmap& pixmap, QObject* parent = nullptr);

    const QPixmap& pixmap() const { return m_pixmap; }
    // The picture a pending entry was waiting for.
    void setPixmap(const QPixmap& pixmap) { m_pixmap = pixmap; }

private:
    QPixmap m_pixmap;
};
