#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"

#include <map>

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

} // namespace Common
