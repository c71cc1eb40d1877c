#pragma once

#include <QGraphicsView>

// The view that shows the operated page, set up for a page whose widgets
// stay in place while device values change a few of them at a time:
//
// - MinimalViewportUpdate: a repaint covers exactly the rectangles of the
//   widgets that changed. Values arrive for scattered widgets; a bounding
//   rectangle (or the full viewport) would repaint every widget between
//   them, and the page background under them, for each frame.
// - The page background is a cached static layer (Background), so what a
//   changed rectangle needs of it is a pixel copy.
// - The viewport is opaque: the page covers it, so Qt does not clear it
//   before each repaint.
// GUI thread.
class PageView : public QGraphicsView
{
public:
    explicit PageView(QGraphicsScene* scene, QWidget* parent = nullptr);
};
