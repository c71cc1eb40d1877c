#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
#include <optional>
#include <string>

class QFontMetrics;
class QPainter;
class QTextLayout;

// What a label painter keeps between update and paint, and the placement
// shared by the caption and the value label: the text's block is put above,
// below, left or right of an anchor rectangle with a gap, or centred on it,
// and aligned along that side.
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
    // each side at most largestShown (and one "@").
    void place(const Inputs& inputs, const QFont& font, const QSize& textSize);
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

    // Nothing when not visible; else the text in the rectangle, left aligned,
    // new-lines honoured. A single-line text is laid out once and drawn from
    // that layout on every later paint until it is placed again (a page
    // repainted around a label that did not change does not shape its text
    // again), and labels showing the same text in the same font share the
    // layout. The pixels are those of QPainter::drawText with the rectangle.
    void paint(QPainter* painter) const;

private:
    // A text shaped and laid out as drawText() lays it out; never changed
    // once made, so that labels showing the same text in the same font share
    // one (shapedLine()).
    struct Line;
    // The text shaped on one line of unlimited width: a shared one when a
    // label made it recently.
    static std::shared_ptr<Line> unlaid(const QString& text, const QFont& font, int dpi,
                                        Qt::LayoutDirection direction);
    static std::shared_ptr<const Line> shapedLine(const QString& text, const QFont& font, int dpi,
                                                  Qt::LayoutDirection direction);
    // A layout of this label's own, wrapped at its rectangle's width.
    std::shared_ptr<const Line> laidOut(const QString& text, const QFont& font, int dpi,
                                        Qt::LayoutDirection direction) const;
    // Takes the line for this label's rectangle: the single line when it
    // fits the width, else a layout of its own.
    void adopt(const std::shared_ptr<const Line>& line) const;

    bool m_visible = false;
    QColor m_color;
    QFont m_font;
    // The width of "@" in m_font (none measured yet).
    int m_atWidth = -1;
    QRectF m_rect;
    QString m_text;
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
