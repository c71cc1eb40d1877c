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
    CachedLabel::Inputs& in = m_inputs;
    in.fontDescription = m_delegate->valueLabelFont(this);
    in.text = m_delegate->valueLabelText(this);
    in.color = m_delegate->valueLabelColor(this);
    in.position = m_delegate->valueLabelPosition(this);
    in.alignment = m_delegate->valueLabelAlignment(this);
    in.anchor = m_delegate->valueLabelRect(this);
    in.margin = m_delegate->valueLabelMargin(this);
    // The font only changes with the properties: it is read from its
    // description only when that changed.
    if (in.fontDescription != m_fontDescription || !m_metrics) {
        m_fontDescription = in.fontDescription;
        m_font = Common::fontFromString(in.fontDescription);
        m_metrics.emplace(m_font);
    }
    place();
}

void PainterValueLabel::updateText()
{
    if (!m_metrics) {
        update();
        return;
    }
    if (!m_label.isVisible())
        return;
    m_inputs.text = m_delegate->valueLabelText(this);
    place();
}

void PainterValueLabel::place()
{
    const int width = m_label.lineWidth(m_inputs.text, m_font, *m_metrics);
    m_label.place(m_inputs, m_font, QSize(width, m_metrics->height()));
}
