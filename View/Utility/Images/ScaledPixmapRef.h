#pragma once

#include "View/Utility/Images/QPixmapObject.h"

#include <functional>
#include <memory>

// A holder's reference to a picture of the scaled-image cache. While any
// reference to an entry exists the cache keeps the picture and hands the
// same object to every request for its key; when the last reference goes,
// the cache drops the picture. When the cache drops an entry for another
// reason (its image was removed, the project changed) every reference to it
// turns null, so holders ask again.
class ScaledPixmapRef
{
public:
    // The cache's side of one entry: owns the picture and tells the cache
    // when the last reference is gone.
    class Lease
    {
    public:
        Lease(std::unique_ptr<QPixmapObject> object, std::function<void(const Lease*)> onLastRelease);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        QPixmapObject* object() const { return m_object.get(); }
        // Deletes the picture now; the references that remain turn null.
        // `lowered`: to let a frame fit the pixmap budget (the holder asks
        // for it at half the resolution next time).
        void drop(bool lowered = false)
        {
            m_object.reset();
            m_lowered = lowered;
        }
        bool wasLowered() const { return m_lowered; }

    private:
        std::unique_ptr<QPixmapObject> m_object;
        bool m_lowered = false;
        std::function<void(const Lease*)> m_onLastRelease;
    };

    ScaledPixmapRef() = default;
    explicit ScaledPixmapRef(std::shared_ptr<Lease> lease) : m_lease(std::move(lease)) {}

    QPixmapObject* data() const { return m_lease ? m_lease->object() : nullptr; }
    QPixmapObject* operator->() const { return data(); }
    bool isNull() const { return data() == nullptr; }
    // The cache let go of the picture to let a frame fit.
    bool wasLowered() const { return m_lease && m_lease->wasLowered(); }
    explicit operator bool() const { return !isNull(); }

private:
    std::shared_ptr<Lease> m_lease;
};
