#include "View/Page/PageView.h"

#include "View/Utility/Images/PixmapBudget.h"
#include "View/Widgets/DisplayFrame.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPaintEvent>
#include <QRegion>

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
    const bool whole = QRegion(viewport()->rect()).subtracted(event->region()).isEmpty();
    for (int pass = 0; pass < PixmapBudget::kPasses; ++pass) {
        {
            const PixmapBudget::Frame frame(budget, whole);
            QGraphicsView::paintEvent(event);
        }
        // The frame did not fit: what it lowered is drawn again, smaller,
        // before the frame shows. A pass that lowered nothing (it fits, or
        // nothing can be made smaller) is the last.
        if (!budget.lowered())
            break;
    }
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
