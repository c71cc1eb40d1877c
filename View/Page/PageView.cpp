#include "View/Page/PageView.h"

#include "View/Widgets/DisplayFrame.h"

#include <QCoreApplication>
#include <QPaintEvent>

PageView::PageView(QGraphicsScene* scene, QWidget* parent)
    : QGraphicsView(scene, parent)
{
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    DisplayFrame::instance().addListener(this);
}

PageView::~PageView()
{
    DisplayFrame::instance().removeListener(this);
}

void PageView::frameHandedOver()
{
    if (!scene() || !isVisible())
        return;
    // The scene's queued processing of its changed items, which asks the
    // view for the repaint, then the window's repaint request.
    QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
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
