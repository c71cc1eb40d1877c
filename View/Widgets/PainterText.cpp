#include "View/Widgets/PainterText.h"

#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Utility/Text/TextCut.h"
#include "View/Utility/Text/TextWork.h"
#include "View/Widgets/IPainterTextDelegate.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>

namespace {

PainterText::Direction directionOf(const std::string& id)
{
    if (id == "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES")
        return PainterText::Direction::Plus90;
    if (id == "ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES")
        return PainterText::Direction::Minus90;
    return PainterText::Direction::Upright;
}

} // namespace

PainterText::PainterText(IPainterTextDelegate* delegate)
    : m_delegate(delegate)
{
    m_label.setVisible(true);
}

PainterText::~PainterText() = default;

void PainterText::update()
{
    m_visible = m_delegate->isTextVisible(this);
    if (!m_visible)
        return;
    m_color = m_delegate->textColor(this);
    m_clipPath = m_delegate->textPath(this);
    m_rect = m_delegate->textRect(this);
    const QString fontDescription = m_delegate->textFont(this);
    const std::string horizontal = m_delegate->textHorizontalAlignment(this);
    const std::string vertical = m_delegate->textVerticalAlignment(this);
    m_font = Common::fontFromString(fontDescription);
    m_option = QTextOption(Common::alignmentFromIds(horizontal, vertical));
    m_option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_direction = directionOf(m_delegate->textDirection(this));
    m_text = elidedText(m_delegate->text(this));
    showText();
}

void PainterText::updateText()
{
    if (!m_visible)
        return;
    m_text = elidedText(m_delegate->text(this));
    showText();
}

// Keeps as many lines as fit the rectangle less its margin (at least one)
// and elides what is left to that many line widths. Of a long text only the
// start those line widths can show is measured.
QString PainterText::elidedText(const QString& text) const
{
    const QFontMetrics metrics(m_font);
    const int lineHeight = std::max(metrics.height(), 1);
    const QRectF inner = m_rect.adjusted(InnerMargin, InnerMargin, -InnerMargin, -InnerMargin);
    const bool upright = m_direction == Direction::Upright;
    const int lineWidth = static_cast<int>(upright ? inner.width() : inner.height());
    const int lineCount = std::max(static_cast<int>((upright ? inner.height() : inner.width()) / lineHeight), 1);
    // The first lineCount lines, and whether more follow.
    int end = -1;
    for (int line = 0; line < lineCount; ++line) {
        end = text.indexOf(QLatin1Char('\n'), end + 1);
        if (end < 0)
            break;
    }
    const bool dropped = end >= 0;
    const QString kept = dropped ? text.left(end) : text;
    const int room = int(std::min<qint64>(qint64(lineCount) * std::max(lineWidth, 0), INT_MAX));
    const QString shown = TextCut::line(kept, m_font, room);
    TextWork::measured(shown.size());
    QString elided = metrics.elidedText(shown, Qt::ElideRight, room);
    // Elision keeps the direction marks and the openings and closings of
    // embeddings, overrides and isolates of what it drops, after the
    // ellipsis, where they still take part in the lines' order and breaks:
    // those of the part the cut dropped go there too.
    if (shown.size() < kept.size() && elided != shown) {
        for (int i = shown.size(); i < kept.size(); ++i) {
            const ushort c = kept.at(i).unicode();
            if ((c >= 0x202a && c <= 0x202e) || c == 0x200e || c == 0x200f || (c >= 0x2066 && c <= 0x2069))
                elided += kept.at(i);
        }
    }
    if (dropped && elided == kept)
        elided += QStringLiteral("...");
    return elided;
}

void PainterText::showText()
{
    QRectF rect = m_rect;
    if (m_direction != Direction::Upright) {
        const double w = m_rect.width();
        const double h = m_rect.height();
        rect = QRectF(int((w - h) / 2), int((h - w) / 2), int(h), int(w));
    }
    m_label.show(rect, m_text, m_font, m_color, m_option);
}

void PainterText::paint(QPainter* painter)
{
    if (!m_visible || m_text.isEmpty())
        return;
    painter->save();
    painter->setFont(m_font);
    painter->setClipPath(m_clipPath, Qt::ReplaceClip);
    if (m_direction != Direction::Upright) {
        const QPointF centre = m_rect.center();
        painter->translate(centre);
        painter->rotate(m_direction == Direction::Plus90 ? 90 : -90);
        painter->translate(-centre);
    }
    m_label.paint(painter);
    painter->restore();
}
