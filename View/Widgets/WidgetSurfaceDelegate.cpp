#include "View/Widgets/WidgetSurfaceDelegate.h"

#include "Model/PropertyKeys.h"
#include "View/Widgets/WidgetBase.h"

WidgetSurfaceDelegate::WidgetSurfaceDelegate(const WidgetBase& widget, Outline outline, Rect rect)
    : m_widget(widget)
    , m_outline(std::move(outline))
    , m_rect(std::move(rect))
{
}

int WidgetSurfaceDelegate::effectiveBorderWidth(const WidgetBase& widget)
{
    if (widget.textValue(WIDGET_APPEARANCE_BORDERSTYLE) == "ID_RESSTR_LISTS_BORDERSTYLE_NONE")
        return 0;
    return widget.intValue(WIDGET_APPEARANCE_BORDERWIDTH);
}

QColor WidgetSurfaceDelegate::backgroundColor(PainterBackground*)
{
    return m_color ? m_color() : m_widget.colorValue(WIDGET_APPEARANCE_ONCOLOR);
}

std::string WidgetSurfaceDelegate::gradientStyle(PainterBackground*)
{
    return m_widget.textValue(WIDGET_APPEARANCE_GRADIENTSTYLE);
}

std::string WidgetSurfaceDelegate::imageExpansionMode(PainterBackground*)
{
    if (m_withoutImage)
        return "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT";
    return m_widget.textValue(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE);
}

ImageTypeIDPair WidgetSurfaceDelegate::backgroundImage(PainterBackground*)
{
    if (m_withoutImage)
        return {std::string(), 0};
    return ImageTypeIDPair::fromPair(
        anyCastStringIntPairOrEmpty(m_widget.storedValue(WIDGET_APPEARANCE_BUTTON_ONIMAGE)));
}

bool WidgetSurfaceDelegate::isBackgroundImageVisible(PainterBackground*)
{
    if (m_withoutImage)
        return false;
    return m_imageAlwaysVisible || m_widget.boolValue(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE);
}

QColor WidgetSurfaceDelegate::borderColor(PainterBorder*)
{
    return m_widget.colorValue(WIDGET_APPEARANCE_BORDERCOLOR);
}

int WidgetSurfaceDelegate::borderWidth(PainterBorder*)
{
    return m_widget.intValue(WIDGET_APPEARANCE_BORDERWIDTH);
}

std::string WidgetSurfaceDelegate::borderStyle(PainterBorder*)
{
    return m_widget.textValue(WIDGET_APPEARANCE_BORDERSTYLE);
}
