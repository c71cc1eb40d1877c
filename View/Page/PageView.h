#pragma once

#include "View/Page/RepaintGrid.h"
#include "View/Widgets/IDisplayFrameListener.h"
#include "View/Widgets/IFrameRepaint.h"

#include <QGraphicsView>
#include <QRectF>

#include <vector>

// The view that shows the operated page, set up for a page whose widgets
// stay in place while device values change some of them every frame:
//
// - MinimalViewportUpdate: a repaint covers exactly the rectangles of the
//   widgets that changed. Values arrive for scattered widgets; a bounding
//   rectangle (or the full viewport) would repaint every widget between
//   them, and the page background under them, for each frame.
// - Widgets that change a small stretch many at a time (meters) hand the
//   view their stretches instead (IFrameRepaint): the view repaints the
//   cells of a coarse grid they touch, so that a frame of hundreds of
//   stretches is one region of few rectangles, not one rectangle or more
//   each, whose arithmetic and clipped drawing cost more than the pixels.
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
class PageView : public QGraphicsView, public IDisplayFrameListener, public IFrameRepaint
{
public:
    // The side of the coarse grid's cells, in viewport pixels.
    static constexpr int repaintCell = 64;

    explicit PageView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~PageView() override;

    // IDisplayFrameListener
    void frameHandedOver() override;
    // IFrameRepaint
    void repaintInFrame(const QRectF& sceneRect) override;

protected:
    // Paints the page as one frame of the pixmap budget: what it draws is
    // not let go while it is painted (nor after, while it shows). A frame
    // that did not fit is painted again at once, with what it lowered made
    // smaller, before it shows.
    void paintEvent(QPaintEvent* event) override;

private:
    // Hands the viewport the grid cells of the stretches gathered so far.
    void repaintGathered();

    std::vector<QRectF> m_gathered;
    RepaintGrid m_grid {repaintCell};
    // Set while a repaint of what was gathered outside a hand-over waits
    // for the event loop.
    bool m_repaintPosted = false;
};
