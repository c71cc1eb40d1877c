#include "View/Widgets/PainterBackground.h"

#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Images/PixmapBudget.h"
#include "View/Utility/Images/QPixmapObject.h"
#include "View/Utility/Images/QZCFileImagesCache.h"
#include "View/Utility/Images/QZCFileImagesCacheWithScale.h"
#include "View/Utility/Images/ResourceImagesCache.h"
#include "View/Widgets/IPainterBackgroundDelegate.h"
#include "View/Widgets/ShownPart.h"

#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const char* const gradientNone = "ID_RESSTR_LISTS_GRADIENT_NONE";
const char* const expansionNone = "ID_RESSTR_LISTS_EXPANSIONMODE_NONE";
const char* const settingsImage = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";
const char* const presetImage = "ID_RESSTR_LISTS_IMAGETYPE_PRESET";

const QColor sheenStart(255, 255, 255, 153);
const QColor sheenEnd(255, 255, 255, 0);

// Where a simple gradient lies, in fractions of the rectangle's width and
// height from the item origin: a radial one's centre (or the whole-pixel
// centre), a linear one's start and end.
struct GradientGeometry
{
    bool wholePixelCentre = false;
    QPointF start;
    QPointF end;
};

// Which gradient layers a style paints: none, the radial brush, the linear
// brush, or the radial and then the linear brush.
enum class Layer { None, Radial, Linear, Combined };

struct GradientStyle
{
    Layer layer;
    GradientGeometry geometry;
};

constexpr Layer radial = Layer::Radial;
constexpr Layer linear = Layer::Linear;
constexpr Layer combined = Layer::Combined;

const std::map<std::string, GradientStyle>& gradientStyles()
{
    static const std::map<std::string, GradientStyle> styles = {
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALCENTER", {radial, {true, {}, {}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPLEFT", {radial, {false, {0.25, 0.25}, {}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPRIGHT", {radial, {false, {0.75, 0.25}, {}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMLEFT", {radial, {false, {0.25, 0.75}, {}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMRIGHT", {radial, {false, {0.75, 0.75}, {}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARLEFTTORIGHT", {linear, {false, {0, 0.5}, {1, 0.5}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFT", {linear, {false, {1, 0.5}, {0, 0.5}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOM", {linear, {false, {0.5, 0}, {0.5, 1}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARBOTTOMTOTOP", {linear, {false, {0.5, 1}, {0.5, 0}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT", {linear, {false, {0, 0}, {1, 1}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT", {linear, {false, {1, 0}, {0, 1}}}},
        // Combined styles: the sheen runs down from the top edge, or left from
        // the right edge, over half the rectangle.
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL", {combined, {false, {0, 0}, {0, 0.5}}}},
        {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL", {combined, {false, {1, 0}, {0.5, 0}}}},
    };
    return styles;
}

QPointF scaled(const QPointF& fraction, const QRectF& rect)
{
    return {fraction.x() * rect.width(), fraction.y() * rect.height()};
}

// The centre of the rectangle rounded to whole pixels, as integer division.
QPointF wholePixelCentre(const QRectF& rect)
{
    return rect.toRect().center();
}

QColor halved(const QColor& color)
{
    return QColor(color.red() / 2, color.green() / 2, color.blue() / 2, color.alpha());
}

Layer layerOf(const std::string& style)
{
    const auto found = gradientStyles().find(style);
    return found == gradientStyles().end() ? Layer::None : found->second.layer;
}

QBrush radialBrush(const QPointF& centre, double radius, const QColor& inner, const QColor& outer)
{
    QRadialGradient gradient(centre, radius);
    gradient.setColorAt(0, inner);
    gradient.setColorAt(1, outer);
    return QBrush(gradient);
}

QBrush linearBrush(const QPointF& start, const QPointF& end, const QColor& first, const QColor& last)
{
    QLinearGradient gradient(start, end);
    gradient.setColorAt(0, first);
    gradient.setColorAt(1, last);
    return QBrush(gradient);
}

} // namespace

PainterBackground::PainterBackground(IPainterBackgroundDelegate* delegate)
    : m_delegate(delegate)
    , m_gradientStyle(gradientNone)
    , m_expansionMode(expansionNone)
    , m_waiter([this] { m_delegate->pictureLanded(this); })
{
}

PainterBackground::~PainterBackground() = default;

void PainterBackground::update()
{
    m_clipPath = m_delegate->backgroundPath(this);
    m_rect = m_delegate->backgroundRect(this);
    m_gradientStyle = m_delegate->gradientStyle(this);
    m_baseColor = m_delegate->backgroundColor(this);
    m_pressed = m_delegate->isPressed(this);
    m_imageVisible = m_delegate->isBackgroundImageVisible(this);
    m_image = m_delegate->backgroundImage(this);
    m_expansionMode = m_delegate->imageExpansionMode(this);
    buildGradientBrushes();
    if (m_pressed)
        buildOverlayBrush();
    // The picture is asked for when it is first drawn, at the size it is
    // drawn.
    m_scaledImage = ScaledPixmapRef();
}

// Only the brushes of the current style are replaced; painting picks the
// layers by the current style, so an older brush is never drawn.
void PainterBackground::buildGradientBrushes()
{
    const auto found = gradientStyles().find(m_gradientStyle);
    if (found == gradientStyles().end())
        return;
    const GradientStyle& style = found->second;
    const double w = m_rect.width();
    const double h = m_rect.height();
    switch (style.layer) {
    case Layer::Combined: {
        const QPointF origin = m_rect.topLeft();
        m_radialBrush = radialBrush(wholePixelCentre(m_rect), std::max(w, h), m_baseColor, halved(m_baseColor));
        m_linearBrush = linearBrush(origin + scaled(style.geometry.start, m_rect),
                                    origin + scaled(style.geometry.end, m_rect), QColor(230, 230, 230, 178), sheenEnd);
        break;
    }
    case Layer::Radial: {
        const QPointF centre =
            style.geometry.wholePixelCentre ? wholePixelCentre(m_rect) : scaled(style.geometry.start, m_rect);
        m_radialBrush = radialBrush(centre, std::min(w, h) / 2, sheenStart, sheenEnd);
        break;
    }
    case Layer::Linear:
        m_linearBrush = linearBrush(scaled(style.geometry.start, m_rect), scaled(style.geometry.end, m_rect),
                                    sheenStart, sheenEnd);
        break;
    case Layer::None:
        break;
    }
}

void PainterBackground::buildOverlayBrush()
{
    const Layer layer = layerOf(m_gradientStyle);
    if (m_gradientStyle == gradientNone || layer == Layer::Combined) {
        const double radius = 2 * std::max(m_rect.width(), m_rect.height());
        m_overlayBrush = radialBrush(wholePixelCentre(m_rect), radius, m_baseColor, Qt::black);
    } else {
        m_overlayBrush = QBrush(QColor(51, 51, 51, 102));
    }
}

QPainterPath PainterBackground::opaqueArea() const
{
    if (m_baseColor.alpha() != 255 || m_clipPath.isEmpty())
        return QPainterPath();
    if (m_rect.contains(m_clipPath.boundingRect()))
        return m_clipPath;
    QPainterPath rect;
    rect.addRect(m_rect);
    return m_clipPath.intersected(rect);
}

bool PainterBackground::hasPicture() const
{
    const ImageTypeIDPair none;
    return m_imageVisible && !(m_image.type == none.type && m_image.id == none.id);
}

// The device pixels per item unit the painter draws at, in each direction,
// times `resolution`.
QSizeF PainterBackground::pictureScale(const QPainter& painter, double resolution)
{
    const QTransform& world = painter.worldTransform();
    const QSizeF scale(std::hypot(world.m11(), world.m12()), std::hypot(world.m21(), world.m22()));
    return scale.isEmpty() ? QSizeF(1, 1) : scale * resolution;
}

std::int64_t PainterBackground::shownPixels(const QPainter& painter, const QRectF& target)
{
    QRectF onDevice = painter.worldTransform().mapRect(target);
    if (const QPaintDevice* device = painter.device())
        onDevice &= QRectF(0, 0, device->width(), device->height());
    if (const QRect* drawn = ShownPart::drawnOf(painter))
        onDevice &= QRectF(*drawn);
    return std::int64_t(onDevice.width()) * std::int64_t(onDevice.height());
}

const QPixmap* PainterBackground::picture(const QPainter& painter, QRectF& target)
{
    QSizeF itemSize = m_rect.size();
    int mode = static_cast<int>(Common::aspectRatioModeFromExpansionMode(m_expansionMode));
    // A project picture's own size comes from the decoder: until it is
    // known, the face is drawn without the picture and told when it is.
    QSize ownSize;
    if (m_image.type == settingsImage) {
        QZCFileImagesCacheWithScale::Declared known = QZCFileImagesCacheWithScale::instance().declaredSize(m_image.id);
        if (!known.pending.isNull()) {
            m_scaledImage = std::move(known.pending);
            // Where it goes is known once its size is: all of the face.
            m_pendingTarget = m_rect;
            m_scaledImage.whenLanded(m_waiter);
            return nullptr;
        }
        if (!known.size.isValid())
            return nullptr;
        ownSize = known.size;
    }
    if (m_expansionMode == expansionNone) {
        // At its own size, centred and cut to the shape.
        if (m_image.type == presetImage) {
            const QPixmap* preset = ResourceImagesCache::instance().presetPixmap(m_image.id);
            if (!preset)
                return nullptr;
            const QSizeF size(preset->size());
            target = QRectF(QPointF(static_cast<int>((m_rect.width() - size.width()) / 2.0),
                                    static_cast<int>((m_rect.height() - size.height()) / 2.0)),
                            size);
            return preset;
        }
        if (m_image.type != settingsImage)
            return nullptr;
        itemSize = ownSize;
        mode = Qt::IgnoreAspectRatio;
    }
    // The picture's own size, which the aspect mode scales.
    QSize declared;
    if (m_image.type == settingsImage) {
        declared = ownSize;
    } else if (m_image.type == presetImage) {
        const QPixmap* preset = ResourceImagesCache::instance().presetPixmap(m_image.id);
        declared = preset ? preset->size() : QSize();
    }
    PixmapBudget& budget = PixmapBudget::current();
    // A picture drawn straight on the page that the budget let go of to let
    // a frame fit is made at half the resolution from then on (drawn into
    // a layer, the layer holds it and the frame never pins it).
    if (m_scaledImage.wasLowered()) {
        m_resolution = std::max(m_resolution / 2, PixmapBudget::lowestResolution);
    } else if (m_resolution < 1.0) {
        // Made full again where it fits: the picture at full resolution, in
        // place of the one held, within the budget's room.
        const QSizeF full = pictureScale(painter, 1.0);
        const double fullBytes = itemSize.width() * full.width() * itemSize.height() * full.height() * 4;
        const QPixmap* held = m_scaledImage && !m_scaledImage.isPending() ? &m_scaledImage->pixmap() : nullptr;
        const double heldBytes = held ? double(held->width()) * double(held->height()) * 4 : 0;
        if (double(budget.keptBytes()) - heldBytes + fullBytes <= double(budget.budget()))
            m_resolution = 1.0;
    }
    const double resolution = budget.isBaking() ? 1.0 : m_resolution;
    QSizeF scale = pictureScale(painter, resolution);
    QSize shown;
    QRect part;
    // Twice at most: a part that would not fit in the budget on its own is
    // kept at a lower scale, and drawn larger than it is kept.
    for (int attempt = 0; attempt < 2; ++attempt) {
        shown = QSize(static_cast<int>(itemSize.width() * scale.width()),
                      static_cast<int>(itemSize.height() * scale.height()));
        if (shown.isEmpty())
            return nullptr;
        // The size it comes out at, and the part of it the rectangle shows
        // (a picture larger than its widget is decoded only where it shows).
        const QSize made = declared.isValid() ? declared.scaled(shown, Qt::AspectRatioMode(mode)) : shown;
        const QSizeF size(made.width() / scale.width(), made.height() / scale.height());
        const QPointF corner(static_cast<int>((m_rect.width() - size.width()) / 2.0),
                             static_cast<int>((m_rect.height() - size.height()) / 2.0));
        QRectF visible = m_rect & QRectF(corner, size);
        // Only what the device holds of it: a layer drawn for the part of
        // its widget that shows, a widget partly off the screen.
        if (const QPaintDevice* device = painter.device(); device && painter.worldTransform().isInvertible())
            visible &= painter.worldTransform().inverted().mapRect(QRectF(0, 0, device->width(), device->height()));
        visible.translate(-corner);
        part = QRectF(visible.x() * scale.width(), visible.y() * scale.height(), visible.width() * scale.width(),
                      visible.height() * scale.height())
                   .toAlignedRect() &
               QRect(QPoint(0, 0), made);
        if (part.isEmpty())
            return nullptr;
        target = QRectF(corner.x() + part.x() / scale.width(), corner.y() + part.y() / scale.height(),
                        part.width() / scale.width(), part.height() / scale.height());
        if (part.size() == made)
            part = QRect();
        const double bytes = double(target.width() * scale.width()) * double(target.height() * scale.height()) * 4;
        const auto allowed = static_cast<double>(budget.budget());
        if (bytes <= allowed)
            break;
        scale *= std::sqrt(allowed / bytes);
    }
    // Asked for at every paint: the painter's scale may have changed, and the
    // ask tells the budget the picture is in use.
    m_scaledImage = QZCFileImagesCacheWithScale::instance().scaledPixmap(
        m_image.type, m_image.id, mode, shown.width(), shown.height(), part, resolution, shownPixels(painter, target));
    if (m_scaledImage.isPending()) {
        // Drawn without it until it lands.
        m_pendingTarget = target;
        m_scaledImage.whenLanded(m_waiter);
        return nullptr;
    }
    return m_scaledImage.isNull() ? nullptr : &m_scaledImage->pixmap();
}

void PainterBackground::paint(QPainter* painter)
{
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setClipPath(m_clipPath, Qt::ReplaceClip);
    painter->fillRect(m_rect, m_baseColor);
    switch (layerOf(m_gradientStyle)) {
    case Layer::Combined:
        painter->fillRect(m_rect, m_radialBrush);
        painter->fillRect(m_rect, m_linearBrush);
        break;
    case Layer::Radial:
        painter->fillRect(m_rect, m_radialBrush);
        break;
    case Layer::Linear:
        painter->fillRect(m_rect, m_linearBrush);
        break;
    case Layer::None:
        break;
    }
    if (m_pressed)
        painter->fillRect(m_rect, m_overlayBrush);
    if (hasPicture()) {
        QRectF target;
        const QPixmap* shown = picture(*painter, target);
        if (shown && !shown->isNull()) {
            // Kept in device pixels: drawn back at the item's size.
            if (target.size() == QSizeF(shown->size()) && target.topLeft() == target.topLeft().toPoint()) {
                painter->drawPixmap(target.topLeft().toPoint(), *shown);
            } else {
                painter->setRenderHint(QPainter::SmoothPixmapTransform);
                painter->drawPixmap(target, *shown, QRectF(shown->rect()));
            }
        }
    }
    painter->restore();
}
