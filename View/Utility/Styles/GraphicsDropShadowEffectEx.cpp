#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"

#include <QPainter>
#include <QPixmap>
#include <QRegion>

#include <map>

// Qt's own blur, the one its drop shadow effect uses (exported by Qt
// Widgets, not declared in a public header).
QT_BEGIN_NAMESPACE
extern Q_WIDGETS_EXPORT void qt_blurImage(QPainter* p, QImage& blurImage, qreal radius, bool quality, bool alphaOnly,
                                          int transposed);
QT_END_NAMESPACE

namespace Common {

namespace {

// The band through the centre of a premultiplied picture where every pixel
// is opaque: along the centre row (or column) its opaque run, grown across
// over the rows (columns) that are opaque all along it.
QRect opaqueBand(const QImage& image, Qt::Orientation orientation)
{
    const bool rows = orientation == Qt::Horizontal;
    const int length = rows ? image.width() : image.height();
    const int breadth = rows ? image.height() : image.width();
    const auto opaque = [&](int along, int across) {
        const QPoint at = rows ? QPoint(along, across) : QPoint(across, along);
        return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(at.y()))[at.x()]) == 255;
    };
    const auto opaqueRun = [&](int across, int first, int last) {
        for (int along = first; along <= last; ++along) {
            if (!opaque(along, across))
                return false;
        }
        return true;
    };
    const int middle = breadth / 2;
    int first = length / 2;
    int last = first;
    if (length == 0 || breadth == 0 || !opaque(first, middle))
        return {};
    while (first > 0 && opaque(first - 1, middle))
        --first;
    while (last + 1 < length && opaque(last + 1, middle))
        ++last;
    int low = middle;
    int high = middle;
    while (low > 0 && opaqueRun(low - 1, first, last))
        --low;
    while (high + 1 < breadth && opaqueRun(high + 1, first, last))
        ++high;
    return rows ? QRect(QPoint(first, low), QPoint(last, high)) : QRect(QPoint(low, first), QPoint(high, last));
}

} // namespace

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

qint64 GraphicsDropShadowEffectEx::keptShadowPixels() const
{
    qint64 pixels = 0;
    for (const ShadowPart& part : m_shadowParts)
        pixels += qint64(part.image.width()) * part.image.height();
    return pixels;
}

void GraphicsDropShadowEffectEx::setMarginSteps(int steps)
{
    if (steps == m_marginSteps)
        return;
    m_marginSteps = steps;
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
    if (!m_hasShadow || !(key == m_shadowKey)) {
        ++m_shadowBuilds;
        buildShadow(source);
        m_shadowKey = key;
        m_hasShadow = true;
    }
    const QTransform restore = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    const qreal ratio = source.devicePixelRatioF();
    for (const ShadowPart& part : qAsConst(m_shadowParts))
        painter->drawImage(QPointF(position) + QPointF(part.place.topLeft()) / ratio, part.image);
    painter->drawPixmap(position, source);
    painter->setWorldTransform(restore);
}

// The item's picture's alpha, offset and blurred by Qt's own blur, then
// tinted with the shadow colour: the blur is run over the picture's whole
// padded rectangle, as Qt's effect does (its edges decide where the blur is
// cut off), but the blurred shadow is enlarged, tinted and kept only in the
// parts the picture does not hide. For a large opaque widget that is a thin
// ring around it instead of a second copy of its whole area.
void GraphicsDropShadowEffectEx::buildShadow(const QPixmap& source)
{
    const qreal ratio = source.devicePixelRatioF();
    QImage alpha(source.size(), QImage::Format_ARGB32_Premultiplied);
    alpha.setDevicePixelRatio(ratio);
    alpha.fill(0);
    {
        QPainter shift(&alpha);
        shift.setCompositionMode(QPainter::CompositionMode_Source);
        shift.drawPixmap(offset(), source);
    }
    // Without a painter Qt's blur leaves its result in the image, at half
    // the size when it blurred a reduced copy; it is drawn back enlarged
    // the way the blur itself draws it, one kept part at a time.
    QImage blurred = alpha;
    qt_blurImage(nullptr, blurred, blurRadius(), false, true, 0);
    const qreal enlarge = blurred.size() == alpha.size() ? 1.0 : 2.0;
    const QRect drawn(QPoint(0, 0), blurred.size() / blurred.devicePixelRatioF());
    m_shadowParts.clear();
    for (const QRect& place : visibleShadowParts(source)) {
        QImage image(place.size(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(0);
        {
            QPainter enlarged(&image);
            enlarged.translate(-QPointF(place.topLeft()) / ratio);
            enlarged.scale(enlarge, enlarge);
            enlarged.setRenderHint(QPainter::SmoothPixmapTransform);
            enlarged.drawImage(drawn, blurred);
        }
        {
            QPainter tint(&image);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(image.rect(), color());
        }
        m_shadowParts.push_back({place, std::move(image)});
    }
}

// Where the picture is opaque it hides the shadow under it wholly: only the
// rest of the shadow is drawn (for a filled frame, its edges and corners
// instead of its whole area), which looks the same for half the blending.
QVector<QRect> GraphicsDropShadowEffectEx::visibleShadowParts(const QPixmap& source) const
{
    QImage picture = source.toImage();
    if (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_ARGB32 &&
        picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QRegion visible(QRect(QPoint(0, 0), source.size()));
    visible -= opaqueBand(picture, Qt::Horizontal);
    visible -= opaqueBand(picture, Qt::Vertical);
    return QVector<QRect>(visible.begin(), visible.end());
}

} // namespace Common
