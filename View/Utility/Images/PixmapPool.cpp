#include "View/Utility/Images/PixmapPool.h"

#include "View/Utility/Images/PixmapBudget.h"

#include <utility>

PixmapPool::PixmapPool(PixmapBudget& budget) : m_budget(budget)
{
    m_budget.enrol(*this);
}

PixmapPool::~PixmapPool()
{
    // A derived pool lets go of its pixmaps first; what is left goes back.
    while (!m_charges.empty())
        giveBack(m_charges.begin());
    m_budget.leave(*this);
}

void PixmapPool::makeRoom(std::size_t bytes)
{
    m_budget.makeRoom(bytes);
}

PixmapPool::Slot PixmapPool::admit(std::size_t bytes, double resolution, std::function<void(bool lowered)> letGo)
{
    m_budget.makeRoom(bytes);
    m_charges.push_front(Charge {bytes, m_budget.stamp(), m_budget.pinningFrame(), resolution, std::move(letGo)});
    m_charged += bytes;
    ++m_admitted;
    m_budget.charge(bytes);
    return m_charges.begin();
}

void PixmapPool::touch(Slot slot)
{
    slot->used = m_budget.stamp();
    if (const std::uint64_t frame = m_budget.pinningFrame())
        slot->frame = frame;
    if (slot != m_charges.begin())
        m_charges.splice(m_charges.begin(), m_charges, slot);
}

void PixmapPool::giveBack(Slot slot)
{
    m_charged -= slot->bytes;
    m_budget.release(slot->bytes);
    m_charges.erase(slot);
}

std::optional<PixmapPool::Slot> PixmapPool::findOldest(bool pinned) const
{
    for (auto slot = m_charges.end(); slot != m_charges.begin();) {
        --slot;
        if (m_budget.isPinned(slot->frame) != pinned)
            continue;
        if (!pinned || slot->resolution > PixmapBudget::lowestResolution)
            return slot;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> PixmapPool::oldest(bool pinned) const
{
    const std::optional<Slot> slot = findOldest(pinned);
    return slot ? std::optional<std::uint64_t>((*slot)->used) : std::nullopt;
}

std::size_t PixmapPool::letGoOldest(bool pinned)
{
    const std::optional<Slot> slot = findOldest(pinned);
    if (!slot)
        return 0;
    // The owner drops its pixmap; the books follow.
    const std::size_t bytes = (*slot)->bytes;
    const std::function<void(bool)> letGo = std::move((*slot)->letGo);
    giveBack(*slot);
    if (letGo)
        letGo(pinned);
    return bytes;
}
