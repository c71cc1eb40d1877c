#include "View/Widgets/StaticLayerCache.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <cmath>

void StaticLayerCache::invalidate()
{
    m_pixmap = QPixmap();
}

namespace {

// Whether the painter only scales and moves (no rotation, no mirroring):
// then the layer is copied pixel for pixel.
bool copiesPixels(const QTransform& world)
{
    return world.type() <= QTransform::TxScale && world.m11() > 0 && world.m22() > 0;
}

} // namespace

bool StaticLayerCache::prepare(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw)
{
    if (!painter || rect.isEmpty())
        return false;
    const QTransform world = painter->worldTransform();
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The scale part of the painter's transform, times the device's pixel
    // ratio: the layer's pixels are the screen's pixels.
    const QTransform scale = QTransform::fromScale(std::hypot(world.m11(), world.m12()) * ratio,
                                                   std::hypot(world.m21(), world.m22()) * ratio);
    // Where the layer's corner falls inside a screen pixel: the layer is
    // drawn with the same offset, so that its edges are antialiased exactly
    // as when drawn straight onto the screen.
    QPointF phase;
    if (copiesPixels(world)) {
        const QPointF corner = world.map(rect.topLeft()) * ratio;
        phase = corner - QPointF(std::floor(corner.x()), std::floor(corner.y()));
    }
    if (m_pixmap.isNull() || rect != m_rect || scale != m_scale || phase != m_phase) {
        const QRectF pixels = scale.mapRect(rect);
        const QSize size(std::max(1, int(std::ceil(pixels.width() + phase.x()))),
                         std::max(1, int(std::ceil(pixels.height() + phase.y()))));
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter layer(&image);
            layer.setRenderHints(painter->renderHints());
            layer.translate(phase);
            layer.setTransform(scale, true);
            layer.translate(-rect.topLeft());
            draw(layer);
        }
        // Kept premultiplied even when opaque: the format is fixed, never
        // converted at paint.
        m_pixmap = QPixmap::fromImage(std::move(image), Qt::NoOpaqueDetection);
        m_pixmap.setDevicePixelRatio(ratio);
        m_rect = rect;
        m_scale = scale;
        m_phase = phase;
    }
    return true;
}

void StaticLayerCache::paint(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw)
{
    if (!prepare(painter, rect, draw))
        return;
    const QTransform world = painter->worldTransform();
    if (copiesPixels(world)) {
        // Copied at whole device pixels, the corner's offset inside its
        // pixel being drawn into the layer.
        const qreal ratio = m_pixmap.devicePixelRatioF();
        const QPointF corner = world.map(rect.topLeft()) * ratio - m_phase;
        painter->save();
        painter->resetTransform();
        painter->drawPixmap(QPointF(std::round(corner.x()), std::round(corner.y())) / ratio, m_pixmap);
        painter->restore();
    } else {
        painter->drawPixmap(rect, m_pixmap, QRectF(m_pixmap.rect()));
    }
}

void StaticLayerCache::paintPart(QPainter* painter, const QRectF& rect, const QRectF& part,
                                 const std::function<void(QPainter&)>& draw)
{
    const QRectF shown = part & rect;
    if (shown.isEmpty() || !prepare(painter, rect, draw))
        return;
    // The layer's own pixels under the part: the layer was drawn at m_scale,
    // moved by the corner's offset inside its pixel.
    painter->drawPixmap(shown, m_pixmap, m_scale.mapRect(shown.translated(-rect.topLeft())).translated(m_phase));
}
