#pragma once

#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <functional>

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
// Repainting only the widget's own rectangle: when a device value arrives
// (ControlParameter hands it over at most once per display frame), call the
// item's update() — or update(rect) with just the part that moved. The page
// view repaints exactly the changed rectangles, never the whole page, and a
// widget updated several times before the repaint is painted once. GUI
// thread.
class StaticLayerCache
{
public:
    // The next paint draws the layer anew.
    void invalidate();
    // Draws the layer covering `rect` (item coordinates) through the painter;
    // calls `draw` (with a painter in item coordinates) first when nothing is
    // cached, or the rectangle or the painter's scale changed.
    void paint(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw);
    // The same layer, but only its part under `part` (item coordinates) is
    // copied: a bar lit up to a value shows a part of its fully lit layer,
    // cut by a rectangle instead of drawn anew under a clip path.
    void paintPart(QPainter* painter, const QRectF& rect, const QRectF& part,
                   const std::function<void(QPainter&)>& draw);
    bool isCached() const { return !m_pixmap.isNull(); }
    // The cached pixmap (null when nothing is cached).
    const QPixmap& pixmap() const { return m_pixmap; }

private:
    // Draws the layer when nothing fitting is cached; false when there is
    // nothing to show.
    bool prepare(QPainter* painter, const QRectF& rect, const std::function<void(QPainter&)>& draw);

    QPixmap m_pixmap;
    QRectF m_rect;
    QTransform m_scale;
    QPointF m_phase;
};
