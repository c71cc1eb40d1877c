#pragma once

#include "View/Widgets/IPainterBackgroundDelegate.h"
#include "View/Widgets/IPainterBorderDelegate.h"
#include "View/Widgets/WidgetLookReader.h"

#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <functional>

class WidgetBase;

// The background and border answers of a framed widget, read from its look
// (its properties unless the widget gives its own reader): the fill colour,
// gradient and picture of the ON face (or the OFF face) and the border's
// colour, width and style, on the widget's outline. The widget owns one and
// hands it to its PainterBackground and PainterBorder; a picture that
// lands after the widget drew without it repaints the widget. GUI thread.
class WidgetSurfaceDelegate : public IPainterBackgroundDelegate, public IPainterBorderDelegate
{
public:
    using Outline = std::function<QPainterPath(bool inset)>;
    using Rect = std::function<QRectF()>;
    using Color = std::function<QColor()>;

    // The widget's look, read from its properties.
    WidgetSurfaceDelegate(WidgetBase& widget, Outline outline, Rect rect);
    // The widget's look, read through `look`.
    WidgetSurfaceDelegate(WidgetBase& widget, WidgetLookReader look, Outline outline, Rect rect);

    // The OFF face: its colour and picture from the OFF keys.
    void setOffFace() { m_offFace = true; }
    // The fill colour from elsewhere than the face's colour key.
    void setColorSource(Color color) { m_color = std::move(color); }
    // The picture shows whatever the face's image-visible key says.
    void setImageAlwaysVisible(bool always) { m_imageAlwaysVisible = always; }
    // Only the colour and gradient, no picture.
    void setWithoutImage() { m_withoutImage = true; }

    // The border width when the widget draws a border, else 0.
    static int effectiveBorderWidth(const WidgetBase& widget);

    QPainterPath backgroundPath(PainterBackground*) override { return m_outline(false); }
    QRectF backgroundRect(PainterBackground*) override { return m_rect(); }
    QColor backgroundColor(PainterBackground*) override;
    std::string gradientStyle(PainterBackground*) override;
    std::string imageExpansionMode(PainterBackground*) override;
    ImageTypeIDPair backgroundImage(PainterBackground*) override;
    bool isBackgroundImageVisible(PainterBackground*) override;
    bool isPressed(PainterBackground*) override { return m_pressed && m_pressed(); }
    void pictureLanded(PainterBackground*) override;

    QPainterPath borderPath(PainterBorder*, bool inset) override { return m_outline(inset); }
    QColor borderColor(PainterBorder*) override;
    int borderWidth(PainterBorder*) override;
    std::string borderStyle(PainterBorder*) override;

    // Whether the background shows its pressed look (never by default).
    void setPressedSource(std::function<bool()> pressed) { m_pressed = std::move(pressed); }

private:
    DictionaryType::Key faceKey(DictionaryType::Key on, DictionaryType::Key off) const { return m_offFace ? off : on; }

    WidgetBase& m_widget;
    WidgetLookReader m_look;
    Outline m_outline;
    Rect m_rect;
    Color m_color;
    std::function<bool()> m_pressed;
    bool m_imageAlwaysVisible = false;
    bool m_withoutImage = false;
    bool m_offFace = false;
};
