/*
 * Keeps a list of charges in order of use and mirrors their bytes in the shared budget. Bytes
 * enter through admit() and leave through unbook(), which both giveBack() and letGoOldest() use,
 * so the pool's totals and the budget's change together.
 */
#include "View/Utility/Images/PixmapPool.h"

#include "View/Utility/Images/PixmapBudget.h"

#include <algorithm>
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

PixmapPool::Slot PixmapPool::admit(std::size_t bytes, double resolution, bool awaited)
{
    // Room is made before the new charge enters the list, so the search for something to let go
    // cannot pick the pixmap being admitted.
    m_budget.makeRoom(bytes);
    m_charges.push_front(
        Charge {bytes, m_budget.stamp(), m_budget.pinningFrame(), m_budget.currentFrame(), resolution, awaited});
    m_charged += bytes;
    ++m_admitted;
    if (awaited)
        m_awaited += bytes;
    m_budget.charge(bytes);
    return m_charges.begin();
}

void PixmapPool::endAwaiting(Slot slot)
{
    if (!slot->awaited)
        return;
    slot->awaited = false;
    m_awaited -= std::min(m_awaited, slot->bytes);
    awaitedDrawn();
}

void PixmapPool::touch(Slot slot)
{
    slot->used = m_budget.stamp();
    endAwaiting(slot);
    if (const std::uint64_t frame = m_budget.pinningFrame())
        slot->frame = frame;
    // Splicing moves the node without copying it, so slots held by the derived pool stay valid.
    if (slot != m_charges.begin())
        m_charges.splice(m_charges.begin(), m_charges, slot);
}

void PixmapPool::giveBack(Slot slot)
{
    unbook(slot, true);
    m_charges.erase(slot);
}

void PixmapPool::unbook(Slot slot, bool byOwner)
{
    // Has to come while the charge still has its flag and bytes, as the awaited total is reduced
    // from them.
    endAwaiting(slot);
    m_charged -= slot->bytes;
    m_budget.release(slot->bytes, byOwner);
}

std::optional<PixmapPool::Slot> PixmapPool::findOldest(bool pinned) const
{
    // Walks from the back, the least recently used end. An awaited charge is passed over in both
    // modes, and a pinned one qualifies only while its resolution is above the lowest.
    for (auto slot = m_charges.end(); slot != m_charges.begin();) {
        --slot;
        if (slot->awaited)
            continue;
        if (!pinned && !m_budget.isPinned(slot->frame))
            return slot;
        if (pinned && m_budget.isLowerable(slot->frame, slot->made) && slot->resolution > PixmapBudget::lowestResolution)
            return slot;
    }
    return std::nullopt;
}

void PixmapPool::endAwaiting()
{
    if (m_awaited == 0)
        return;
    // Clears the flags in one go, so awaitedDrawn() is called once rather than per charge.
    for (Charge& charge : m_charges)
        charge.awaited = false;
    m_awaited = 0;
    awaitedDrawn();
}

std::optional<std::uint64_t> PixmapPool::oldest(bool pinned) const
{
    const std::optional<Slot> slot = findOldest(pinned);
    return slot ? std::optional<std::uint64_t>((*slot)->used) : std::nullopt;
}

std::optional<std::uint64_t> PixmapPool::lastDrawn() const
{
    // Most recently used first.
    const std::uint64_t frame = m_budget.currentFrame();
    const auto last = std::find_if(m_charges.begin(), m_charges.end(),
                                   [frame](const Charge& charge) { return frame != 0 && charge.frame == frame; });
    return last == m_charges.end() ? std::nullopt : std::optional<std::uint64_t>(last->used);
}

std::size_t PixmapPool::letGoOldest(bool pinned)
{
    const std::optional<Slot> slot = findOldest(pinned);
    if (!slot)
        return 0;
    // The books first; the charge itself is moved apart (its slot stays
    // valid) while the pool finds its pixmap from it and drops it.
    Charges gone;
    gone.splice(gone.begin(), m_charges, *slot);
    unbook(*slot, false);
    // The splice kept the charge's address, by which the derived pool can recognise its pixmap.
    // The charge itself is destroyed with `gone` on return.
    letGo(gone.front(), pinned);
    return gone.front().bytes;
}
