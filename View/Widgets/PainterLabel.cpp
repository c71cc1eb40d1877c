/*
 * Collects a caption's inputs from the delegate, cuts the text to what can be shown, measures it
 * and hands the result to the cached label, which paint() draws from. update() has to run after an
 * input changes, as painting asks the delegate for nothing.
 */
#include "View/Widgets/PainterLabel.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/TextCut.h"
#include "View/Widgets/IPainterLabelDelegate.h"

#include <QFontMetrics>

#include <algorithm>

PainterLabel::PainterLabel(IPainterLabelDelegate* delegate)
    : m_delegate(delegate)
{
}

PainterLabel::~PainterLabel() = default;

std::string PainterLabel::alignmentFor(const std::string& position, const std::string& horizontal,
                                       const std::string& vertical)
{
    if (position == "ID_RESSTR_LISTS_LABELPOSITION_TOP" || position == "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM")
        return horizontal;
    if (position == "ID_RESSTR_LISTS_LABELPOSITION_LEFT" || position == "ID_RESSTR_LISTS_LABELPOSITION_RIGHT")
        return vertical;
    // Any other position, such as a centred one, has no side to align along.
    return {};
}

void PainterLabel::update()
{
    // A hidden caption reads nothing more and keeps the placement it had.
    m_label.setVisible(m_delegate->isLabelVisible(this));
    if (m_label.isVisible()) {
        CachedLabel::Inputs in;
        in.fontDescription = m_delegate->labelFont(this);
        in.text = m_delegate->labelText(this);
        in.color = m_delegate->labelColor(this);
        in.position = m_delegate->labelPosition(this);
        in.alignment = m_delegate->labelAlignment(this);
        in.anchor = m_delegate->labelRect(this);
        in.margin = m_delegate->labelMargin(this);
        const QFont font = Common::fontFromString(in.fontDescription);
        const QFontMetrics metrics(font);
        // The block is as high as its lines and as wide as the widest; only
        // what it can show of them (no more than the largest page) is
        // measured and kept.
        const int height = (int(in.text.count(QLatin1Char('\n'))) + 1) * metrics.height();
        TextCut::Block shown = TextCut::block(in.text, font,
                                              CachedLabel::largestShown + metrics.horizontalAdvance(QLatin1Char('@')),
                                              std::min(height, CachedLabel::largestShown));
        // Replaced only after the height was counted from the full text: three lines of 20 pixels
        // stay 60 high even if fewer are kept. The move takes the text alone, so width and
        // direction can still be read below.
        in.text = std::move(shown.text);
        m_label.place(in, font, QSize(shown.width, height), shown.direction);
    }
}
