#pragma once

#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"
#include "View/Widgets/WidgetTextDelegate.h"

#include <QGraphicsItem>

#include <memory>

class PainterBackground;
class PainterBorder;
class PainterText;

// The image widget: a shaped surface (rounded rectangle, ellipse or polygon)
// with a border, a base colour, an optional gradient and picture, an optional
// inner text and an optional drop shadow. It binds no parameter and has no
// control, so it neither reacts to touches nor shows a status icon. GUI thread.
class Image : public WidgetBase
{
public:
    // `operate`: the widget is on a running page, where WIDGET_GENERAL_VISIBLE
    // shows or hides it.
    Image(const DictionaryType& properties, bool operate);
    ~Image() override;

    // IWidget
    void propertyChanged(Key key, int index, const boost::any& value) override;
    QString parameterDescription() const override { return {}; }
    QSize minimumSize() const override { return {8, 8}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return false; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The item's shape in its rectangle, shrunk by 1 pixel on every side
    // when `inset`.
    QPainterPath shapePath(bool inset) const;

private:
    void geometryChanged(bool sizeChanged) override;
    void refresh();

    // The fill, the border and the inner text, on the widget's shape.
    WidgetSurfaceDelegate m_surface;
    WidgetTextDelegate m_textAnswers;
    std::unique_ptr<PainterBackground> m_background;
    std::unique_ptr<PainterBorder> m_border;
    std::unique_ptr<PainterText> m_text;
};
