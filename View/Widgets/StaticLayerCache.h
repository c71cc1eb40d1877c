#pragma once

#include "View/Utility/Images/ScaledPixmapRef.h"
#include "View/Widgets/SharedLayerPixmaps.h"

#include <QPixmap>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QTransform>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class QPaintDevice;
class QPainter;

// A page item's static layer, drawn once into a pixmap and copied on every
// later paint.
//
// Static layers are what changes only with the item's properties, size or
// the view's scale, never with a device value: page background, scale marks
// and texts, captions, frames and drop shadows. They are drawn at the
// painter's scale into a premultiplied ARGB32 image (the format the screen's
// backing store blends without conversion), and copied pixel for pixel while
// the view is not rotated; a layer whose corner falls between screen pixels
// is drawn with that offset, so its edges look as if drawn straight.
//
// The pixmaps are kept by SharedLayerPixmaps, which shares equal drawings
// and keeps all of them within a budget tied to the screen: a layer whose
// pixmap the budget took back is drawn anew when it is next painted. A layer
// the budget let go of because a frame of its page did not fit is drawn at
// half the resolution from then on (until it is drawn at another scale or
// size), and smoothed up to its size.
//
// A lowered layer is made full again when it fits: at a paint that finds
// room in the budget for it at full resolution (in place of its lowered
// drawing), it is drawn anew at full resolution.
//
// A picture the drawing asks for that is still being decoded is drawn as
// nothing (the face without its picture); the layer keeps that picture
// asked for, and is drawn anew at the first paint after it has landed (its
// owner repaints when told, PictureWaiter). Such a drawing shares its pixmap
// only with equal drawings waiting for the same pictures.
//
// How a widget uses it:
//
//     StaticLayerCache m_staticLayer;                  // a member
//
//     void MyWidget::paint(QPainter* painter, ...)
//     {
//         m_staticLayer.paint(painter, boundingRect(), [this](QPainter& layer) {
//             paintScale(&layer);                      // everything static
//         });
//         paintKnob(painter);                          // what values move
//     }
//
//     // whenever a property the layer shows changes (or the geometry):
//     m_staticLayer.invalidate();
//     update();
//
// A copy covers only the layer's drawn pixels inside what the paint exposes
// (the region the view repaints): a value that moves a knob recopies the
// rows around the knob, not the whole layer under it.
//
// A layer never holds more than the paint device shows of it: the part of
// the rectangle outside the device (a caption or scale text reaching far
// off the page, a widget larger than the screen) is clipped, so the pixmap
// is at most the device's size whatever the rectangle, font or text. The
// shown part is drawn anew when it changes (the item moved on the device).
//
// Repainting only the widget's own rectangle: when a device value arrives
// (ControlParameter hands it over at most once per display frame), call the
// item's update() — or update(rect) with just the part that moved. The page
// view repaints exactly the changed rectangles, never the whole page, and a
// widget updated several times before the repaint is painted once. GUI
// thread.
class StaticLayerCache
{
public:
    // How many drawings of the layer are kept, one for each offset of its
    // corner inside a screen pixel. One is enough for a layer that stays in
    // place; a layer that values move (a knob) on a scaled view lands at
    // another offset at almost every position and would be drawn anew for
    // each: it keeps a drawing for each of the offsets it was last shown at.
    explicit StaticLayerCache(int offsets = 1);

    // The next paint draws the layer anew.
    void invalidate();
    // Draws the layer covering `rect` (item coordinates) through the painter;
    // calls `draw` (with a painter in item coordinates) first when nothing is
    // cached, or the rectangle or the painter's scale changed.
    void paint(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw);
    // The same layer, but only its part under `part` (item coordinates) is
    // copied: a bar lit up to a value shows a part of its fully lit layer,
    // cut by a rectangle instead of drawn anew under a clip path. As with
    // paint(), only what the paint exposes of the part is copied.
    void paintPart(QPainter* painter, const QRectF& rect, const QRectF& part,
                   const std::function<void(QPainter&)>& draw);
    bool isCached() const;
    // The pixmap last painted (null when nothing is cached, or the budget
    // took it back).
    const QPixmap& pixmap() const;
    // The part of the layer's rectangle its drawing painted last holds (item
    // coordinates): all of what showed of it; null when nothing is drawn.
    QRectF shownRect() const;
    // How often the layer was drawn (for tests of the caching).
    int draws() const { return m_draws; }
    // The device pixels every layer has copied to paints so far (for tests
    // and diagnostics of what a repaint composites).
    static std::uint64_t pixelsCopied();

private:
    // One drawing of the layer, with its corner's offset inside a pixel and
    // the bounds of the pixels it drew (a layer padded for texts that may
    // stand around it is mostly transparent).
    struct Layer
    {
        QPointF phase;
        // The part of the whole layer's pixels this drawing holds: the
        // pixmap's pixel (0, 0) is the layer's pixel `shown.topLeft()`.
        QRect shown;
        SharedLayerPixmaps::Hold pixmap;
        QRect drawn;
        // The pixmap's device pixel ratio (asked once, not per paint).
        qreal ratio = 1.0;
        // The pictures it was drawn without, still being decoded then.
        std::vector<ScaledPixmapRef> waits;

        // Whether a picture it waited for has landed (or is not coming).
        bool outdated() const;
    };

    // The drawing fitting the painter, drawn when none is kept; nullptr when
    // there is nothing to show.
    const Layer* prepare(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw);
    // The same, worked out from the painter's state.
    const Layer* find(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw);
    // Draws the part `shown` of the layer at `scale` with the corner's offset
    // `phase`, as the painter would.
    Layer draw(const QPainter& painter, const QRectF& rect, const QTransform& scale, const QPointF& phase,
               const QRect& shown, const std::function<void(QPainter&)>& draw);

    // What the last prepare that found a drawing was given: a paint with the
    // same painter state takes that drawing without working it out again.
    struct LastPaint
    {
        const QPaintDevice* device = nullptr;
        QSize deviceSize;
        qreal ratio = 0;
        QTransform world;
    };
    bool isLastPaint(const QPainter& painter, const QRectF& rect) const;
    // Whether the layer, drawn lower than full resolution, fits the budget
    // at full resolution now (in place of its drawing).
    bool fitsAtFullResolution() const;

    const std::size_t m_capacity;
    std::vector<Layer> m_layers;
    // The drawing painted last, and the one a new drawing replaces when all
    // places are taken.
    std::size_t m_last = 0;
    std::size_t m_oldest = 0;
    QRectF m_rect;
    // The painter's scale at the device's pixel ratio, and that times the
    // layer's resolution.
    QTransform m_fullScale;
    QTransform m_scale;
    // The share of the device's resolution the layer is drawn at (m_scale
    // includes it): lower only after a frame did not fit the pixmap budget.
    double m_resolution = 1.0;
    // The whole layer's size in pixels at m_scale.
    QSize m_wholeSize;
    int m_draws = 0;
    // Set while m_layers[m_last] is what the last paint showed.
    bool m_lastValid = false;
    LastPaint m_lastPaint;
};
