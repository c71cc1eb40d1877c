#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"

#include <QPainter>
#include <QPixmap>

#include <map>

// Qt's own blur, the one its drop shadow effect uses (exported by Qt
// Widgets, not declared in a public header).
QT_BEGIN_NAMESPACE
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                          int transposed);
QT_END_NAMESPACE

namespace Common {

GraphicsDropShadowEffectEx::GraphicsDropShadowEffectEx(const std::string& effectId, QObject* parent)
    : QGraphicsDropShadowEffect(parent)
{
    setBlurRadius(5);
    setEffect(effectId);
}

GraphicsDropShadowEffectEx::~GraphicsDropShadowEffectEx() = default;

void GraphicsDropShadowEffectEx::setEffect(const std::string& effectId)
{
    static const std::map<std::string, QPointF> offsets {
        {"ID_RESSTR_LISTS_EFFECT_NONE", {0, 0}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT", {2, 2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT", {-2, 2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPRIGHT", {2, -2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT", {-2, -2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_RIGHT", {2, 0}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT", {-2, 0}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOM", {0, 2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOP", {0, -2}},
    };
    const auto found = offsets.find(effectId);
    if (found != offsets.end())
        setOffset(found->second);
}

void GraphicsDropShadowEffectEx::setMarginSteps(int steps)
{
    if (steps == m_marginSteps)
        return;
    m_marginSteps = steps;
    updateBoundingRect();
}

void GraphicsDropShadowEffectEx::setExtraRect(const QRectF& rect)
{
    m_extraRect = rect;
    updateBoundingRect();
}

QRectF GraphicsDropShadowEffectEx::boundingRectFor(const QRectF& sourceRect) const
{
    QRectF bounds = QGraphicsDropShadowEffect::boundingRectFor(sourceRect);
    if (m_marginSteps != 0) {
        const qreal margin = 6.0 * m_marginSteps;
        bounds.adjust(-margin, -margin, margin, margin);
    }
    bounds.setTopRight(bounds.topRight() + QPointF(50, -50));
    if (!m_extraRect.isNull())
        bounds = bounds.united(m_extraRect.translated(sourceRect.topLeft()));
    return bounds;
}

// As QGraphicsDropShadowEffect draws: the item's picture in device pixels,
// its alpha offset, blurred and filled with the shadow colour, under the
// picture. Only the blurred shadow is kept; the picture comes from the
// effect source's own cache, which Qt renews whenever the item changes.
void GraphicsDropShadowEffectEx::draw(QPainter* painter)
{
    if (blurRadius() <= 0 && offset().isNull()) {
        drawSource(painter);
        return;
    }
    QPoint position;
    const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &position, PadToEffectiveBoundingRect);
    if (source.isNull())
        return;
    const ShadowKey key {source.cacheKey(), color(), offset(), blurRadius()};
    if (m_shadow.isNull() || !(key == m_shadowKey)) {
        ++m_shadowBuilds;
        QImage alpha(source.size(), QImage::Format_ARGB32_Premultiplied);
        alpha.setDevicePixelRatio(source.devicePixelRatioF());
        alpha.fill(0);
        {
            QPainter shift(&alpha);
            shift.setCompositionMode(QPainter::CompositionMode_Source);
            shift.drawPixmap(offset(), source);
        }
        QImage blurred(alpha.size(), QImage::Format_ARGB32_Premultiplied);
        blurred.setDevicePixelRatio(source.devicePixelRatioF());
        blurred.fill(0);
        {
            QPainter blur(&blurred);
            qt_blurImage(&blur, alpha, blurRadius(), false, true, 0);
        }
        {
            QPainter tint(&blurred);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(blurred.rect(), color());
        }
        m_shadow = std::move(blurred);
        m_shadowKey = key;
    }
    const QTransform restore = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(position, m_shadow);
    painter->drawPixmap(position, source);
    painter->setWorldTransform(restore);
}

} // namespace Common
