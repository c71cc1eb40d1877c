#pragma once

#include "View/Widgets/IDisplayFrameListener.h"

#include <QGraphicsView>

// The view that shows the operated page, set up for a page whose widgets
// stay in place while device values change some of them every frame:
//
// - MinimalViewportUpdate: a repaint covers exactly the rectangles of the
//   widgets that changed. Values arrive for scattered widgets; a bounding
//   rectangle (or the full viewport) would repaint every widget between
//   them, and the page background under them, for each frame.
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
    explicit PageView(QGraphicsScene* scene, QWidget* parent = nullptr);
    ~PageView() override;

    // IDisplayFrameListener
    void frameHandedOver() override;
};
