#include "View/Widgets/CachedLabel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QScreen>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <cmath>

struct CachedLabel::Layout
{
    // What the layout was made for: the text, the font as the painter
    // resolves it, the device resolution and the text direction.
    QString source;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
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

// Whether two fonts ask for the same font. A font given to a device lists
// its family among its families; one made from a description lists none:
// both look up that one family first.
bool sameFont(QFont a, QFont b)
{
    if (a.families().isEmpty())
        a.setFamilies({a.family()});
    if (b.families().isEmpty())
        b.setFamilies({b.family()});
    return a == b;
}

// A line width no text reaches.
constexpr qreal unlimitedWidth = 1e6;

// The resolution a font without a device is measured at.
int defaultDpi()
{
    if (QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
        return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
}

} // namespace

void CachedLabel::place(const Inputs& inputs, const QFont& font, const QSize& textSize)
{
    const int atWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('@'));
    m_font = font;
    m_text = inputs.text;
    m_color = inputs.color;
    m_rect = QRectF(topLeft(inputs, textSize), QSizeF(textSize.width() + atWidth, textSize.height()));
    if (m_measured && m_measured->source == m_text && sameFont(m_measured->font, font)) {
        // The measured line, at the top: drawText lays out that same line
        // when it fits the rectangle's width.
        m_layout = std::move(m_measured);
        const QTextLine line = m_layout->text.lineAt(0);
        if (line.naturalTextWidth() <= m_rect.width())
            m_layout->clipped = !m_rect.contains(
                QRectF(m_rect.x(), m_rect.y(), line.naturalTextWidth(), line.ascent() + line.descent()));
        else
            layOut(*m_layout);
    } else if (m_layout && (m_layout->source != m_text || !sameFont(m_layout->font, font))) {
        m_layout.reset();
    } else if (m_layout) {
        layOut(*m_layout);
    }
    m_measured.reset();
}


int CachedLabel::lineWidth(const QString& text, const QFont& font, const QFontMetrics& metrics)
{
    m_measured.reset();
    // One character and trailing spaces are measured apart by the metrics.
    if (!isPlainLine(text) || text.size() < 2 || text.back().isSpace())
        return metrics.horizontalAdvance(text);
    m_measured = shaped(text, font, defaultDpi(), Qt::LeftToRight);
    return qRound(m_measured->text.lineAt(0).horizontalAdvance());
}

// The text shaped on one line of unlimited width.
std::unique_ptr<CachedLabel::Layout> CachedLabel::shaped(const QString& text, const QFont& font, int dpi,
                                                         Qt::LayoutDirection direction)
{
    auto layout = std::make_unique<Layout>();
    layout->source = text;
    layout->font = font;
    layout->dpi = dpi;
    layout->direction = direction;
    layout->text.setText(text);
    layout->text.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->text.setTextOption(option);
    layout->text.setCacheEnabled(true);
    layout->text.beginLayout();
    QTextLine line = layout->text.createLine();
    line.setLineWidth(unlimitedWidth);
    line.setPosition(QPointF(0, 0));
    layout->text.endLayout();
    return layout;
}

// Lays the shaped text out as QPainter::drawText(rect, text, QTextOption())
// does: wrapped at the rectangle's width, the first line at the top, further
// lines only while the text's height is inside the rectangle.
void CachedLabel::layOut(Layout& layout) const
{
    const qreal leading = QFontMetricsF(layout.font).leading();
    qreal height = -leading;
    qreal width = 0;
    layout.text.beginLayout();
    for (;;) {
        QTextLine line = layout.text.createLine();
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
    layout.text.endLayout();
    layout.clipped = !m_rect.contains(QRectF(m_rect.x(), m_rect.y(), width, height));
}

// The layout for the painter: the one kept when the painter resolves the
// font to the same one at the same resolution, else a new one.
const CachedLabel::Layout* CachedLabel::layoutFor(const QPainter& painter) const
{
    if (!isPlainLine(m_text) || !painter.device())
        return nullptr;
    const QFont font(m_font.resolve(painter.font()), painter.device());
    const int dpi = painter.device()->logicalDpiY();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (m_layout && m_layout->dpi == dpi && m_layout->direction == direction && sameFont(m_layout->font, font))
        return m_layout.get();
    m_layout = shaped(m_text, font, dpi, direction);
    layOut(*m_layout);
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
    if (layout->clipped) {
        painter->save();
        painter->setClipRect(m_rect, Qt::IntersectClip);
    }
    // The layout draws with the painter's pen; the painter's own is put back.
    const QPen pen = painter->pen();
    painter->setPen(m_color);
    for (int i = 0; i < layout->text.lineCount(); ++i)
        layout->text.lineAt(i).draw(painter, m_rect.topLeft());
    painter->setPen(pen);
    if (layout->clipped)
        painter->restore();
}
