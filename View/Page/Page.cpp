#include "View/Page/Page.h"

#include "Model/PropertyKeys.h"
#include "View/Page/Background.h"
#include "View/Page/Foreground.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"

#include <QPainter>

Page::Page(const QRectF& rect) : m_pageRect(rect), m_foreground(std::make_unique<Foreground>(this))
{
    // Page widgets never move while the page is operated: the BSP tree is
    // built once per page and answers each partial repaint's "which items
    // cross this rectangle" in logarithmic time, where no index would walk
    // every widget of the page.
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    setSceneRect(rect);
    addItem(new Background(rect));
    connect(this, &QGraphicsScene::selectionChanged, this, &Page::selectionChanged);
}

Page::~Page()
{
    // The scene's own destructor removes the items, and removing a selected
    // one tells of a changed selection: by then this is no longer a Page, so
    // the connection to a Page function goes first.
    disconnect(this, &QGraphicsScene::selectionChanged, this, &Page::selectionChanged);
}

void Page::build(const DictionaryType& page)
{
    m_iconWidgets.clear();
    clear();
    m_pageRect = QRectF();
    if (page.contains(PAGE_SIZE_WIDTH) && page.contains(PAGE_SIZE_HEIGHT)) {
        m_pageRect =
            QRectF(0, 0, anyCastIntOrZero(page.get(PAGE_SIZE_WIDTH)), anyCastIntOrZero(page.get(PAGE_SIZE_HEIGHT)));
    }
    setSceneRect(m_pageRect);
    if (page.contains(PAGE_BACKGROUND_COLOR)) {
        auto* background = new Background(m_pageRect);
        background->applyProperties(page);
        addItem(background);
    }
    if (page.contains(PAGE_WIDGETS)) {
        // Read in place: a page's widget list is large and is not copied.
        const auto* widgets = boost::any_cast<DictionaryTypeList>(&page.get(PAGE_WIDGETS));
        m_foreground->build(widgets ? *widgets : DictionaryTypeList());
    }
}

void Page::drawStatusIconAbove(WidgetBase& widget)
{
    widget.setStatusIndicatorDrawnAbove(true);
    m_iconWidgets.push_back(&widget);
}

void Page::drawForeground(QPainter* painter, const QRectF& rect)
{
    QGraphicsScene::drawForeground(painter, rect);
    for (WidgetBase* widget : m_iconWidgets) {
        StatusIndicator* indicator = widget->statusIndicator();
        // Most widgets of a page in operation show no icon: one look at the
        // status passes them by.
        if (indicator->deviceStatus() == StatusIndicator::Normal || !widget->isVisible())
            continue;
        const QRectF icon(indicator->position(), QSizeF(StatusIndicator::iconSide, StatusIndicator::iconSide));
        if (!widget->mapRectToScene(icon).intersects(rect))
            continue;
        painter->save();
        painter->setTransform(widget->sceneTransform(), true);
        painter->setOpacity(widget->effectiveOpacity());
        indicator->paint(painter);
        painter->restore();
    }
}

void Page::selectionChanged() {}
