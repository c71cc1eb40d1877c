/*
 * Answers the caption painter by reading the look afresh at each question, so nothing here needs
 * refreshing when a property changes. The painter argument is ignored, since one object serves one
 * widget.
 */
#include "View/Widgets/FramedLabelDelegate.h"

#include "Model/PropertyKeys.h"
#include "View/Utility/Text/StringConversions.h"
#include "View/Widgets/PainterLabel.h"

#include <QSize>

FramedLabelDelegate::FramedLabelDelegate(WidgetLookReader look, std::function<QSize()> size)
    : m_look(std::move(look))
    , m_size(std::move(size))
{
}

bool FramedLabelDelegate::isLabelVisible(PainterLabel*)
{
    return m_look.flag(WIDGET_LABEL_VISIBLE);
}

int FramedLabelDelegate::labelMargin(PainterLabel*)
{
    return m_look.number(WIDGET_LABEL_MARGIN);
}

// Grows the rectangle by the border on each side. A 100 by 40 widget with a border of 3 gives (-3,
// -3, 106, 46); the size grows by twice the border because the origin moves out too.
QRect FramedLabelDelegate::labelRect(PainterLabel*)
{
    const int b = m_look.effectiveBorderWidth();
    const QSize size = m_size();
    return {-b, -b, size.width() + 2 * b, size.height() + 2 * b};
}

QString FramedLabelDelegate::labelFont(PainterLabel*)
{
    return Common::toQString(m_look.text(WIDGET_LABEL_FONT));
}

QString FramedLabelDelegate::labelText(PainterLabel*)
{
    return Common::toQString(m_look.text(WIDGET_LABEL_TEXT));
}

QColor FramedLabelDelegate::labelColor(PainterLabel*)
{
    return m_look.color(WIDGET_LABEL_COLOR);
}

std::string FramedLabelDelegate::labelPosition(PainterLabel*)
{
    return m_look.text(WIDGET_LABEL_POSITION);
}

// Both alignments are passed along with the position, as the position decides which one applies.
std::string FramedLabelDelegate::labelAlignment(PainterLabel*)
{
    return PainterLabel::alignmentFor(m_look.text(WIDGET_LABEL_POSITION),
                                      m_look.text(WIDGET_LABEL_HALIGNMENT),
                                      m_look.text(WIDGET_LABEL_VALIGNMENT));
}
