#pragma once

#include "View/Page/RepaintGrid.h"
#include "View/Widgets/IDisplayFrameListener.h"
#include "View/Widgets/IFrameRepaint.h"

#include <QGraphicsView>
#include <QRectF>
#include <QRegion>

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
// - Only what shows is painted: top down through the items a repaint
//   exposes (one of few rectangles: a page's change, a press, a landing), each item's part that no opaque item above it covers (its
//   widget's opaque area, WidgetBase::opaqueRegion) is worked out, as
//   rectangles, until the exposed region is wholly covered. An item none of
//   whose own drawing shows is not painted at all; one that shows is
//   painted with that part marked (ShownPart), and its cached layers copy
//   and draw only there. A press on a widget stacked over others then costs
//   what it costs with nothing beneath.
// GUI thread.
class PageView : public QGraphicsView, public IDisplayFrameListener, public IFrameRepaint
{
public:
    // The side of the coarse grid's cells, in viewport pixels.
    static constexpr int repaintCell = 64;
    // The most rectangles a repainted region has for what shows of each
    // item to be worked out.
    static constexpr int kShownRegionRects = 64;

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
    // Paints, bottom up, the items of which something shows, each with what
    // shows of it marked (the viewport only; any other device paints every
    // item as the scene does).
    void drawItems(QPainter* painter, int numItems, QGraphicsItem* items[],
                   const QStyleOptionGraphicsItem options[]) override;

private:
    // Hands the viewport the grid cells of the stretches gathered so far.
    void repaintGathered();

    // The region the paint being made exposes.
    QRegion m_exposed;
    std::vector<QRectF> m_gathered;
    RepaintGrid m_grid {repaintCell};
    // Set while a repaint of what was gathered outside a hand-over waits
    // for the event loop.
    bool m_repaintPosted = false;
};
