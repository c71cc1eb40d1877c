#pragma once

#include <QColor>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QVector>

#include <string>

namespace Common {

// The drop shadow of page widgets: blur radius 5 and an offset chosen by an
// effect id. Its bounds reach further than the shadow so that selection
// marks and labels drawn outside a widget are repainted with it.
//
// The blurred shadow is kept between paints: it is blurred anew only when
// the item's own picture changed (the item was updated, resized or moved to
// another scale) or the shadow's colour, offset or blur radius changed, not
// when the item is merely repainted because something near it changed; and
// it is kept and drawn only where the item's picture does not hide it. The
// pixels are those of QGraphicsDropShadowEffect.
class GraphicsDropShadowEffectEx : public QGraphicsDropShadowEffect
{
public:
    explicit GraphicsDropShadowEffectEx(const std::string& effectId, QObject* parent = nullptr);
    ~GraphicsDropShadowEffectEx() override;

    // Sets the offset of the effect id ("ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT"
    // and its kin); an unknown id leaves the offset as it is.
    void setEffect(const std::string& effectId);
    // Each step grows the bounds by 6 on every side.
    void setMarginSteps(int steps);

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

    // How often the shadow was blurred (for tests of the caching).
    int shadowBuilds() const { return m_shadowBuilds; }
    // How many pixels of blurred shadow are kept (for tests of its size).
    qint64 keptShadowPixels() const;

protected:
    void draw(QPainter* painter) override;

private:
    // What the cached shadow was blurred from.
    struct ShadowKey
    {
        qint64 source = 0;
        QColor color;
        QPointF offset;
        qreal radius = 0;
        bool operator==(const ShadowKey& other) const
        {
            return source == other.source && color == other.color && offset == other.offset &&
                   radius == other.radius;
        }
    };

    // A kept piece of the blurred, tinted shadow and its place in the
    // item's padded picture (device pixels).
    struct ShadowPart
    {
        QRect place;
        QImage image;
    };

    void buildShadow(const QPixmap& source);
    // The parts of the shadow the item's picture does not hide.
    QVector<QRect> visibleShadowParts(const QPixmap& source) const;

    ShadowKey m_shadowKey;
    bool m_hasShadow = false;
    QVector<ShadowPart> m_shadowParts;
    int m_shadowBuilds = 0;
    int m_marginSteps = 0;
};

} // namespace Common
