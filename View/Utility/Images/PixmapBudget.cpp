#include "View/Utility/Images/PixmapBudget.h"

#include "View/Utility/Images/PixmapPool.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <optional>

namespace {

constexpr std::size_t budgetFloor = std::size_t(64) << 20;
constexpr std::size_t screensKept = 4;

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
    return m_budget ? m_budget : screensBudget();
}

void PixmapBudget::makeRoom(std::size_t bytes)
{
    const std::size_t allowed = budget();
    while (m_kept + m_reserved + bytes > allowed) {
        // The least recently used that the frame has not drawn; else, in a
        // frame, the pixmap the frame drew first that can still be made
        // smaller.
        PixmapPool* oldest = nullptr;
        std::uint64_t oldestUse = 0;
        bool lower = false;
        for (const bool pinned : {false, true}) {
            if (pinned && m_frames == 0)
                break;
            for (PixmapPool* pool : m_pools) {
                const std::optional<std::uint64_t> use = pool->oldest(pinned);
                if (use && (!oldest || *use < oldestUse)) {
                    oldest = pool;
                    oldestUse = *use;
                }
            }
            if (oldest) {
                lower = pinned;
                break;
            }
        }
        if (!oldest)
            return;
        const std::size_t lowered = oldest->letGoOldest(lower);
        if (lower) {
            // Made again at half of each side: a quarter of the bytes, and
            // a little more for the edges.
            m_reserved += lowered / 3;
            m_lowered = true;
        }
    }
}

void PixmapBudget::release(std::size_t bytes)
{
    m_kept -= std::min(m_kept, bytes);
}

void PixmapBudget::enrol(PixmapPool& pool)
{
    m_pools.push_back(&pool);
}

void PixmapBudget::leave(PixmapPool& pool)
{
    m_pools.erase(std::remove(m_pools.begin(), m_pools.end(), &pool), m_pools.end());
}

PixmapBudget::Frame::Frame(PixmapBudget& budget) : m_budget(budget)
{
    if (m_budget.m_frames++ == 0) {
        m_budget.m_frame = m_budget.stamp();
        // What the last frame lowered is made again in this one, in the
        // room kept for it.
        m_budget.m_reserved = 0;
        m_budget.m_lowered = false;
    }
}

PixmapBudget::Frame::~Frame()
{
    --m_budget.m_frames;
}

PixmapBudget::Baking::Baking(PixmapBudget& budget) : m_budget(budget)
{
    ++m_budget.m_baking;
}

PixmapBudget::Baking::~Baking()
{
    --m_budget.m_baking;
}
