#include "View/Widgets/CachedLabel.h"

#include "View/Utility/Text/TextWork.h"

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
    // What the layout was made for: the text as laid out, the font as the
    // painter resolves it, the device resolution and the text direction.
    QString source;
    QFont font;
    int dpi = 0;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    QTextLayout text;
    // Laid out as one line of unlimited width (shared), or wrapped at one
    // label's rectangle (that label's own, made for its size and wrap mode).
    bool single = true;
    QSizeF laidFor;
    QTextOption::WrapMode wrap = QTextOption::WordWrap;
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

// The mark that separates a text's length variants, of which drawText
// draws the first that fits.
constexpr ushort lengthVariants = 0x9c;

// Texts that drawText() lays out on one line as they stand: no line breaks,
// tabs or length variants, which it rewrites first.
bool isPlainLine(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') ||
            c == QChar(lengthVariants) || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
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

// Where drawText puts a block `size` large, or a line, inside `rect` by the
// alignment.
qreal alignedOffset(qreal room, qreal size, bool far, bool centred)
{
    if (far)
        return room - size;
    return centred ? (room - size) / 2 : 0;
}

} // namespace

void CachedLabel::place(const Inputs& inputs, const QFont& font, const QSize& textSize,
                        Qt::LayoutDirection direction)
{
    if (!(font == m_font) || m_atWidth < 0) {
        m_resolved.reset();
        m_atWidth = QFontMetrics(font).horizontalAdvance(QLatin1Char('@'));
    }
    const int atWidth = m_atWidth;
    m_font = font;
    m_text = inputs.text;
    m_color = inputs.color;
    m_option = QTextOption();
    // A caption never reaches past what a page can show: its block is laid
    // out and placed no wider and no higher than the largest page, and the
    // text beyond is clipped there (lines below dropped). A block as wide as
    // its widest line wraps none of its lines, so a narrower one wraps none
    // either: a line wider than the page keeps its words on it, as the whole
    // text's block shows them, instead of moving them to lines below.
    if (textSize.width() > largestShown)
        m_option.setWrapMode(QTextOption::NoWrap);
    // What is kept of a long text may start with characters of the other
    // direction than the whole text's first: it is laid out in the whole
    // text's direction, still from the block's left edge.
    if (direction != Qt::LayoutDirectionAuto && (direction == Qt::RightToLeft) != m_text.isRightToLeft()) {
        m_option.setTextDirection(direction);
        m_option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    }
    const QSize shown(std::min(textSize.width(), largestShown), std::min(textSize.height(), largestShown));
    m_rect = QRectF(topLeft(inputs, shown), QSizeF(shown.width() + std::min(atWidth, largestShown), shown.height()));
    prepare();
    if (m_measured && m_measured->source == m_prepared && sameFont(m_measured->font, font))
        adopt(m_measured);
    else if (m_layout && (m_layout->source != m_prepared || !sameFont(m_layout->font, font)))
        m_layout.reset();
    else if (m_layout)
        adopt(m_layout);
    m_measured.reset();
}

void CachedLabel::show(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                       const QTextOption& option)
{
    if (!(font == m_font))
        m_resolved.reset();
    m_font = font;
    m_text = text;
    m_color = color;
    m_rect = rect;
    m_option = option;
    prepare();
    if (m_layout && (m_layout->source != m_prepared || !sameFont(m_layout->font, font)))
        m_layout.reset();
    else if (m_layout)
        adopt(m_layout);
}

void CachedLabel::prepare()
{
    m_prepared.clear();
    m_multiLine = false;
    // drawText lays the text out in the option's direction (a default
    // option's is the first strong character's) and aligns it as the option
    // says, left and right turned round for a right-to-left option.
    const Qt::LayoutDirection direction = m_option.textDirection();
    m_horizontal = m_option.alignment() & Qt::AlignHorizontal_Mask;
    if (!m_horizontal)
        m_horizontal = Qt::AlignLeft;
    if (direction == Qt::RightToLeft && !(m_option.alignment() & Qt::AlignAbsolute) &&
        (m_horizontal & (Qt::AlignLeft | Qt::AlignRight)))
        m_horizontal ^= Qt::AlignLeft | Qt::AlignRight;
    const bool rightToLeft =
        direction == Qt::RightToLeft || (direction == Qt::LayoutDirectionAuto && m_text.isRightToLeft());
    // drawText picks the variant that fits, justifies by its own rules and
    // aligns a right-to-left line's trailing spaces by a measure a layout
    // does not give: such texts it draws itself.
    if (m_text.contains(QChar(lengthVariants)) || (m_option.alignment() & Qt::AlignJustify) ||
        ((m_horizontal & Qt::AlignRight) && rightToLeft))
        return;
    const bool expandsTabs = (m_option.tabStopDistance() >= 0 || !m_option.tabs().isEmpty()) &&
                             (m_horizontal & (direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
    m_prepared = m_text;
    for (int i = 0; i < m_prepared.size(); ++i) {
        const QChar c = m_prepared.at(i);
        if (c == QLatin1Char('\r') || (c == QLatin1Char('\t') && !expandsTabs))
            m_prepared[i] = QLatin1Char(' ');
        else if (c == QLatin1Char('\n'))
            m_prepared[i] = QChar::LineSeparator;
        m_multiLine = m_multiLine || c == QLatin1Char('\n') || c == QChar::LineSeparator ||
                      c == QChar::ParagraphSeparator;
    }
}

int CachedLabel::lineWidth(const QString& text, const QFont& font, const QFontMetrics& metrics)
{
    m_measured.reset();
    // One character and trailing spaces are measured apart by the metrics.
    if (!isPlainLine(text) || text.size() < 2 || text.back().isSpace()) {
        TextWork::measured(text.size());
        return metrics.horizontalAdvance(text);
    }
    m_measured = shapedLine(text, font, defaultDpi(), QTextOption().textDirection());
    return qRound(m_measured->text.lineAt(0).horizontalAdvance());
}

// The text set up for shaping in the font and direction, not laid out yet;
// the layout's own alignment is left, the label aligns it.
std::shared_ptr<CachedLabel::Line> CachedLabel::unlaid(const QString& text, const QFont& font, int dpi,
                                                       Qt::LayoutDirection direction, QTextOption::WrapMode wrap)
{
    auto line = std::make_shared<Line>();
    line->source = text;
    line->font = font;
    line->dpi = dpi;
    line->direction = direction;
    line->wrap = wrap;
    line->text.setText(text);
    line->text.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    option.setWrapMode(wrap);
    line->text.setTextOption(option);
    line->text.setCacheEnabled(true);
    TextWork::laidOut(text.size());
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
    const std::shared_ptr<Line> line = unlaid(text, font, dpi, direction, QTextOption::WordWrap);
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

// Lays the text out as QPainter::drawText(rect, text, option) does: wrapped
// at the rectangle's width, the first line at the top, further lines only
// while the text's height is inside the rectangle.
std::shared_ptr<const CachedLabel::Line> CachedLabel::laidOut(const QString& text, const QFont& font, int dpi) const
{
    const std::shared_ptr<Line> layout = unlaid(text, font, dpi, m_option.textDirection(), m_option.wrapMode());
    layout->single = false;
    layout->laidFor = m_rect.size();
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

// drawText lays a single-line text that fits the rectangle's width out as
// that one line, and one that it does not wrap whatever its width (when the
// shared line holds all of it); a layout of the label's own serves while
// the rectangle and the wrap mode it was made for stay.
void CachedLabel::adopt(const std::shared_ptr<const Line>& line) const
{
    const bool unwrapped = m_option.wrapMode() == QTextOption::NoWrap &&
                           line->text.lineAt(0).textLength() == line->source.size();
    const bool fits = line->direction == m_option.textDirection() &&
                      (line->single ? line->width <= m_rect.width() || unwrapped
                                    : line->laidFor == m_rect.size() && line->wrap == m_option.wrapMode());
    m_layout = fits ? line : laidOut(line->source, line->font, line->dpi);
    const QRectF bounds(m_rect.x() + alignedOffset(m_rect.width(), m_layout->width, m_horizontal & Qt::AlignRight,
                                                   m_horizontal & Qt::AlignHCenter),
                        m_rect.y() + alignedOffset(m_rect.height(), m_layout->height,
                                                   m_option.alignment() & Qt::AlignBottom,
                                                   m_option.alignment() & Qt::AlignVCenter),
                        m_layout->width, m_layout->height);
    m_clipped = !m_rect.contains(bounds);
}

void CachedLabel::paint(QPainter* painter) const
{
    if (!m_visible || m_text.isEmpty())
        return;
    if (m_prepared.isEmpty() || !painter->device()) {
        painter->save();
        painter->setPen(m_color);
        painter->setFont(m_font);
        painter->drawText(m_rect, m_text, m_option);
        painter->restore();
        return;
    }
    // The layout for the painter: the one kept when the painter resolves
    // the font to the same one at the same resolution, else a new one. How
    // the painter resolves the label's font is worked out again only when
    // the painter's font changes.
    const int dpi = painter->device()->logicalDpiY();
    if (!m_resolved || m_resolved->dpi != dpi || !(m_resolved->painterFont == painter->font())) {
        const QFont resolved(m_font.resolve(painter->font()), painter->device());
        // The label's own font serves when the painter asks for the same one
        // at the resolution fonts without a device have.
        const bool own = dpi == defaultDpi() && sameFont(resolved, m_font);
        m_resolved.emplace(Resolved {painter->font(), dpi, own ? m_font : resolved});
    }
    const QFont& font = m_resolved->font;
    if (!m_layout || m_layout->dpi != dpi || !(m_layout->font == font))
        adopt(m_multiLine ? laidOut(m_prepared, font, dpi)
                          : shapedLine(m_prepared, font, dpi, m_option.textDirection()));
    if (m_clipped) {
        painter->save();
        painter->setClipRect(m_rect, Qt::IntersectClip);
    }
    // The layout draws with the painter's pen; the painter's own is put back.
    // Each line is aligned on its own, the block as a whole.
    const QPen pen = painter->pen();
    painter->setPen(m_color);
    const qreal y = m_rect.y() + alignedOffset(m_rect.height(), m_layout->height,
                                               m_option.alignment() & Qt::AlignBottom,
                                               m_option.alignment() & Qt::AlignVCenter);
    for (int i = 0; i < m_layout->text.lineCount(); ++i) {
        const QTextLine line = m_layout->text.lineAt(i);
        const qreal x = m_rect.x() + alignedOffset(m_rect.width(), line.horizontalAdvance(),
                                                   m_horizontal & Qt::AlignRight, m_horizontal & Qt::AlignHCenter);
        line.draw(painter, QPointF(x, y));
    }
    painter->setPen(pen);
    if (m_clipped)
        painter->restore();
}
