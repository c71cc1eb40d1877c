#include "View/Widgets/PainterValueLabel.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/TextCut.h"
#include "View/Widgets/IPainterValueLabelDelegate.h"

#include <QFontMetrics>
#include <QHash>

namespace {

// The font of a description, one object for all value labels reading the
// same description: labels sharing a font compare it (to share shaped texts
// and to check the painter's) by identity instead of field by field. Never
// destroyed, as fonts must not outlive the application object; emptied when
// it holds more descriptions than a page shows. The default font (no
// description) is the application's, which may change: it is never kept.
QFont sharedFont(const QString& description)
{
    if (description.isEmpty())
        return Common::fontFromString(description);
    static auto& fonts = *new QHash<QString, QFont>;
    constexpr int kept = 64;
    const auto found = fonts.constFind(description);
    if (found != fonts.constEnd())
        return *found;
    if (fonts.size() >= kept)
        fonts.clear();
    return *fonts.insert(description, Common::fontFromString(description));
}

} // namespace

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
        m_font = sharedFont(in.fontDescription);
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
    // Measured as one line: only what a line as wide as the largest page
    // shows of the text is measured and kept.
    const Qt::LayoutDirection direction = m_inputs.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    m_inputs.text = TextCut::line(m_inputs.text, m_font,
                                  CachedLabel::largestShown + m_metrics->horizontalAdvance(QLatin1Char('@')), direction);
    const int width = m_label.lineWidth(m_inputs.text, m_font, *m_metrics);
    m_label.place(m_inputs, m_font, QSize(width, m_metrics->height()), direction);
}
