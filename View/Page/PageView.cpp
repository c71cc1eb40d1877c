#include "View/Page/PageView.h"

#include <QPaintEvent>

PageView::PageView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    followRepaint(event->region());
}

void PageView::followRepaint(const QRegion& painted)
{
    if (viewportUpdateMode() == QGraphicsView::MinimalViewportUpdate) {
        if (painted.rectCount() > kComplexRegion) {
            setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
            m_boundingRepaints = 0;
        }
    } else if (++m_boundingRepaints >= kProbeFrames) {
        setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    }
}
