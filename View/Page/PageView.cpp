#include "View/Page/PageView.h"

#include "View/Widgets/DisplayFrame.h"

#include <QCoreApplication>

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
