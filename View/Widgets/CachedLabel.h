#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextOption>

#include <memory>
#include <optional>
#include <string>

class QFontMetrics;
class QPainter;
class QTextLayout;

// A text a painter keeps between update and paint: laid out once as
// QPainter::drawText lays it out into its rectangle, then drawn from that
// layout on every paint until the text, font, rectangle or option change
// (a repaint, a status change included, lays out nothing). Also the
// placement shared by the caption and the value label: the text's block is
// put above, below, left or right of an anchor rectangle with a gap, or
// centred on it, and aligned along that side.
class CachedLabel
{
public:
    // The label's inputs, in the order the painters read them.
    struct Inputs
    {
        QString fontDescription;
        QString text;
        QColor color;
        std::string position;
        std::string alignment;
        QRect anchor;
        int margin = 0;
    };

    // Integer placement, divisions truncating: CENTER centres the text,
    // RIGHT (BOTTOM) puts its far edge on the anchor's, anything else
    // starts at the anchor's left (top).
    static int alignedX(const QRect& anchor, const std::string& alignment, int textWidth);
    static int alignedY(const QRect& anchor, const std::string& alignment, int textHeight);
    // The text block's top-left corner by position id; (0, 0) for an unknown id.
    static QPoint topLeft(const Inputs& inputs, const QSize& textSize);

    // The widest and highest a label's block is, in page pixels: the largest
    // page's side (4096 x 3072 or 3072 x 4096).
    static constexpr int largestShown = 4096;

    // Caches the inputs; the block measures `textSize` and is one "@" wider,
    // each side at most largestShown (and one "@"). The text is drawn with a
    // default QTextOption: left aligned, wrapped at words, new-lines honoured;
    // in a block narrower than `textSize` it is not wrapped. A text cut from
    // a longer one is laid out in the whole text's `direction` (its first
    // strong character's) when that is given.
    void place(const Inputs& inputs, const QFont& font, const QSize& textSize,
               Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);
    // Keeps the text to be drawn into `rect` with the font, colour and
    // option (its alignment, wrap mode and tab stops).
    void show(const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
              const QTextOption& option);
    // The width of one line of text in the font, as `metrics` (of that font)
    // measure it. A single-line text is shaped once for both: the layout
    // made to measure it is the one painted after place() with that text.
    int lineWidth(const QString& text, const QFont& font, const QFontMetrics& metrics);
    void setVisible(bool visible) { m_visible = visible; }

    bool isVisible() const { return m_visible; }
    const QRectF& rect() const { return m_rect; }
    const QString& text() const { return m_text; }
    const QFont& font() const { return m_font; }

    CachedLabel();
    ~CachedLabel();
    CachedLabel(const CachedLabel&) = delete;
    CachedLabel& operator=(const CachedLabel&) = delete;

    // Nothing when not visible; else what QPainter::drawText(rect, text,
    // option) draws with the painter's pen set to the colour. A single-line
    // text that fits is drawn from a layout labels showing the same text in
    // the same font share; any other from a layout of the label's own, made
    // at the first paint and kept. A painter that resolves the font to
    // another (another resolution) gets a layout for it.
    void paint(QPainter* painter) const;

private:
    // A text shaped and laid out as drawText() lays it out; never changed
    // once made, so that labels showing the same text in the same font share
    // one (shapedLine()).
    struct Line;
    // The text shaped on one line of unlimited width: a shared one when a
    // label made it recently.
    static std::shared_ptr<Line> unlaid(const QString& text, const QFont& font, int dpi, Qt::LayoutDirection direction,
                                        QTextOption::WrapMode wrap);
    static std::shared_ptr<const Line> shapedLine(const QString& text, const QFont& font, int dpi,
                                                  Qt::LayoutDirection direction);
    // A layout of this label's own, wrapped at its rectangle's width, in the
    // option's direction.
    std::shared_ptr<const Line> laidOut(const QString& text, const QFont& font, int dpi) const;
    // Takes the line for this label's rectangle: the single line when it
    // fits the width, else a layout of its own (the one it has when that
    // was made for the same text, font and rectangle).
    void adopt(const std::shared_ptr<const Line>& line) const;
    // The text as drawText lays it out for the option (line breaks as line
    // separators, tabs as spaces where it does not expand them), whether a
    // layout draws it as drawText does, and the alignment drawText gives it.
    void prepare();

    bool m_visible = false;
    QColor m_color;
    QFont m_font;
    // The width of "@" in m_font (none measured yet).
    int m_atWidth = -1;
    QRectF m_rect;
    QString m_text;
    QTextOption m_option;
    // m_text as laid out; empty when drawText draws it each time (a text
    // with length variants, or right-aligned text running right to left).
    QString m_prepared;
    bool m_multiLine = false;
    Qt::Alignment m_horizontal = Qt::AlignLeft;
    mutable std::shared_ptr<const Line> m_layout;
    // The label's font as the painter last painting it resolves it (the
    // label's own when that asks for the same font).
    struct Resolved
    {
        QFont painterFont;
        int dpi = 0;
        QFont font;
    };
    mutable std::optional<Resolved> m_resolved;
    // The layout reaches past the rectangle: drawText clips it there.
    mutable bool m_clipped = false;
    // Made by lineWidth() for the next place().
    std::shared_ptr<const Line> m_measured;
};
