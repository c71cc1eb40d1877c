/*
 * Answers what a caption and a value caption ask about their look. Each answer is read from the
 * widget's current properties at the time of the call, so a changed property or an open edit shows
 * in the next one. The value caption's text is the exception: it comes from a function given at
 * construction. The label arguments are not looked at, so every label asking gets the same answer.
 */
#include "View/Widgets/WidgetCaptions.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/WidgetBase.h"

#include <QColor>

// The widget is held by reference and must outlive this object.
WidgetCaptions::WidgetCaptions(const WidgetBase& widget, std::function<QRect()> rect,
                               std::function<QString()> valueText)
    : m_widget(widget)
    , m_rect(std::move(rect))
    , m_valueText(std::move(valueText))
{
}

bool WidgetCaptions::isLabelVisible(PainterLabel*)
{
    // A missing property reads as false, which leaves the caption hidden.
    return m_widget.boolValue(WIDGET_LABEL_VISIBLE);
}

int WidgetCaptions::labelMargin(PainterLabel*)
{
    return m_widget.intValue(WIDGET_LABEL_MARGIN);
}

QString WidgetCaptions::labelFont(PainterLabel*)
{
    return Common::toQString(m_widget.textValue(WIDGET_LABEL_FONT));
}

QString WidgetCaptions::labelText(PainterLabel*)
{
    return Common::toQString(m_widget.textValue(WIDGET_LABEL_TEXT));
}

QColor WidgetCaptions::labelColor(PainterLabel*)
{
    return m_widget.colorValue(WIDGET_LABEL_COLOR);
}

std::string WidgetCaptions::labelPosition(PainterLabel*)
{
    return m_widget.textValue(WIDGET_LABEL_POSITION);
}

std::string WidgetCaptions::labelAlignment(PainterLabel*)
{
    return PainterLabel::alignmentFor(m_widget.textValue(WIDGET_LABEL_POSITION),
                                      m_widget.textValue(WIDGET_LABEL_HALIGNMENT),
                                      m_widget.textValue(WIDGET_LABEL_VALIGNMENT));
}

bool WidgetCaptions::isValueLabelVisible(PainterValueLabel*)
{
    return m_widget.boolValue(WIDGET_VALUELABEL_VISIBLE);
}

int WidgetCaptions::valueLabelMargin(PainterValueLabel*)
{
    return m_widget.intValue(WIDGET_VALUELABEL_MARGIN);
}

QString WidgetCaptions::valueLabelFont(PainterValueLabel*)
{
    return Common::toQString(m_widget.textValue(WIDGET_VALUELABEL_FONT));
}

QString WidgetCaptions::valueLabelText(PainterValueLabel*)
{
    // Calling an empty std::function would throw, so without one the text is empty.
    return m_valueText ? m_valueText() : QString();
}

QColor WidgetCaptions::valueLabelColor(PainterValueLabel*)
{
    return m_widget.colorValue(WIDGET_VALUELABEL_COLOR);
}

std::string WidgetCaptions::valueLabelPosition(PainterValueLabel*)
{
    return m_widget.textValue(WIDGET_VALUELABEL_POSITION);
}

std::string WidgetCaptions::valueLabelAlignment(PainterValueLabel*)
{
    // Worked out like the caption's alignment but from the value caption's own three keys, so the
    // two can be placed independently.
    return PainterLabel::alignmentFor(m_widget.textValue(WIDGET_VALUELABEL_POSITION),
                                      m_widget.textValue(WIDGET_VALUELABEL_HALIGNMENT),
                                      m_widget.textValue(WIDGET_VALUELABEL_VALIGNMENT));
}
