#include "View/Widgets/FramedLabelDelegate.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/PainterLabel.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetSurfaceDelegate.h"

#include <QSize>

FramedLabelDelegate::FramedLabelDelegate(const WidgetBase& widget, std::function<QSize()> size)
    : m_widget(widget)
    , m_size(std::move(size))
{
}

bool FramedLabelDelegate::isLabelVisible(PainterLabel*)
{
    return m_widget.boolValue(WIDGET_LABEL_VISIBLE);
}

int FramedLabelDelegate::labelMargin(PainterLabel*)
{
    return m_widget.intValue(WIDGET_LABEL_MARGIN);
}

QRect FramedLabelDelegate::labelRect(PainterLabel*)
{
    const int b = WidgetSurfaceDelegate::effectiveBorderWidth(m_widget);
    const QSize size = m_size();
    return {-b, -b, size.width() + 2 * b, size.height() + 2 * b};
}

QString FramedLabelDelegate::labelFont(PainterLabel*)
{
    return Common::toQString(m_widget.textValue(WIDGET_LABEL_FONT));
}

QString FramedLabelDelegate::labelText(PainterLabel*)
{
    return Common::toQString(m_widget.textValue(WIDGET_LABEL_TEXT));
}

QColor FramedLabelDelegate::labelColor(PainterLabel*)
{
    return m_widget.colorValue(WIDGET_LABEL_COLOR);
}

std::string FramedLabelDelegate::labelPosition(PainterLabel*)
{
    return m_widget.textValue(WIDGET_LABEL_POSITION);
}

std::string FramedLabelDelegate::labelAlignment(PainterLabel*)
{
    return PainterLabel::alignmentFor(m_widget.textValue(WIDGET_LABEL_POSITION),
                                      m_widget.textValue(WIDGET_LABEL_HALIGNMENT),
                                      m_widget.textValue(WIDGET_LABEL_VALIGNMENT));
}
