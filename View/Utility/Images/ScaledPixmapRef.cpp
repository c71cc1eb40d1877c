#include "View/Utility/Images/ScaledPixmapRef.h"

#include <algorithm>
#include <utility>

ScaledPixmapRef::Lease::Lease(std::function<void(Lease&)> onUnheld)
    : m_object(std::make_unique<QPixmapObject>(QPixmap())), m_onUnheld(std::move(onUnheld))
{
}

ScaledPixmapRef::Lease::~Lease() = default;

std::vector<std::shared_ptr<const std::function<void()>>> ScaledPixmapRef::Lease::land(const QPixmap& pixmap)
{
    if (m_object)
        m_object->setPixmap(pixmap);
    m_pending = false;
    return takeWaiters();
}

std::vector<std::shared_ptr<const std::function<void()>>> ScaledPixmapRef::Lease::drop(bool lowered)
{
    m_object.reset();
    m_pending = false;
    m_lowered = lowered;
    return takeWaiters();
}

std::vector<std::shared_ptr<const std::function<void()>>> ScaledPixmapRef::Lease::takeWaiters()
{
    std::vector<std::shared_ptr<const std::function<void()>>> waiters;
    for (const auto& waiter : m_waiters) {
        if (auto alive = waiter.lock())
            waiters.push_back(std::move(alive));
    }
    m_waiters.clear();
    return waiters;
}

void ScaledPixmapRef::Lease::release()
{
    if (--m_holders == 0 && m_onUnheld)
        m_onUnheld(*this);
}

void ScaledPixmapRef::Lease::addWaiter(const std::shared_ptr<const std::function<void()>>& waiter)
{
    const bool known = std::any_of(m_waiters.begin(), m_waiters.end(), [&waiter](const auto& kept) {
        return !kept.owner_before(waiter) && !waiter.owner_before(kept);
    });
    if (!known)
        m_waiters.push_back(waiter);
}

ScaledPixmapRef::ScaledPixmapRef(std::shared_ptr<Lease> lease) : m_lease(std::move(lease))
{
    if (m_lease)
        m_lease->hold();
}

ScaledPixmapRef::ScaledPixmapRef(const ScaledPixmapRef& other) : m_lease(other.m_lease)
{
    if (m_lease)
        m_lease->hold();
}

ScaledPixmapRef& ScaledPixmapRef::operator=(const ScaledPixmapRef& other)
{
    if (m_lease != other.m_lease) {
        // Held first, so that a lease passed on is never unheld between.
        if (other.m_lease)
            other.m_lease->hold();
        release();
        m_lease = other.m_lease;
    }
    return *this;
}

ScaledPixmapRef& ScaledPixmapRef::operator=(ScaledPixmapRef&& other) noexcept
{
    if (this != &other) {
        if (m_lease == other.m_lease) {
            other.release();
        } else {
            release();
            m_lease = std::move(other.m_lease);
        }
    }
    return *this;
}

ScaledPixmapRef::~ScaledPixmapRef()
{
    release();
}

void ScaledPixmapRef::release()
{
    // Kept alive through the call: the cache may forget its entry then.
    if (const std::shared_ptr<Lease> lease = std::move(m_lease))
        lease->release();
}

void ScaledPixmapRef::whenLanded(const PictureWaiter& waiter) const
{
    if (isPending())
        m_lease->addWaiter(waiter.m_landed);
}
