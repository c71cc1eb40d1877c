#pragma once

#include "Model/DictionaryType.h"

#include <QGraphicsScene>

#include <memory>
#include <vector>

class Foreground;
class WidgetBase;

// The scene of the page on show. Every build clears it and creates the
// background and the widgets anew from the controller's page dictionary.
// GUI thread.
class Page : public QGraphicsScene
{
    Q_OBJECT

public:
    explicit Page(const QRectF& rect);
    ~Page() override;

    void build(const DictionaryType& page);
    const QRectF& pageRect() const { return m_pageRect; }
    // The page draws the widget's status icon above all its widgets, so no
    // widget covers it, whatever their stacking (a touched widget is raised
    // above the others); the widget no longer paints it itself. For the
    // widgets the page builds.
    void drawStatusIconAbove(WidgetBase& widget);

public Q_SLOTS:
    void selectionChanged();

protected:
    // The status icons shown of the widgets that hand them to the page, in
    // the page's order, over every widget.
    void drawForeground(QPainter* painter, const QRectF& rect) override;

private:
    QRectF m_pageRect;
    std::unique_ptr<Foreground> m_foreground;
    // The widgets of the current build whose icons the page draws.
    std::vector<WidgetBase*> m_iconWidgets;
};
