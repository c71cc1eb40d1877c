#include "View/Widgets/SharedLayerPixmaps.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <unordered_map>

namespace {

struct Pool
{
    std::unordered_multimap<std::size_t, QPixmap> pixmaps;
    // The number kept after the last look for pixmaps no layer holds.
    std::size_t afterSweep = 0;
};

// Never destroyed: the pixmaps are let go with the application, whose
// window system they belong to.
Pool& pool()
{
    static Pool* const kept = [] {
        qAddPostRoutine([] { pool().pixmaps.clear(); });
        return new Pool;
    }();
    return *kept;
}

std::size_t hashOf(const QImage& image)
{
    std::size_t hash = qHash(image.width()) ^ qHash(image.height() * 31 + int(image.format()));
    const auto lineBytes = std::size_t(image.width()) * std::size_t(image.depth()) / 8;
    for (int y = 0; y < image.height(); ++y)
        hash = qHashBits(image.constScanLine(y), lineBytes, uint(hash));
    return hash;
}

} // namespace

QPixmap SharedLayerPixmaps::pixmapOf(QImage image)
{
    Pool& shared = pool();
    const std::size_t hash = hashOf(image);
    const auto [first, last] = shared.pixmaps.equal_range(hash);
    for (auto kept = first; kept != last; ++kept) {
        const QPixmap& pixmap = kept->second;
        if (pixmap.devicePixelRatio() == image.devicePixelRatio() && pixmap.toImage() == image)
            return pixmap;
    }
    if (shared.pixmaps.size() >= 2 * std::max<std::size_t>(shared.afterSweep, 64)) {
        for (auto kept = shared.pixmaps.begin(); kept != shared.pixmaps.end();)
            kept = kept->second.isDetached() ? shared.pixmaps.erase(kept) : std::next(kept);
        shared.afterSweep = shared.pixmaps.size();
    }
    // Kept premultiplied even when opaque: the format is fixed, never
    // converted at paint.
    QPixmap made = QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
    shared.pixmaps.emplace(hash, made);
    return made;
}

std::size_t SharedLayerPixmaps::kept()
{
    return pool().pixmaps.size();
}
