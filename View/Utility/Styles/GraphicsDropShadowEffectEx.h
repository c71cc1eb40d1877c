#pragma once

#include <QGraphicsDropShadowEffect>
#include <QRectF>

#include <string>

namespace Common {

// The drop shadow of page widgets: blur radius 5 and an offset chosen by an
// effect id. Its bounds reach further than the shadow so that selection
// marks and labels drawn outside a widget are repainted with it.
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
    // A rectangle relative to the source that the bounds always include.
    void setExtraRect(const QRectF& rect);

    QRectF boundingRectFor(const QRectF& sourceRect) const override;

private:
    QRectF m_extraRect;
    int m_marginSteps = 0;
};

} // namespace Common
