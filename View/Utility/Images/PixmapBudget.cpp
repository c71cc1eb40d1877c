#include "View/Utility/Images/PixmapBudget.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t budgetFloor = std::size_t(64) << 20;
constexpr std::size_t screensKept = 4;

struct Books
{
    std::vector<PixmapBudget::Pool*> pools;
    std::size_t kept = 0;
    std::uint64_t clock = 0;
    // Set by tests; 0 for the screens' budget.
    std::size_t budget = 0;
};

// Never destroyed: pools that live until the program's static objects go
// leave it then.
Books& books()
{
    static Books* const shared = new Books;
    return *shared;
}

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

} // namespace

void PixmapBudget::enrol(Pool& pool)
{
    books().pools.push_back(&pool);
}

void PixmapBudget::leave(Pool& pool)
{
    auto& pools = books().pools;
    pools.erase(std::remove(pools.begin(), pools.end(), &pool), pools.end());
}

std::uint64_t PixmapBudget::stamp()
{
    return ++books().clock;
}

void PixmapBudget::makeRoom(std::size_t bytes)
{
    Books& shared = books();
    const std::size_t allowed = budget();
    while (shared.kept + bytes > allowed) {
        Pool* oldest = nullptr;
        std::uint64_t oldestUse = 0;
        for (Pool* pool : shared.pools) {
            const std::optional<std::uint64_t> use = pool->oldestUse();
            if (use && (!oldest || *use < oldestUse)) {
                oldest = pool;
                oldestUse = *use;
            }
        }
        if (!oldest)
            return;
        oldest->dropOldest();
    }
}

void PixmapBudget::charge(std::size_t bytes)
{
    books().kept += bytes;
}

void PixmapBudget::release(std::size_t bytes)
{
    Books& shared = books();
    shared.kept -= std::min(shared.kept, bytes);
}

std::size_t PixmapBudget::keptBytes()
{
    return books().kept;
}

std::size_t PixmapBudget::budget()
{
    const std::size_t set = books().budget;
    return set ? set : screensBudget();
}

void PixmapBudget::setBudget(std::size_t bytes)
{
    books().budget = bytes;
}
