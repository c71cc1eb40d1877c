/*
 * Answers a PainterText's questions about one face. Visibility, colour and words are looked up
 * under the ON or OFF key chosen by faceKey(), while font, alignment and direction use one key for
 * both.
 */
#include "View/Widgets/WidgetTextDelegate.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Text/StringConversions.h"

WidgetTextDelegate::WidgetTextDelegate(WidgetLookReader look, Outline outline, Rect rect)
    : m_look(std::move(look))
    , m_outline(std::move(outline))
    , m_rect(std::move(rect))
{
}

bool WidgetTextDelegate::isTextVisible(PainterText*)
{
    return m_alwaysVisible || m_look.flag(faceKey(WIDGET_TEXT_ONVISIBLE, WIDGET_TEXT_OFFVISIBLE));
}

QColor WidgetTextDelegate::textColor(PainterText*)
{
    return m_look.color(faceKey(WIDGET_TEXT_ONCOLOR, WIDGET_TEXT_OFFCOLOR));
}

QString WidgetTextDelegate::textFont(PainterText*)
{
    return Common::toQString(m_look.text(WIDGET_TEXT_FONT));
}

QString WidgetTextDelegate::text(PainterText*)
{
    // A set source is used even when it gives an empty text; only an unset one falls back to the
    // face's key.
    if (m_text)
        return m_text();
    return Common::toQString(m_look.text(faceKey(WIDGET_TEXT_ONTEXT, WIDGET_TEXT_OFFTEXT)));
}

std::string WidgetTextDelegate::textHorizontalAlignment(PainterText*)
{
    return m_look.text(WIDGET_TEXT_HALIGNMENT);
}

std::string WidgetTextDelegate::textVerticalAlignment(PainterText*)
{
    return m_look.text(WIDGET_TEXT_VALIGNMENT);
}

std::string WidgetTextDelegate::textDirection(PainterText*)
{
    return m_look.text(WIDGET_APPEARANCE_DIRECTION_2);
}
