#include "View/Page/PageView.h"

#include "View/Utility/Images/PixmapBudget.h"
#include "View/Widgets/DisplayFrame.h"

#include <QCoreApplication>
#include <QMetaObject>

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

void PageView::paintEvent(QPaintEvent* event)
{
    PixmapBudget& budget = PixmapBudget::current();
    {
        const PixmapBudget::Frame frame(budget);
        QGraphicsView::paintEvent(event);
    }
    // The frame did not fit: what it lowered is drawn again, smaller, in
    // the next one, right away rather than at the operator's next touch.
    if (budget.lowered())
        viewport()->update();
}

void PageView::frameHandedOver()
{
    if (!scene() || !isVisible())
        return;
    // The scene's queued processing of its changed items, which asks the
    // view for the repaint, and the stretches gathered in the frame; then
    // the window's repaint request.
    QCoreApplication::sendPostedEvents(scene(), QEvent::MetaCall);
    repaintGathered();
    QCoreApplication::sendPostedEvents(window(), QEvent::UpdateRequest);
}

void PageView::repaintInFrame(const QRectF& sceneRect)
{
    m_gathered.push_back(sceneRect);
    if (m_repaintPosted)
        return;
    // A change outside a hand-over (or one whose view was hidden then)
    // still reaches the screen.
    m_repaintPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_repaintPosted = false;
            repaintGathered();
        },
        Qt::QueuedConnection);
}

void PageView::repaintGathered()
{
    if (m_gathered.empty())
        return;
    // Mapped now, not when gathered: the view may have scrolled or scaled
    // meanwhile. Widened as the view widens an item's changed rectangle, for
    // antialiased edges.
    const QTransform toViewport = viewportTransform();
    m_grid.reset(viewport()->size());
    for (const QRectF& rect : m_gathered)
        m_grid.add(toViewport.mapRect(rect).toAlignedRect().adjusted(-2, -2, 2, 2));
    m_gathered.clear();
    viewport()->update(m_grid.region());
}
