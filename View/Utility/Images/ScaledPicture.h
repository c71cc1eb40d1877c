#pragma once

#include "View/Utility/Images/QPixmapObject.h"

#include <QObject>

#include <memory>

class PictureWaiter;

// The scaled-image cache's side of one entry: owns its picture. The cache
// keeps it while it keeps the entry; the references to the entry
// (ScaledPixmapRef) reach it through their holding. A picture still being
// decoded is pending: its pixmap is null until it lands. Who waits for it
// is connected to its signal landed(), which the cache emits once it has
// landed or been dropped (tellWaiters()). GUI thread.
class ScaledPicture : public QObject
{
    Q_OBJECT

public:
    ScaledPicture();
    ScaledPicture(const ScaledPicture&) = delete;
    ScaledPicture& operator=(const ScaledPicture&) = delete;
    ~ScaledPicture() override;

    QPixmapObject* object() const { return m_object.get(); }
    // Still being decoded: the pixmap is null until it lands.
    bool isPending() const { return m_object && m_pending; }
    // The picture came: its pixmap (null for a missing one). Its waiters are
    // told by tellWaiters().
    void land(const QPixmap& pixmap);
    // Deletes the picture now; the references that remain turn null.
    // `lowered`: to let a frame fit the pixmap budget (the holder asks for
    // it at half the resolution next time). The waiters of a picture that
    // will not land now are told as at a landing (tellWaiters()): they draw
    // again and ask anew.
    void drop(bool lowered = false);
    bool wasLowered() const { return m_lowered; }
    // Tells `waiter` when the pending picture lands, once however often it
    // is asked (nothing when it is not pending).
    void addWaiter(const PictureWaiter& waiter);
    // Emits landed() to the waiters connected, then disconnects them: each
    // is told once.
    void tellWaiters();

Q_SIGNALS:
    // It landed, or will not land now.
    void landed();

private:
    std::unique_ptr<QPixmapObject> m_object;
    bool m_pending = true;
    bool m_lowered = false;
};
