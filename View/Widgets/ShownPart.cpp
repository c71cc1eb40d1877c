/*
 * Threads a stack of marks through the objects themselves: constructing one makes it the innermost
 * and destroying it puts back the one before, so marks must end in the reverse order of their
 * making.
 */
#include "View/Widgets/ShownPart.h"

#include <QPaintDevice>
#include <QPainter>

namespace {

const ShownPart*& innermost()
{
    static const ShownPart* part = nullptr;
    return part;
}

} // namespace

ShownPart::ShownPart(const QPaintDevice* device, const QRegion& region, const QRect& drawn)
    : m_device(device)
    , m_region(region)
    , m_drawn(drawn)
    , m_outer(innermost())
{
    innermost() = this;
}

ShownPart::~ShownPart()
{
    innermost() = m_outer;
}

const ShownPart* ShownPart::markedFor(const QPainter& painter)
{
    // Just the innermost mark is looked at: when it names another device the answer is null, even
    // if an outer mark fits the painter.
    const ShownPart* part = innermost();
    // Device pixels are the painter's only at a pixel ratio of 1 (the view
    // paints its viewport straight).
    if (!part || painter.device() != part->m_device || part->m_device->devicePixelRatioF() != 1.0)
        return nullptr;
    return part;
}

const QRegion* ShownPart::of(const QPainter& painter)
{
    const ShownPart* part = markedFor(painter);
    return part ? &part->m_region : nullptr;
}

const QRect* ShownPart::drawnOf(const QPainter& painter)
{
    const ShownPart* part = markedFor(painter);
    return part ? &part->m_drawn : nullptr;
}
