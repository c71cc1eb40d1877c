#include "View/Widgets/CachedLabel.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

struct CachedLabel::Layout
{
    // What the layout was made for: the font as the painter resolves it and
    // the device resolution it was measured at.
    QFont font;
    int dpi = 0;
    QTextLayout text;
    bool clipped = false;
};

CachedLabel::CachedLabel() = default;
CachedLabel::~CachedLabel() = default;

int CachedLabel::alignedX(const QRect& anchor, const std::string& alignment, int textWidth)
{
    if (alignment == "ID_RESSTR_LISTS_HALIGNMENT_CENTER")
        return anchor.left() + (anchor.width() - textWidth) / 2;
    if (alignment == "ID_RESSTR_LISTS_HALIGNMENT_RIGHT")
        return anchor.width() + anchor.left() - textWidth;
    return anchor.left();
}

int CachedLabel::alignedY(const QRect& anchor, const std::string& alignment, int textHeight)
{
    if (alignment == "ID_RESSTR_LISTS_VALIGNMENT_CENTER")
        return anchor.top() + (anchor.height() - textHeight) / 2;
    if (alignment == "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM")
        return anchor.height() + anchor.top() - textHeight;
    return anchor.top();
}

QPoint CachedLabel::topLeft(const Inputs& in, const QSize& textSize)
{
    const QRect& r = in.anchor;
    const int w = textSize.width();
    const int h = textSize.height();
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_TOP")
        return {alignedX(r, in.alignment, w), r.top() - h - in.margin};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_BOTTOM")
        return {alignedX(r, in.alignment, w), r.top() + r.height() + in.margin};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_RIGHT")
        return {r.left() + r.width() + in.margin, alignedY(r, in.alignment, h)};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_LEFT")
        return {r.left() - w - in.margin, alignedY(r, in.alignment, h)};
    if (in.position == "ID_RESSTR_LISTS_LABELPOSITION_CENTER")
        return {(r.width() - w) / 2 + r.left(), (r.height() - h) / 2 + r.top()};
    return {0, 0};
}

void CachedLabel::place(const Inputs& inputs, const QFont& font, const QSize& textSize)
{
    const int atWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('@'));
    m_font = font;
    if (inputs.text != m_text)
        m_layout.reset();
    m_text = inputs.text;
    m_color = inputs.color;
    m_rect = QRectF(topLeft(inputs, textSize), QSizeF(textSize.width() + atWidth, textSize.height()));
}

namespace {

// Texts that drawText() lays out on one line as they stand: no line breaks,
// tabs or length variants, which it rewrites first.
bool isPlainLine(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar(ushort(0x9c)) ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    }
    return !text.isEmpty();
}

} // namespace

// Lays the text out as QPainter::drawText(rect, text, QTextOption()) does:
// the font resolved against the painter's and measured for its device, left
// to right, wrapped at the rectangle's width, the first line at the top;
// further lines only while the text's height is inside the rectangle.
const CachedLabel::Layout* CachedLabel::layoutFor(const QPainter& painter) const
{
    if (!isPlainLine(m_text) || !painter.device())
        return nullptr;
    const QFont font(m_font.resolve(painter.font()), painter.device());
    const int dpi = painter.device()->logicalDpiY();
    if (m_layout && m_layout->dpi == dpi && m_layout->font == font && m_layout->font.resolve() == font.resolve())
        return m_layout.get();
    auto layout = std::make_unique<Layout>();
    layout->font = font;
    layout->dpi = dpi;
    layout->text.setText(m_text);
    layout->text.setFont(font);
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    layout->text.setTextOption(option);
    layout->text.setCacheEnabled(true);
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout->text.beginLayout();
    for (;;) {
        QTextLine line = layout->text.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(std::max<qreal>(0, m_rect.width()));
        height += leading;
        height = std::ceil(height);
        line.setPosition(QPointF(0, height));
        height += line.ascent() + line.descent();
        width = std::max(width, line.naturalTextWidth());
        if (height >= m_rect.height())
            break;
    }
    layout->text.endLayout();
    layout->clipped = !m_rect.contains(QRectF(m_rect.x(), m_rect.y(), width, height));
    m_layout = std::move(layout);
    return m_layout.get();
}

void CachedLabel::paint(QPainter* painter) const
{
    if (!m_visible)
        return;
    const Layout* layout = layoutFor(*painter);
    if (!layout) {
        painter->save();
        painter->setPen(m_color);
        painter->setFont(m_font);
        painter->drawText(m_rect, m_text, QTextOption());
        painter->restore();
        return;
    }
    painter->save();
    painter->setPen(m_color);
    if (layout->clipped)
        painter->setClipRect(m_rect, Qt::IntersectClip);
    for (int i = 0; i < layout->text.lineCount(); ++i)
        layout->text.lineAt(i).draw(painter, m_rect.topLeft());
    painter->restore();
}
