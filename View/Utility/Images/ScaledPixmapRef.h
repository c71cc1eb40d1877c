#pragma once

#include "View/Utility/Images/QPixmapObject.h"

#include <functional>
#include <memory>
#include <vector>

// What shows pictures and waits for one being decoded: told when a picture
// it asked for has landed (or turned out missing), so that it repaints. It
// owns the call; a picture landing after it is gone tells nobody. GUI
// thread.
class PictureWaiter
{
public:
    explicit PictureWaiter(std::function<void()> landed)
        : m_landed(std::make_shared<const std::function<void()>>(std::move(landed)))
    {
    }
    PictureWaiter(const PictureWaiter&) = delete;
    PictureWaiter& operator=(const PictureWaiter&) = delete;

private:
    friend class ScaledPixmapRef;
    std::shared_ptr<const std::function<void()>> m_landed;
};

// A holder's reference to a picture of the scaled-image cache. While any
// reference to an entry exists the cache keeps the picture and hands the
// same object to every request for its key; when the last reference goes,
// the cache may keep the picture for a later request (it lets go of it as
// the budget needs room). A picture still being decoded is pending: its
// pixmap is null until it lands. When the cache drops an entry for another
// reason (its image was removed, the project changed, the budget needed
// its room) every reference to it turns null, so holders ask again.
class ScaledPixmapRef
{
public:
    // The cache's side of one entry: owns the picture, counts the
    // references held and tells the cache when the last one goes.
    class Lease
    {
    public:
        explicit Lease(std::function<void(Lease&)> onUnheld);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        QPixmapObject* object() const { return m_object.get(); }
        // Still being decoded: the pixmap is null until it lands.
        bool isPending() const { return m_object && m_pending; }
        // The picture came: its pixmap (null for a missing one); the
        // waiters to tell are handed back.
        std::vector<std::shared_ptr<const std::function<void()>>> land(const QPixmap& pixmap);
        // Deletes the picture now; the references that remain turn null.
        // `lowered`: to let a frame fit the pixmap budget (the holder asks
        // for it at half the resolution next time). The waiters of a
        // picture that will not land now are handed back, to be told as at
        // a landing: they draw again and ask anew.
        std::vector<std::shared_ptr<const std::function<void()>>> drop(bool lowered = false);
        bool wasLowered() const { return m_lowered; }
        // How many references hold it.
        int holders() const { return m_holders; }

    private:
        friend class ScaledPixmapRef;
        void hold() { ++m_holders; }
        void release();
        void addWaiter(const std::shared_ptr<const std::function<void()>>& waiter);
        // The waiters still alive; none are kept.
        std::vector<std::shared_ptr<const std::function<void()>>> takeWaiters();

        std::unique_ptr<QPixmapObject> m_object;
        bool m_pending = true;
        bool m_lowered = false;
        int m_holders = 0;
        std::function<void(Lease&)> m_onUnheld;
        std::vector<std::weak_ptr<const std::function<void()>>> m_waiters;
    };

    ScaledPixmapRef() = default;
    explicit ScaledPixmapRef(std::shared_ptr<Lease> lease);
    ScaledPixmapRef(const ScaledPixmapRef& other);
    ScaledPixmapRef(ScaledPixmapRef&& other) noexcept : m_lease(std::move(other.m_lease)) {}
    ScaledPixmapRef& operator=(const ScaledPixmapRef& other);
    ScaledPixmapRef& operator=(ScaledPixmapRef&& other) noexcept;
    ~ScaledPixmapRef();

    QPixmapObject* data() const { return m_lease ? m_lease->object() : nullptr; }
    QPixmapObject* operator->() const { return data(); }
    bool isNull() const { return data() == nullptr; }
    // Being decoded: nothing to draw yet.
    bool isPending() const { return m_lease && m_lease->isPending(); }
    // The cache let go of the picture to let a frame fit.
    bool wasLowered() const { return m_lease && m_lease->wasLowered(); }
    explicit operator bool() const { return !isNull(); }
    // Whether both refer to the same entry.
    bool sameAs(const ScaledPixmapRef& other) const { return m_lease == other.m_lease; }
    // Tells `waiter` when the pending picture lands (nothing when it is not
    // pending).
    void whenLanded(const PictureWaiter& waiter) const;

private:
    void release();

    std::shared_ptr<Lease> m_lease;
};
