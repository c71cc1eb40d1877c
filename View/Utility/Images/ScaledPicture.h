#pragma once

#include "View/Utility/Images/QPixmapObject.h"

#include <functional>
#include <memory>
#include <vector>

// The scaled-image cache's side of one entry: owns its picture. The cache
// keeps it while it keeps the entry; the references to the entry
// (ScaledPixmapRef) reach it through their holding. A picture still being
// decoded is pending: its pixmap is null until it lands. GUI thread.
class ScaledPicture
{
public:
    ScaledPicture();
    ScaledPicture(const ScaledPicture&) = delete;
    ScaledPicture& operator=(const ScaledPicture&) = delete;
    ~ScaledPicture();

    QPixmapObject* object() const { return m_object.get(); }
    // Still being decoded: the pixmap is null until it lands.
    bool isPending() const { return m_object && m_pending; }
    // The picture came: its pixmap (null for a missing one); the waiters to
    // tell are handed back.
    std::vector<std::shared_ptr<const std::function<void()>>> land(const QPixmap& pixmap);
    // Deletes the picture now; the references that remain turn null.
    // `lowered`: to let a frame fit the pixmap budget (the holder asks for
    // it at half the resolution next time). The waiters of a picture that
    // will not land now are handed back, to be told as at a landing: they
    // draw again and ask anew.
    std::vector<std::shared_ptr<const std::function<void()>>> drop(bool lowered = false);
    bool wasLowered() const { return m_lowered; }
    // Tells `waiter` when it lands, once (a waiter known already is not
    // added again).
    void addWaiter(const std::shared_ptr<const std::function<void()>>& waiter);

private:
    // The waiters still alive; none are kept.
    std::vector<std::shared_ptr<const std::function<void()>>> takeWaiters();

    std::unique_ptr<QPixmapObject> m_object;
    bool m_pending = true;
    bool m_lowered = false;
    std::vector<std::weak_ptr<const std::function<void()>>> m_waiters;
};
