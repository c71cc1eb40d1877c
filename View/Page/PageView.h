#pragma once

#include "View/Widgets/IDisplayFrameListener.h"

#include <QGraphicsView>

class QPaintEvent;

// The view that shows the operated page, set up for a page whose widgets
// stay in place while device values change some of them every frame:
//
// - One repaint region per frame. While the widgets changed in a frame are
//   few, a repaint covers exactly their changed rectangles
//   (MinimalViewportUpdate): a bounding rectangle would repaint every widget
//   between them. When one frame's region has grown complex (more than
//   kComplexRegion rectangles: many widgets changed across the page), the
//   following frames repaint the bounding rectangle of their changes
//   instead (BoundingRectViewportUpdate): a rectangle clips every drawing
//   with one comparison and copies whole rows, where a region of hundreds
//   of rectangles costs more in region arithmetic and clipped blending than
//   the pixels between them. Every kProbeFrames repaints it tries the exact
//   region again, so that a page whose changes have become few goes back to
//   it.
// - A frame's values are painted in the frame: once the display frame has
//   handed them over, the scene's changes reach the view and the view
//   repaints at once, instead of a pass of the event loop later for each
//   step (the scene's queued processing, then the window's repaint
//   request), behind whatever else waits in the queue.
// - The page background is a cached static layer (Background), so what a
//   changed rectangle needs of it is a pixel copy.
// - The viewport is opaque: the page covers it, so Qt does not clear it
//   before each repaint.
// GUI thread.
class PageView : public QGraphicsView, public IDisplayFrameListener
{
public:
    // More rectangles than this in one repaint make the next ones cover
    // their bounding rectangle.
    static constexpr int kComplexRegion = 64;
    // Repaints of the bounding rectangle before the exact region is tried
    // again (half a second at 60 frames per second).
    static constexpr int kProbeFrames = 30;

    explicit PageView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~PageView() override;

    // IDisplayFrameListener
    void frameHandedOver() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Chooses how the next repaints are asked for from the one just made.
    void followRepaint(const QRegion& painted);

    int m_boundingRepaints = 0;
};
