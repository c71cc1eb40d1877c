#pragma once

#include "View/Utility/Images/PictureWaiter.h"
#include "View/Utility/Images/QPixmapObject.h"
#include "View/Utility/Images/ScaledPicture.h"

#include <memory>

// A holder's reference to a picture of the scaled-image cache. While any
// reference to an entry exists the cache keeps the picture and hands the
// same object to every request for its key; when the last reference goes,
// the cache may keep the picture for a later request (it lets go of it as
// the budget needs room). A picture still being decoded is pending: its
// pixmap is null until it lands. When the cache drops an entry for another
// reason (its image was removed, the project changed, the budget needed
// its room) every reference to it turns null, so holders ask again.
//
// The references to an entry share one Holding (a std::shared_ptr): the
// cache makes it when nobody holds the entry and keeps only a weak_ptr to
// it, so that its end, when the last reference goes, is what tells the
// cache. A reference is copied and moved as that shared_ptr is: the
// standard library counts the holders.
class ScaledPixmapRef
{
public:
    // What the references to one entry share: the entry's picture. The
    // cache derives its own, whose destructor (the last reference gone)
    // tells it.
    class Holding
    {
    public:
        explicit Holding(std::shared_ptr<ScaledPicture> picture) : m_picture(std::move(picture)) {}
        virtual ~Holding() = default;
        Holding(const Holding&) = delete;
        Holding& operator=(const Holding&) = delete;

        ScaledPicture& picture() const { return *m_picture; }

    private:
        // Shared with the cache's entry, so that the picture outlives the
        // holding's end while the cache keeps it.
        const std::shared_ptr<ScaledPicture> m_picture;
    };

    ScaledPixmapRef() = default;
    explicit ScaledPixmapRef(std::shared_ptr<const Holding> holding) : m_holding(std::move(holding)) {}

    QPixmapObject* data() const { return m_holding ? m_holding->picture().object() : nullptr; }
    QPixmapObject* operator->() const { return data(); }
    bool isNull() const { return data() == nullptr; }
    // Being decoded: nothing to draw yet.
    bool isPending() const { return m_holding && m_holding->picture().isPending(); }
    // The cache let go of the picture to let a frame fit.
    bool wasLowered() const { return m_holding && m_holding->picture().wasLowered(); }
    explicit operator bool() const { return !isNull(); }
    // Whether both refer to the same entry.
    bool sameAs(const ScaledPixmapRef& other) const { return picture() == other.picture(); }
    // Tells `waiter` when the pending picture lands (nothing when it is not
    // pending).
    void whenLanded(const PictureWaiter& waiter) const;

private:
    const ScaledPicture* picture() const { return m_holding ? &m_holding->picture() : nullptr; }

    std::shared_ptr<const Holding> m_holding;
};
