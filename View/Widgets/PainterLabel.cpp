#include "View/Widgets/PainterLabel.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/IPainterLabelDelegate.h"

#include <QFontMetrics>
#include <QStringList>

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
    return {};
}

void PainterLabel::update()
{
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
        const QStringList lines = in.text.split(QLatin1Char('\n'));
        int width = 0;
        for (const QString& line : lines)
            width = std::max(width, metrics.horizontalAdvance(line));
        m_label.place(in, font, QSize(width, int(lines.size()) * metrics.height()));
    }
}
