#pragma once

#include "View/Widgets/IPainterBackgroundDelegate.h"
#include "View/Widgets/IPainterBorderDelegate.h"
#include "View/Widgets/IPainterTextDelegate.h"
#include "View/Widgets/WidgetBase.h"

#include <QGraphicsItem>

#include <memory>

class PainterBackground;
class PainterBorder;
class PainterText;

// The image widget: a shaped surface (rounded rectangle, ellipse or polygon)
// with a border, a base colour, an optional gradient and picture, an optional
// inner text and an optional drop shadow. It binds no parameter and has no
// control, so it neither reacts to touches nor shows a status icon. GUI thread.
class Image : public WidgetBase,
              public IPainterBackgroundDelegate,
              public IPainterBorderDelegate,
              public IPainterTextDelegate
{
public:
    // `operate`: the widget is on a running page, where WIDGET_GENERAL_VISIBLE
    // shows or hides it.
    Image(const DictionaryType& properties, bool operate);
    ~Image() override;

    // IWidget
    void propertyChanged(Key key, int index, const boost::any& value) override;
    float aspectRatio() const override;
    QString parameterDescription() const override { return {}; }
    QSize minimumSize() const override { return {8, 8}; }
    bool isSelectable() const override { return false; }
    bool typeFlagA() const override { return true; }
    bool typeFlagB() const override { return false; }
    bool hasStatefulIndicator() const override { return false; }
    bool isNonTouchParameterWidget() const override { return false; }

    // QGraphicsItem
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // IPainterBackgroundDelegate
    QPainterPath backgroundPath(PainterBackground*) override { return shapePath(false); }
    QRectF backgroundRect(PainterBackground*) override { return boundingRect(); }
    QColor backgroundColor(PainterBackground*) override;
    std::string gradientStyle(PainterBackground*) override;
    std::string imageExpansionMode(PainterBackground*) override;
    ImageTypeIDPair backgroundImage(PainterBackground*) override;
    bool isBackgroundImageVisible(PainterBackground*) override;
    bool isPressed(PainterBackground*) override { return false; }

    // IPainterBorderDelegate
    QPainterPath borderPath(PainterBorder*, bool inset) override { return shapePath(inset); }
    QColor borderColor(PainterBorder*) override;
    int borderWidth(PainterBorder*) override;
    std::string borderStyle(PainterBorder*) override;

    // IPainterTextDelegate
    QPainterPath textPath(PainterText*) override { return shapePath(false); }
    QRectF textRect(PainterText*) override { return boundingRect(); }
    bool isTextVisible(PainterText*) override;
    QColor textColor(PainterText*) override;
    QString textFont(PainterText*) override;
    QString text(PainterText*) override;
    std::string textHorizontalAlignment(PainterText*) override;
    std::string textVerticalAlignment(PainterText*) override;
    std::string textDirection(PainterText*) override;

    // The item's shape in its bounding rectangle, shrunk by 1 pixel on every
    // side when `inset`.
    QPainterPath shapePath(bool inset) const;

private:
    void geometryChanged(bool sizeChanged) override;
    void refresh();
    void applyEffect(const std::string& effectId);
    // The border width when a border is drawn, else 0.
    int effectiveBorderWidth() const;
    std::string textOf(Key key) const;
    QColor colorOf(Key key) const;

    const bool m_operating;
    bool m_initialised = false;
    std::unique_ptr<PainterBackground> m_background;
    std::unique_ptr<PainterBorder> m_border;
    std::unique_ptr<PainterText> m_text;
};
