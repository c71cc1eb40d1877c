#include "View/Widgets/StaticLayerCache.h"

#include "Platform/TerminationSignals.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Widgets/SharedLayerPixmaps.h"
#include "View/Widgets/ShownPart.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

StaticLayerCache::StaticLayerCache(int offsets)
    : m_capacity(std::size_t(std::max(1, offsets)))
{
}

void StaticLayerCache::invalidate()
{
    m_lastValid = false;
    m_layers.clear();
    m_last = 0;
    m_oldest = 0;
}

bool StaticLayerCache::isCached() const
{
    return std::any_of(m_layers.begin(), m_layers.end(), [](const Layer& layer) { return layer.pixmap.isKept(); });
}

const QPixmap& StaticLayerCache::pixmap() const
{
    static const QPixmap none;
    return m_layers.empty() ? none : m_layers[m_last].pixmap.pixmap();
}

namespace {

std::uint64_t copiedPixels = 0;

std::uint64_t areaOf(const QRectF& rect)
{
    return std::uint64_t(std::max(0.0, std::round(rect.width())))
           * std::uint64_t(std::max(0.0, std::round(rect.height())));
}

// Whether the painter only scales and moves (no rotation, no mirroring):
// then the layer is copied pixel for pixel.
bool copiesPixels(const QTransform& world)
{
    return world.type() <= QTransform::TxScale && world.m11() > 0 && world.m22() > 0;
}

// Whether the transform moves by whole pixels only.
bool isWholePixelShift(const QTransform& transform)
{
    return transform.type() <= QTransform::TxTranslate && transform.dx() == std::floor(transform.dx()) &&
           transform.dy() == std::floor(transform.dy());
}

// The bounds of the pixels a drawing covered (premultiplied: a pixel left
// untouched is zero); empty when it covered none.
QRect drawnBounds(const QImage& image)
{
    int top = image.height();
    int bottom = -1;
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        int first = 0;
        while (first < image.width() && line[first] == 0)
            ++first;
        if (first == image.width())
            continue;
        int last = image.width() - 1;
        while (line[last] == 0)
            --last;
        top = std::min(top, y);
        bottom = y;
        left = std::min(left, first);
        right = std::max(right, last);
    }
    return bottom < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Visits the parts of `rect` (device pixels) that the paint in progress can
// change, one rectangle of the paint engine's system clip at a time: the
// clip is the region the window system repaints (a page view's changed
// rectangles); in a page view's paint, what shows of the item painted
// (ShownPart), inside that clip. The whole rectangle when the engine has no
// system clip (an image, an effect's offscreen drawing). The clip's
// rectangles are sorted in bands from top to bottom, each band's from left
// to right: only the bands crossing `rect` are visited, and in each only the
// rectangles from the first reaching `rect`'s left edge (a page of many
// changed widgets has many in every band).
template <class Visit>
void forEachExposedPart(const QPainter& painter, const QRect& rect, Visit visit)
{
    const QRegion* shows = ShownPart::of(painter);
    const QPaintEngine* engine = painter.paintEngine();
    const QRegion clip = shows ? *shows : engine ? engine->systemClip() : QRegion();
    if (clip.isEmpty()) {
        if (!shows)
            visit(rect);
        return;
    }
    const QRect* const end = clip.end();
    const QRect* band = std::lower_bound(clip.begin(), end, rect.top(),
                                         [](const QRect& r, int top) { return r.bottom() < top; });
    while (band != end && band->top() <= rect.bottom()) {
        const int top = band->top();
        const QRect* const bandEnd = std::partition_point(band, end, [top](const QRect& r) { return r.top() == top; });
        const QRect* r =
            std::partition_point(band, bandEnd, [&rect](const QRect& q) { return q.right() < rect.left(); });
        for (; r != bandEnd && r->left() <= rect.right(); ++r)
            visit(*r & rect);
        band = bandEnd;
    }
}

// The bounds of the parts of `rect` the paint in progress can change.
QRect exposedPart(const QPainter& painter, const QRect& rect)
{
    QRect part;
    forEachExposedPart(painter, rect, [&part](const QRect& piece) { part |= piece; });
    return part;
}

// The pixels of a layer of `size` (the whole rectangle at the layer's scale,
// its corner at `phase` inside its first pixel) that the painter's device
// can show: the device's rectangle taken back into the layer's pixels; in a
// page view's paint, only the bounds of what shows of the item's drawing
// (ShownPart).
QRect shownPixels(const QPainter& painter, const QRectF& rect, const QTransform& scale, const QPointF& phase,
                  const QSize& size)
{
    const QRect whole(QPoint(0, 0), size);
    const QPaintDevice* device = painter.device();
    const QTransform& world = painter.worldTransform();
    if (!device || !world.isInvertible())
        return whole;
    // The device's rectangle in item coordinates (its bounds, when the view
    // is rotated), then in the layer's pixels.
    QRectF deviceRect(0, 0, device->width(), device->height());
    if (const QRect* drawn = ShownPart::drawnOf(painter))
        deviceRect &= QRectF(*drawn);
    if (deviceRect.isEmpty())
        return QRect();
    const QRectF item = world.inverted().mapRect(deviceRect);
    const QRectF pixels = scale.mapRect(item.translated(-rect.topLeft())).translated(phase);
    // Far outside int: nothing or everything of the layer shows.
    constexpr qreal limit = 1 << 30;
    const QRectF bounded = pixels & QRectF(-limit, -limit, 2 * limit, 2 * limit);
    return bounded.toAlignedRect() & whole;
}

} // namespace

std::uint64_t StaticLayerCache::pixelsCopied()
{
    return copiedPixels;
}

bool StaticLayerCache::Layer::outdated() const
{
    return std::any_of(waits.begin(), waits.end(), [](const ScaledPixmapRef& wait) { return !wait.isPending(); });
}

QRectF StaticLayerCache::shownRect() const
{
    if (m_layers.empty() || !m_scale.isInvertible())
        return QRectF();
    const Layer& last = m_layers[m_last];
    return m_scale.inverted().mapRect(QRectF(last.shown).translated(-last.phase)).translated(m_rect.topLeft());
}

bool StaticLayerCache::fitsAtFullResolution() const
{
    if (m_resolution >= 1.0 || m_layers.empty())
        return false;
    // The drawing painted last at full resolution, in place of what it
    // holds now, within the budget's room.
    const Layer& last = m_layers[m_last];
    const QPixmap& held = last.pixmap.pixmap();
    const double heldBytes = double(held.width()) * double(held.height()) * 4;
    const double fullBytes =
        double(last.shown.width()) * double(last.shown.height()) * 4 / (m_resolution * m_resolution);
    const PixmapBudget& budget = PixmapBudget::current();
    return double(budget.keptBytes()) - heldBytes + fullBytes <= double(budget.budget());
}

bool StaticLayerCache::isLastPaint(const QPainter& painter, const QRectF& rect) const
{
    const QPaintDevice* device = painter.device();
    return m_lastValid && device && device == m_lastPaint.device && rect == m_rect &&
           device->width() == m_lastPaint.deviceSize.width() && device->height() == m_lastPaint.deviceSize.height() &&
           device->devicePixelRatioF() == m_lastPaint.ratio && painter.worldTransform() == m_lastPaint.world;
}

const StaticLayerCache::Layer* StaticLayerCache::prepare(QPainter* painter, const QRectF& rect,
                                                        const std::function<void(QPainter&)>& draw)
{
    // Once a quit signal has come the program ends: a page of many layers
    // is not drawn anew first, so that the event loop takes the quit at
    // once.
    if (!painter || rect.isEmpty() || Platform::TerminationSignals::hasArrived())
        return nullptr;
    // The usual paint: the same view and the item in place, as last time.
    // Scale, offset and shown part are those of the drawing found then.
    if (isLastPaint(*painter, rect) && m_layers[m_last].pixmap.isKept() && !m_layers[m_last].outdated()
        && !fitsAtFullResolution()) {
        Layer& last = m_layers[m_last];
        // In a page view's paint, only while it holds what shows now.
        if (!ShownPart::of(*painter)
            || last.shown.contains(shownPixels(*painter, rect, m_scale, last.phase, m_wholeSize))) {
            last.pixmap.use();
            return &last;
        }
    }
    m_lastValid = false;
    const Layer* layer = find(painter, rect, draw);
    if (layer && painter->device()) {
        const QPaintDevice* device = painter->device();
        m_lastPaint = {device, QSize(device->width(), device->height()), device->devicePixelRatioF(),
                       painter->worldTransform()};
        m_lastValid = true;
    }
    return layer;
}

const StaticLayerCache::Layer* StaticLayerCache::find(QPainter* painter, const QRectF& rect,
                                                     const std::function<void(QPainter&)>& drawLayer)
{
    const QTransform world = painter->worldTransform();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The scale part of the painter's transform, times the device's pixel
    // ratio: the layer's pixels are the screen's pixels.
    const QTransform fullScale = QTransform::fromScale(std::hypot(world.m11(), world.m12()) * ratio,
                                                       std::hypot(world.m21(), world.m22()) * ratio);
    if (rect != m_rect || fullScale != m_fullScale) {
        // Drawn at another size or scale: at full resolution again, lowered
        // again only if it still does not fit.
        m_resolution = 1.0;
    } else if (std::any_of(m_layers.begin(), m_layers.end(),
                           [](const Layer& layer) { return layer.pixmap.wasLowered(); })) {
        // A drawing the budget let go of to let a frame fit: from now on the
        // layer is drawn at half the resolution (and drawn back at the
        // item's size), so that the page's frames fit.
        m_resolution = std::max(m_resolution / 2, PixmapBudget::lowestResolution);
    } else if (fitsAtFullResolution()) {
        // Room came back: the layer is made full again.
        m_resolution = 1.0;
    }
    m_fullScale = fullScale;
    // Times the layer's resolution.
    const double resolution = m_resolution;
    const QTransform scale = QTransform::fromScale(fullScale.m11() * resolution, fullScale.m22() * resolution);
    // Where the layer's corner falls inside a screen pixel: the layer is
    // drawn with the same offset, so that its edges are antialiased exactly
    // as when drawn straight onto the screen.
    QPointF phase;
    if (copiesPixels(world) && resolution == 1.0) {
        const QPointF corner = world.map(rect.topLeft()) * ratio;
        phase = corner - QPointF(std::floor(corner.x()), std::floor(corner.y()));
    }
    if (rect != m_rect || scale != m_scale)
        invalidate();
    // The whole layer's size in pixels, bounded so that a rectangle of any
    // size has one, and the part of it the device shows.
    const QRectF pixels = scale.mapRect(rect);
    constexpr qreal largest = 1 << 30;
    const QSize size(std::max(1, int(std::ceil(std::min(pixels.width() + phase.x(), largest)))),
                     std::max(1, int(std::ceil(std::min(pixels.height() + phase.y(), largest)))));
    QRect shown = shownPixels(*painter, rect, scale, phase, size);
    if (shown.isEmpty())
        return nullptr;
    // The drawing at this offset holds the part shown, or is drawn anew
    // holding it too: the part a layer holds only grows while it is drawn at
    // the same size and scale, so that a repaint of a part of what shows
    // (beside a widget above that changed) draws no smaller part, and asks
    // for no other part of its pictures, than the frames of all of it.
    const auto kept = std::find_if(m_layers.begin(), m_layers.end(),
                                   [phase](const Layer& layer) { return layer.phase == phase; });
    if (kept != m_layers.end())
        shown |= kept->shown;
    m_rect = rect;
    m_scale = scale;
    m_wholeSize = size;
    if (kept != m_layers.end()) {
        m_last = std::size_t(kept - m_layers.begin());
        if (kept->pixmap.isKept() && !kept->outdated() && kept->shown == shown) {
            kept->pixmap.use();
        } else {
            // The drawing it replaces goes first: its room is the new one's.
            *kept = Layer();
            *kept = draw(*painter, rect, scale, phase, shown, drawLayer);
        }
        return &*kept;
    }
    if (m_layers.size() < m_capacity) {
        m_layers.push_back(draw(*painter, rect, scale, phase, shown, drawLayer));
        m_last = m_layers.size() - 1;
    } else {
        m_layers[m_oldest] = Layer();
        m_layers[m_oldest] = draw(*painter, rect, scale, phase, shown, drawLayer);
        m_last = m_oldest;
        m_oldest = (m_oldest + 1) % m_capacity;
    }
    return &m_layers[m_last];
}

StaticLayerCache::Layer StaticLayerCache::draw(const QPainter& painter, const QRectF& rect, const QTransform& scale,
                                               const QPointF& phase, const QRect& shown,
                                               const std::function<void(QPainter&)>& draw)
{
    ++m_draws;
    QImage image(shown.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    PixmapBudget& budget = PixmapBudget::current();
    std::vector<ScaledPixmapRef> waits;
    {
        // The pictures the drawing uses are held by the layer from now on:
        // the frame does not pin them. Those still being decoded are waited
        // for.
        PixmapBudget::Baking baking(budget);
        QPainter layer(&image);
        layer.setRenderHints(painter.renderHints());
        layer.translate(phase - QPointF(shown.topLeft()));
        layer.setTransform(scale, true);
        layer.translate(-rect.topLeft());
        draw(layer);
        layer.end();
        waits = baking.takeWaits();
    }
    // Layers drawn the same (widgets of one look, waiting for the same
    // pictures) share one pixmap.
    std::vector<const void*> waited;
    for (const ScaledPixmapRef& wait : waits)
        waited.push_back(wait.data());
    const QRect bounds = drawnBounds(image);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    image.setDevicePixelRatio(ratio);
    return {phase,
            shown,
            budget.pool<SharedLayerPixmaps>().pixmapOf(std::move(image), m_resolution, std::move(waited)),
            bounds,
            ratio,
            std::move(waits)};
}

void StaticLayerCache::paint(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw)
{
    const Layer* layer = prepare(painter, rect, draw);
    if (!layer)
        return;
    const QTransform& world = painter->worldTransform();
    if (!copiesPixels(world) || m_resolution != 1.0) {
        // The shown part's place in item coordinates (the whole rectangle
        // when all of it shows); a layer kept at a lower resolution is
        // smoothed up to it.
        QRectF target = rect;
        if (layer->shown != QRect(QPoint(0, 0), m_wholeSize)) {
            const QTransform back = m_scale.inverted();
            target = back.mapRect(QRectF(layer->shown).translated(-layer->phase)).translated(rect.topLeft());
        }
        const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth || m_resolution != 1.0);
        painter->drawPixmap(target, layer->pixmap.pixmap(), QRectF(layer->pixmap.pixmap().rect()));
        painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
        copiedPixels += areaOf(painter->deviceTransform().mapRect(target));
        return;
    }
    // Copied at whole device pixels, the corner's offset inside its pixel
    // being drawn into the layer; the pixmap starts at the shown part's
    // corner.
    const qreal ratio = layer->ratio;
    const QPointF corner = world.map(rect.topLeft()) * ratio - layer->phase;
    const QPoint at = QPoint(int(std::round(corner.x())), int(std::round(corner.y()))) + layer->shown.topLeft();
    const QTransform& device = painter->deviceTransform();
    if (ratio == 1.0 && isWholePixelShift(world) && isWholePixelShift(device)) {
        // The usual page: items moved by whole pixels. Only the drawn pixels
        // the paint exposes are copied, at the same places, through the
        // painter's own transform (`at` is a whole pixel of the world), one
        // exposed rectangle at a time: the bounds of several would take in
        // the pixels between them (a layer wider than its widget reaches
        // over its neighbours' changed stretches), each blended through the
        // repainted region's clip.
        const QPoint worldShift(int(world.dx()), int(world.dy()));
        const QPoint deviceShift = QPoint(int(device.dx()), int(device.dy())) - worldShift;
        forEachExposedPart(*painter, layer->drawn.translated(at + deviceShift), [&](const QRect& piece) {
            const QRect part = piece.translated(-deviceShift);
            painter->drawPixmap(part.topLeft() - worldShift, layer->pixmap.pixmap(), part.translated(-at));
            copiedPixels += areaOf(part);
        });
        return;
    }
    painter->save();
    painter->resetTransform();
    painter->drawPixmap(QPointF(at) / ratio, layer->pixmap.pixmap());
    painter->restore();
    copiedPixels += areaOf(QRectF(layer->pixmap.pixmap().rect()));
}

void StaticLayerCache::paintPart(QPainter* painter, const QRectF& rect, const QRectF& part,
                                 const std::function<void(QPainter&)>& draw)
{
    QRectF shown = part & rect;
    if (shown.isEmpty())
        return;
    const Layer* layer = prepare(painter, rect, draw);
    if (!layer)
        return;
    // On the usual page (items moved by whole pixels) only what the paint
    // exposes of the part is copied: a bar lit far beyond the stretch a new
    // value changed is not run through the repainted region's clip.
    const QTransform& device = painter->deviceTransform();
    if (painter->device() && painter->device()->devicePixelRatioF() == 1.0 && isWholePixelShift(device)) {
        const QPointF shift(device.dx(), device.dy());
        const QRect onDevice = shown.translated(shift).toAlignedRect();
        const QRect exposed = exposedPart(*painter, onDevice);
        if (exposed.isEmpty())
            return;
        shown &= QRectF(exposed).translated(-shift);
    }
    // The layer's own pixels under the part: the layer was drawn at m_scale,
    // moved by the corner's offset inside its pixel.
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth || m_resolution != 1.0);
    painter->drawPixmap(shown, layer->pixmap.pixmap(),
                        m_scale.mapRect(shown.translated(-rect.topLeft()))
                            .translated(layer->phase - QPointF(layer->shown.topLeft())));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    copiedPixels += areaOf(painter->deviceTransform().mapRect(shown));
}
