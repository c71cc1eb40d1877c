#include "View/Page/PageView.h"

#include "View/Utility/Images/PixmapBudget.h"
#include "View/Widgets/DisplayFrame.h"
#include "View/Widgets/ShownPart.h"
#include "View/Widgets/WidgetBase.h"

#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QGraphicsItem>
#include <QMetaObject>
#include <QPaintEvent>
#include <QRegion>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <vector>

namespace {

// Whether a child of the item draws anything.
bool childrenDraw(const QGraphicsItem& item)
{
    const QList<QGraphicsItem*> children = item.childItems();
    return std::any_of(children.begin(), children.end(), [](const QGraphicsItem* child) {
        return child->isVisible() && (!(child->flags() & QGraphicsItem::ItemHasNoContents) || childrenDraw(*child));
    });
}

bool hasEffect(const QGraphicsItem& item)
{
    const QGraphicsEffect* effect = item.graphicsEffect();
    return effect && effect->isEnabled();
}

// The device pixels the item may draw: its bounds (with its shadow's and
// its children's), widened as the view widens a repaint for antialiased
// edges.
QRect reachOf(const QGraphicsItem& item, const QTransform& toDevice, bool children)
{
    QRectF bounds = item.boundingRect();
    if (children)
        bounds |= item.childrenBoundingRect();
    if (hasEffect(item))
        bounds = item.graphicsEffect()->boundingRectFor(bounds);
    return toDevice.mapRect(bounds).toAlignedRect().adjusted(-2, -2, 2, 2);
}

// How far a widget's drawing reaches beyond its opaque area: its smoothed
// edge and the border's outer pixel, and the view's widening of a repaint.
constexpr int edge = 3;

// Whether the transform only scales and moves.
bool scalesOnly(const QTransform& transform)
{
    return transform.type() <= QTransform::TxScale && transform.m11() > 0 && transform.m22() > 0;
}

} // namespace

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
    m_exposed = event->region();
    const bool whole = QRegion(viewport()->rect()).subtracted(m_exposed).isEmpty();
    // The items a repaint exposes come through drawItems(), where what shows
    // of each is worked out; Qt lists them by the exposed region's outline.
    // A region of many rectangles (meters' stretches, scattered and small)
    // is painted as the scene paints it, which looks its items up by the
    // region's bounds.
    setOptimizationFlag(QGraphicsView::IndirectPainting, m_exposed.rectCount() <= kShownRegionRects);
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

void PageView::drawItems(QPainter* painter, int numItems, QGraphicsItem* items[],
                         const QStyleOptionGraphicsItem options[])
{
    if (painter->device() != viewport()) {
        QGraphicsView::drawItems(painter, numItems, items, options);
        return;
    }
    // A child is drawn with its top-level item; one listed without it stands
    // for it.
    QSet<const QGraphicsItem*> listed;
    for (int i = 0; i < numItems; ++i)
        listed.insert(items[i]);
    struct Shown
    {
        QGraphicsItem* item;
        int option;
        QRegion region;
        QRect drawn;
    };
    std::vector<Shown> shown;
    QSet<const QGraphicsItem*> met;
    const QTransform toViewport = viewportTransform();
    QRegion remaining = m_exposed;
    for (int i = numItems - 1; i >= 0 && !remaining.isEmpty(); --i) {
        QGraphicsItem* item = items[i];
        if (QGraphicsItem* top = item->topLevelItem(); top != item) {
            if (listed.contains(top))
                continue;
            item = top;
        }
        if (!item->isVisible() || met.contains(item))
            continue;
        met.insert(item);
        const QTransform toDevice = item->deviceTransform(toViewport);
        const bool children = childrenDraw(*item);
        const QRegion reach = remaining.intersected(reachOf(*item, toDevice, children));
        if (reach.isEmpty())
            continue;
        const auto* widget = dynamic_cast<const WidgetBase*>(item);
        const QRegion covered = widget && scalesOnly(toDevice) && item->effectiveOpacity() >= 1.0
                                    ? widget->opaqueRegion(toDevice)
                                    : QRegion();
        // What of its own drawing shows: where it is opaque, what no item
        // above covers; beside that (a caption, an icon), all it reaches.
        // Its edges' smoothing under the edges of an item above that covers
        // all the rest of it is left out, and a layer drawn anew covers what
        // shows of its own drawing with its edges, not the slivers of its
        // edges beside the edges of an item above.
        QRect drawn = reach.boundingRect();
        if (!covered.isEmpty() && !children && !hasEffect(*item)) {
            QRegion own = covered;
            for (const QRectF& beside : widget->drawnBesideOpaqueArea())
                own += toDevice.mapRect(beside).toAlignedRect().adjusted(-2, -2, 2, 2);
            const QRect ownShown = reach.intersected(own).boundingRect();
            if (ownShown.isEmpty())
                continue;
            // With its own edges around it.
            drawn &= ownShown.adjusted(-edge, -edge, edge, edge);
        }
        shown.push_back({item, i, reach, drawn});
        remaining -= covered;
    }
    for (auto painted = shown.rbegin(); painted != shown.rend(); ++painted) {
        const ShownPart part(viewport(), painted->region, painted->drawn);
        QGraphicsView::drawItems(painter, 1, &painted->item, &options[painted->option]);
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
