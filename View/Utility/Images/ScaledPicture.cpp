#include "View/Utility/Images/ScaledPicture.h"

#include <algorithm>
#include <utility>

ScaledPicture::ScaledPicture() : m_object(std::make_unique<QPixmapObject>(QPixmap())) {}

ScaledPicture::~ScaledPicture() = default;

std::vector<std::shared_ptr<const std::function<void()>>> ScaledPicture::land(const QPixmap& pixmap)
{
    if (m_object)
        m_object->setPixmap(pixmap);
    m_pending = false;
    return takeWaiters();
}

std::vector<std::shared_ptr<const std::function<void()>>> ScaledPicture::drop(bool lowered)
{
    m_object.reset();
    m_pending = false;
    m_lowered = lowered;
    return takeWaiters();
}

std::vector<std::shared_ptr<const std::function<void()>>> ScaledPicture::takeWaiters()
{
    std::vector<std::shared_ptr<const std::function<void()>>> waiters;
    for (const auto& waiter : m_waiters) {
        if (auto alive = waiter.lock())
            waiters.push_back(std::move(alive));
    }
    m_waiters.clear();
    return waiters;
}

void ScaledPicture::addWaiter(const std::shared_ptr<const std::function<void()>>& waiter)
{
    const bool known = std::any_of(m_waiters.begin(), m_waiters.end(), [&waiter](const auto& kept) {
        return !kept.owner_before(waiter) && !waiter.owner_before(kept);
    });
    if (!known)
        m_waiters.push_back(waiter);
}
