#pragma once

#include <QRect>
#include <QRegion>

class QPainter;
class QPaintDevice;

// What shows of the page item being painted: while the page view paints an
// item it works out the part of it that no opaque item above covers (in the
// pixels of the device it paints, inside what the paint exposes) and marks
// it for the item's paint, with the bounds of what shows of its own drawing
// (what shows of its opaque area and beside it, with its edges: not the
// slivers beside an item above where only the edges' smoothing shows). A
// cached layer copies only that part, and draws only those bounds when it
// must draw anew (StaticLayerCache). Outside such a
// paint (a scene rendered to an image, a test's painter, an effect's own
// drawing) nothing is marked and everything paints as exposed. Marks nest;
// the innermost holds. GUI thread.
class ShownPart
{
public:
    // Marks `region` (device pixels of `device`) as what shows of the item
    // painted meanwhile, `drawn` as the bounds of what shows of its drawing.
    ShownPart(const QPaintDevice* device, const QRegion& region, const QRect& drawn);
    ~ShownPart();
    ShownPart(const ShownPart&) = delete;
    ShownPart& operator=(const ShownPart&) = delete;

    // What shows of the item the painter paints, in its device's pixels;
    // null when nothing is marked for that device (all of what the paint
    // exposes may show).
    static const QRegion* of(const QPainter& painter);
    // The bounds of what shows of the drawing of the item the painter
    // paints, in its device's pixels; null as of() is.
    static const QRect* drawnOf(const QPainter& painter);

private:
    // The innermost part marked for what the painter paints, or null.
    static const ShownPart* markedFor(const QPainter& painter);

    const QPaintDevice* const m_device;
    const QRegion m_region;
    const QRect m_drawn;
    const ShownPart* const m_outer;
};
