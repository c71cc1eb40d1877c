/*
 * Joins three roles in one object: property holder, delegate of its own painter, and scene item.
 * The property methods write the stored values and the delegate methods hand them out, while
 * m_ready decides whether a write also repaints.
 */
#pragma once

#include "View/Widgets/IPainterBackgroundDelegate.h"
#include "View/Widgets/ItemWithProperties.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/StaticLayerCache.h"

#include <QColor>
#include <QGraphicsItem>

// The page's background item: the page colour and, when visible, the page
// image by its expansion mode, under every widget. GUI thread.
class Background : public ItemWithProperties, public IPainterBackgroundDelegate, public QGraphicsItem
{
public:
    // Qt leaves the numbers from UserType upwards to custom items, so type() cannot clash with a
    // built-in item.
    static constexpr int kItemType = QGraphicsItem::UserType + 1;

    explicit Background(const QRectF& rect);
    ~Background() override;

    // Applies every first value of the page dictionary, then repaints once.
    void applyProperties(const DictionaryType& properties);

    DictionaryType getProperties() const override;
    boost::any value(Key key) const override;
    void propertyChanged(Key key, int index, const boost::any& value) override;

    QPainterPath backgroundPath(PainterBackground* painter) override;
    QRectF backgroundRect(PainterBackground* painter) override;
    QColor backgroundColor(PainterBackground* painter) override;
    std::string gradientStyle(PainterBackground* painter) override;
    std::string imageExpansionMode(PainterBackground* painter) override;
    ImageTypeIDPair backgroundImage(PainterBackground* painter) override;
    bool isBackgroundImageVisible(PainterBackground* painter) override;
    bool isPressed(PainterBackground* painter) override;
    void pictureLanded(PainterBackground* painter) override;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    int type() const override { return kItemType; }

private:
    void refresh();

    QRectF m_rect;
    QColor m_color;
    ImageTypeIDPair m_image;
    std::string m_expansionMode;
    bool m_imageVisible = false;
    // False until the first applyProperties has run and again during each later one;
    // propertyChanged then stores without repainting.
    bool m_ready = false;
    // Declared after the values because members are initialised in this order, so the values exist
    // before the painter receives the pointer to this object.
    PainterBackground m_painter;
    StaticLayerCache m_layer;
};
