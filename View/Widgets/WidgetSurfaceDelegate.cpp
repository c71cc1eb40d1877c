/*
 * Answers the painters' questions about fill, picture and border from the look reader. The fill
 * colour and the picture's settings go through faceKey() to the ON or OFF key, while gradient and
 * border have one key for both faces. Overrides set by the widget are tested before the look is
 * asked.
 */
#include "View/Widgets/WidgetSurfaceDelegate.h"

#include "Model/PropertyKeys.h"
#include "View/Widgets/PainterBackground.h"
#include "View/Widgets/WidgetBase.h"

WidgetSurfaceDelegate::WidgetSurfaceDelegate(WidgetBase& widget, Outline outline, Rect rect)
    : WidgetSurfaceDelegate(widget, WidgetLookReader(widget), std::move(outline), std::move(rect))
{
}

WidgetSurfaceDelegate::WidgetSurfaceDelegate(WidgetBase& widget, WidgetLookReader look, Outline outline, Rect rect)
    : m_widget(widget)
    , m_look(std::move(look))
    , m_outline(std::move(outline))
    , m_rect(std::move(rect))
{
}

void WidgetSurfaceDelegate::pictureLanded(PainterBackground* painter)
{
    m_widget.repaintLanded(painter->pendingTarget());
}

// Static, with a reader made for this one call, so a widget can ask without having a delegate. A
// custom reader given to a delegate is not consulted.
int WidgetSurfaceDelegate::effectiveBorderWidth(const WidgetBase& widget)
{
    return WidgetLookReader(widget).effectiveBorderWidth();
}

QColor WidgetSurfaceDelegate::backgroundColor(PainterBackground*)
{
    // A set colour source wins on both faces; an unset one falls back to the face's key.
    return m_color ? m_color() : m_look.color(faceKey(WIDGET_APPEARANCE_ONCOLOR, WIDGET_APPEARANCE_OFFCOLOR));
}

std::string WidgetSurfaceDelegate::gradientStyle(PainterBackground*)
{
    return m_look.text(WIDGET_APPEARANCE_GRADIENTSTYLE);
}

std::string WidgetSurfaceDelegate::imageExpansionMode(PainterBackground*)
{
    if (m_withoutImage)
        return "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT";
    return m_look.text(
        faceKey(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE));
}

ImageTypeIDPair WidgetSurfaceDelegate::backgroundImage(PainterBackground*)
{
    if (m_withoutImage)
        return {std::string(), 0};
    return ImageTypeIDPair::fromPair(anyCastStringIntPairOrEmpty(
        m_look.value(faceKey(WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_OFFIMAGE))));
}

bool WidgetSurfaceDelegate::isBackgroundImageVisible(PainterBackground*)
{
    // Tested first, so leaving out the picture wins even when it was also set to be always
    // visible.
    if (m_withoutImage)
        return false;
    return m_imageAlwaysVisible ||
           m_look.flag(faceKey(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE));
}

QColor WidgetSurfaceDelegate::borderColor(PainterBorder*)
{
    return m_look.color(WIDGET_APPEARANCE_BORDERCOLOR);
}

int WidgetSurfaceDelegate::borderWidth(PainterBorder*)
{
    return m_look.number(WIDGET_APPEARANCE_BORDERWIDTH);
}

std::string WidgetSurfaceDelegate::borderStyle(PainterBorder*)
{
    return m_look.text(WIDGET_APPEARANCE_BORDERSTYLE);
}
