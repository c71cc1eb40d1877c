#include "View/Widgets/CachedLabel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QScreen>
#include <QPainter>
#include <QPen>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

struct CachedLabel::Line
{
    // What the layout was made for: the text, the font as the painter
    // resolves it, the device resolution and the text direction.
    QString source;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QTextLayout text;
    // Laid out as one line of unlimited width (shared), or wrapped at one
    // label's rectangle (that label's own).
    bool single = true;
    // The laid-out text's widest line and height.
    qreal width = 0;
    qreal height = 0;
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
    if (a == b)
        return true;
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
    if (!(font == m_font) || m_atWidth < 0) {
        m_resolved.reset();
        m_atWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('@'));
    }
    const int atWidth = m_atWidth;
    m_font = font;
    m_text = inputs.text;
    m_color = inputs.color;
    // A caption never reaches past what a page can show: its block is laid
    // out and placed no wider and no higher than the largest page, and the
    // text beyond is cut there (wrapped at that width, lines below dropped).
    const QSize shown(std::min(textSize.width(), largestShown), std::min(textSize.height(), largestShown));
    m_rect = QRectF(topLeft(inputs, shown), QSizeF(shown.width() + std::min(atWidth, largestShown), shown.height()));
    if (m_measured && m_measured->source == m_text && sameFont(m_measured->font, font))
        adopt(m_measured);
    else if (m_layout && (m_layout->source != m_text || !sameFont(m_layout->font, font)))
        m_layout.reset();
    else if (m_layout)
        adopt(m_layout);
    m_measured.reset();
}

int CachedLabel::lineWidth(const QString& text, const QFont& font, const QFontMetrics& metrics)
{
    m_measured.reset();
    // One character and trailing spaces are measured apart by the metrics.
    if (!isPlainLine(text) || text.size() < 2 || text.back().isSpace())
        return metrics.horizontalAdvance(text);
    m_measured = shapedLine(text, font, defaultDpi(), Qt::LeftToRight);
    return qRound(m_measured->text.lineAt(0).horizontalAdvance());
}

// The text set up for shaping in the font and direction, not laid out yet.
std::shared_ptr<CachedLabel::Line> CachedLabel::unlaid(const QString& text, const QFont& font, int dpi,
                                                       Qt::LayoutDirection direction)
{
    auto line = std::make_shared<Line>();
    line->source = text;
    line->font = font;
    line->dpi = dpi;
    line->direction = direction;
    line->text.setText(text);
    line->text.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    line->text.setTextOption(option);
    line->text.setCacheEnabled(true);
    return line;
}

std::shared_ptr<const CachedLabel::Line> CachedLabel::shapedLine(const QString& text, const QFont& font, int dpi,
                                                                 Qt::LayoutDirection direction)
{
    // The lines labels made recently, by text (each with its font,
    // resolution and direction); emptied when it grows past what a page
    // shows at once. Never destroyed: fonts and layouts must not outlive the
    // application object, which ends before static objects do.
    static auto& recent = *new QHash<QString, std::vector<std::shared_ptr<const Line>>>;
    constexpr int kept = 1024;
    std::vector<std::shared_ptr<const Line>>& lines = recent[text];
    for (const auto& line : lines) {
        if (line->dpi == dpi && line->direction == direction && line->font == font)
            return line;
    }
    const std::shared_ptr<Line> line = unlaid(text, font, dpi, direction);
    line->text.beginLayout();
    QTextLine first = line->text.createLine();
    first.setLineWidth(unlimitedWidth);
    first.setPosition(QPointF(0, 0));
    line->text.endLayout();
    line->width = first.naturalTextWidth();
    line->height = first.ascent() + first.descent();
    if (recent.size() >= kept) {
        recent.clear();
        recent[text].push_back(line);
    } else {
        lines.push_back(line);
    }
    return line;
}

// Lays the text out as QPainter::drawText(rect, text, QTextOption()) does:
// wrapped at the rectangle's width, the first line at the top, further
// lines only while the text's height is inside the rectangle.
std::shared_ptr<const CachedLabel::Line> CachedLabel::laidOut(const QString& text, const QFont& font, int dpi,
                                                              Qt::LayoutDirection direction) const
{
    const std::shared_ptr<Line> layout = unlaid(text, font, dpi, direction);
    layout->single = false;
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
    layout->width = width;
    layout->height = height;
    return layout;
}

// drawText lays a text that fits the rectangle's width out as that one
// line, at the top.
void CachedLabel::adopt(const std::shared_ptr<const Line>& line) const
{
    m_layout = line->single && line->width <= m_rect.width()
                   ? line
                   : laidOut(line->source, line->font, line->dpi, line->direction);
    m_clipped = !m_rect.contains(QRectF(m_rect.x(), m_rect.y(), m_layout->width, m_layout->height));
}

void CachedLabel::paint(QPainter* painter) const
{
    if (!m_visible)
        return;
    if (!isPlainLine(m_text) || !painter->device()) {
        painter->save();
        painter->setPen(m_color);
        painter->setFont(m_font);
        painter->drawText(m_rect, m_text, QTextOption());
        painter->restore();
        return;
    }
    // The layout for the painter: the one kept when the painter resolves
    // the font to the same one at the same resolution, else a new one. How
    // the painter resolves the label's font is worked out again only when
    // the painter's font changes.
    const int dpi = painter->device()->logicalDpiY();
    const Qt::LayoutDirection direction = painter->layoutDirection();
    if (!m_resolved || m_resolved->dpi != dpi || !(m_resolved->painterFont == painter->font())) {
        const QFont resolved(m_font.resolve(painter->font()), painter->device());
        // The label's own font serves when the painter asks for the same one
        // at the resolution fonts without a device have.
        const bool own = dpi == defaultDpi() && sameFont(resolved, m_font);
        m_resolved.emplace(Resolved {painter->font(), dpi, own ? m_font : resolved});
    }
    const QFont& font = m_resolved->font;
    if (!m_layout || m_layout->dpi != dpi || m_layout->direction != direction || !(m_layout->font == font))
        adopt(shapedLine(m_text, font, dpi, direction));
    if (m_clipped) {
        painter->save();
        painter->setClipRect(m_rect, Qt::IntersectClip);
    }
    // The layout draws with the painter's pen; the painter's own is put back.
    const QPen pen = painter->pen();
    painter->setPen(m_color);
    for (int i = 0; i < m_layout->text.lineCount(); ++i)
        m_layout->text.lineAt(i).draw(painter, m_rect.topLeft());
    painter->setPen(pen);
    if (m_clipped)
        painter->restore();
}
