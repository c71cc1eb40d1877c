#pragma once

class QRectF;

// A view that gathers what widgets change during a display frame and
// repaints it together once the frame is handed over, as one coarse region:
// a page of many widgets changing a small stretch each then costs a repaint
// of few rectangles instead of one per stretch.
//
// A widget whose scene is shown only by such views hands it the changed
// stretch instead of calling the item's update(). The view paints every
// item under the region in stacking order, so what shows is what the
// item's own update() would have shown.
class IFrameRepaint
{
public:
    virtual ~IFrameRepaint() = default;
    // GUI thread: the rectangle (scene coordinates) is repainted at the end
    // of the current frame's hand-over, or once the event loop runs when it
    // changed outside a hand-over.
    virtual void repaintInFrame(const QRectF& sceneRect) = 0;
};
