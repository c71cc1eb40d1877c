#include "View/Widgets/PainterValueLabel.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/IPainterValueLabelDelegate.h"

#include <QFontMetrics>

PainterValueLabel::PainterValueLabel(IPainterValueLabelDelegate* delegate)
    : m_delegate(delegate)
{
}

PainterValueLabel::~PainterValueLabel() = default;

void PainterValueLabel::update()
{
    m_label.setVisible(m_delegate->isValueLabelVisible(this));
    if (!m_label.isVisible())
        return;
    CachedLabel::Inputs in;
    in.fontDescription = m_delegate->valueLabelFont(this);
    in.text = m_delegate->valueLabelText(this);
    in.color = m_delegate->valueLabelColor(this);
    in.position = m_delegate->valueLabelPosition(this);
    in.alignment = m_delegate->valueLabelAlignment(this);
    in.anchor = m_delegate->valueLabelRect(this);
    in.margin = m_delegate->valueLabelMargin(this);
    const QFont font = Common::fontFromString(in.fontDescription);
    const QFontMetrics metrics(font);
    m_label.place(in, font, QSize(metrics.horizontalAdvance(in.text), metrics.height()));
}
