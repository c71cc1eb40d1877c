#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <memory>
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

    // Caches the inputs; the block measures `textSize` and is one "@" wider.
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
    // that layout on every later paint until it is placed again: a page
    // repainted around a label that did not change does not shape its text
    // again. The pixels are those of QPainter::drawText with the rectangle.
    void paint(QPainter* painter) const;

private:
    // The layout of a single-line text as drawText() lays it out in the
    // rectangle, and whether it reaches past the rectangle (drawText then
    // clips it there).
    struct Layout;
    static std::unique_ptr<Layout> shaped(const QString& text, const QFont& font, int dpi,
                                          Qt::LayoutDirection direction);
    void layOut(Layout& layout) const;
    const Layout* layoutFor(const QPainter& painter) const;

    bool m_visible = false;
    QColor m_color;
    QFont m_font;
    QRectF m_rect;
    QString m_text;
    mutable std::unique_ptr<Layout> m_layout;
    // Made by lineWidth() for the next place().
    std::unique_ptr<Layout> m_measured;
};
