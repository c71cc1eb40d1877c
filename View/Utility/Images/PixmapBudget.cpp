#include "View/Utility/Images/PixmapBudget.h"

#include "View/Utility/Images/PixmapPool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace {

constexpr std::size_t budgetFloor = std::size_t(64) << 20;
constexpr std::size_t screensKept = 4;
constexpr std::uint64_t physicalShare = 16;
constexpr std::uint64_t machineCap = std::uint64_t(1) << 30;
constexpr std::uint64_t addressSpaceShare = 32;

std::size_t screensBudget()
{
    std::size_t largest = 0;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (const QScreen* screen : QGuiApplication::screens()) {
            const QSizeF pixels = QSizeF(screen->size()) * screen->devicePixelRatio();
            largest = std::max(largest, std::size_t(pixels.width()) * std::size_t(pixels.height()));
        }
    }
    return std::max(budgetFloor, screensKept * largest * 4);
}

PixmapBudget*& installed()
{
    static PixmapBudget* budget = nullptr;
    return budget;
}

} // namespace

PixmapBudget::PixmapBudget(std::size_t bytes) : m_budget(bytes) {}

PixmapBudget::PixmapBudget(Sizing sizing) : m_machineShare(sizing == Sizing::Machine ? machineShare() : 0) {}

std::size_t PixmapBudget::machineShare(std::uint64_t physicalBytes, std::uint64_t addressSpaceLimit)
{
    std::uint64_t share = std::min(physicalBytes / physicalShare, machineCap);
    if (addressSpaceLimit != 0)
        share = std::min(share, addressSpaceLimit / addressSpaceShare);
    return std::size_t(std::min<std::uint64_t>(share, std::numeric_limits<std::size_t>::max()));
}

std::size_t PixmapBudget::machineShare()
{
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    const std::uint64_t physical = pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
    rlimit limit {};
    const std::uint64_t addressSpace =
        ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY ? std::uint64_t(limit.rlim_cur) : 0;
    return machineShare(physical, addressSpace);
}

PixmapBudget::~PixmapBudget()
{
    if (installed() == this)
        installed() = nullptr;
    // The pools it made leave it while it still keeps its books.
    m_owned.clear();
}

PixmapBudget& PixmapBudget::current()
{
    if (PixmapBudget* budget = installed())
        return *budget;
    // Never destroyed: pixmaps held until the program's static objects go
    // give their bytes back to it then.
    static PixmapBudget* const fallback = new PixmapBudget;
    return *fallback;
}

void PixmapBudget::install(PixmapBudget* budget)
{
    installed() = budget;
}

std::size_t PixmapBudget::budget() const
{
    return m_budget ? m_budget : std::max(screensBudget(), m_machineShare);
}

PixmapPool* PixmapBudget::oldestPool(bool lowerable) const
{
    PixmapPool* oldest = nullptr;
    std::uint64_t oldestUse = 0;
    for (PixmapPool* pool : m_pools) {
        const std::optional<std::uint64_t> use = pool->oldest(lowerable);
        if (use && (!oldest || *use < oldestUse)) {
            oldest = pool;
            oldestUse = *use;
        }
    }
    return oldest;
}

std::size_t PixmapBudget::lowerOldest(PixmapPool& pool)
{
    const std::size_t letGo = pool.letGoOldest(true);
    // Made again at half of each side: a quarter of the bytes, and a
    // little more for the edges.
    m_reserved += letGo / 3;
    m_lowered = true;
    return letGo;
}

void PixmapBudget::makeRoom(std::size_t bytes)
{
    // What the frame let go of itself (a layer drawn anew in its own room)
    // is room already: only what is added beyond it needs making.
    const std::size_t covered = std::min(m_credit, bytes);
    m_credit -= covered;
    const std::size_t needed = bytes - covered;
    if (needed == 0)
        return;
    const std::size_t allowed = budget();
    // Never more than what is added is let go for it: a page over the
    // budget even lowered is not trimmed by every pixmap it adds.
    std::size_t freed = 0;
    while (m_kept + m_reserved + needed > allowed && freed < needed) {
        // The least recently used that does not show; else, in a frame,
        // the pixmap the frame drew first that can still be made smaller.
        if (PixmapPool* oldest = oldestPool(false)) {
            freed += oldest->letGoOldest(false);
            continue;
        }
        PixmapPool* lowest = m_frames > 0 ? oldestPool(true) : nullptr;
        if (!lowest)
            return;
        const std::size_t letGo = lowerOldest(*lowest);
        freed += letGo - std::min(letGo, letGo / 3);
    }
}

void PixmapBudget::lowerToFit()
{
    const std::size_t allowed = budget();
    // What the frame drew last, on top, keeps its resolution.
    std::uint64_t last = 0;
    for (const PixmapPool* pool : m_pools)
        last = std::max(last, pool->lastDrawn().value_or(0));
    while (m_kept > allowed) {
        PixmapPool* lowest = oldestPool(true);
        if (!lowest || lowest->oldest(true) == last)
            return;
        lowerOldest(*lowest);
    }
}

void PixmapBudget::trim()
{
    const std::size_t allowed = budget();
    while (m_kept > allowed) {
        PixmapPool* oldest = oldestPool(false);
        if (!oldest)
            return;
        oldest->letGoOldest(false);
    }
}

void PixmapBudget::release(std::size_t bytes, bool byOwner)
{
    m_kept -= std::min(m_kept, bytes);
    if (byOwner && m_frames > 0)
        m_credit += bytes;
    ++m_letGo;
    for (PixmapPool* pool : m_pools)
        pool->roomFreed();
}

void PixmapBudget::enrol(PixmapPool& pool)
{
    m_pools.push_back(&pool);
}

void PixmapBudget::leave(PixmapPool& pool)
{
    m_pools.erase(std::remove(m_pools.begin(), m_pools.end(), &pool), m_pools.end());
}

void PixmapBudget::noteWait(const ScaledPixmapRef& picture)
{
    if (m_baking && picture.isPending())
        m_baking->m_waits.push_back(picture);
}

PixmapBudget::Frame::Frame(PixmapBudget& budget, bool whole) : m_budget(budget), m_whole(whole)
{
    if (m_budget.m_frames++ == 0) {
        m_budget.m_frame = m_budget.stamp();
        m_budget.m_frameWhole = whole;
        m_budget.m_credit = 0;
        // What the last frame lowered is made again in this one, in the
        // room kept for it.
        m_budget.m_reserved = 0;
        m_budget.m_lowered = false;
        for (PixmapPool* pool : m_budget.m_pools)
            pool->frameStarted();
    }
}

PixmapBudget::Frame::~Frame()
{
    if (m_budget.m_frames > 1) {
        --m_budget.m_frames;
        return;
    }
    if (m_whole) {
        // The whole view was painted: what it drew is what shows, and
        // whatever was waiting to be drawn and was not is not awaited.
        m_budget.m_shownSince = m_budget.m_frame;
        for (PixmapPool* pool : m_budget.m_pools)
            pool->endAwaiting();
    } else if (m_budget.m_shownSince == 0) {
        m_budget.m_shownSince = m_budget.m_frame;
    }
    m_budget.m_credit = 0;
    // What went over the budget meanwhile (pictures that landed for their
    // waiters, drawn now into their layers) goes, as far as it may.
    m_budget.trim();
    // What the frame drew does not fit even so (a pixmap it added before
    // drawing what lies above it found nothing of the frame's to lower
    // then): what it drew first is lowered now, and the view paints the
    // frame again.
    m_budget.lowerToFit();
    m_budget.m_frames = 0;
    for (PixmapPool* pool : m_budget.m_pools)
        pool->frameEnded();
}

PixmapBudget::Baking::Baking(PixmapBudget& budget) : m_budget(budget), m_outer(budget.m_baking)
{
    m_budget.m_baking = this;
}

PixmapBudget::Baking::~Baking()
{
    m_budget.m_baking = m_outer;
}
