#pragma once

#include <QGlyphRun>
#include <QGraphicsTextItem>
#include <QRectF>

#include <memory>
#include <vector>

class QPropertyAnimation;

// One information line of the play-information panel: a text item inside a
// clipping box that, while its text is wider than the box, scrolls out to
// the left, scrolls in from the right and rests at the box's left edge, over
// and over: a fresh line starts by scrolling out, a changed one by resting.
// Each phase starts when the previous one's animation ends,
// so the line keeps moving without anything else repainting the page. The
// animation follows the toolkit's animation clock.
//
// A moving line repaints at every frame. Its text is shaped once (by the
// document, when the text, font or width changes) and cut into pieces of a
// few dozen glyphs; a paint draws only the pieces inside the painter's clip
// (the line's box), so a frame costs the same for a short title and a very
// long one. GUI thread.
class ScrollingTextItem : public QGraphicsTextItem
{
    Q_OBJECT

public:
    enum Phase { ScrollOut = 0, ScrollIn = 1, Rest = 2 };
    static constexpr int scrollInMs = 12000;
    static constexpr int restMs = 3000;

    explicit ScrollingTextItem(QGraphicsItem* parent);
    ~ScrollingTextItem() override;

    // Stops any movement and empties the text; the next scrolling starts
    // with the rest phase.
    void reset();
    // Shows the text in the box (item coordinates of the parent): placed at
    // the box's top-left corner when it fits (or the box has no width),
    // scrolling otherwise. `textWidth` is the width the text needs.
    void show(const QString& text, const QRectF& box, double textWidth);

    Phase phase() const { return m_phase; }
    bool isScrolling() const { return m_scrolling; }
    QPropertyAnimation* animation() const { return m_animation.get(); }

    // Draws the pieces of the shaped text inside the exposed part and the
    // painter's clip, in the default text colour.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;
    // The glyphs the last paint drew (for tests of the work per frame).
    int glyphsLastPainted() const { return m_glyphsLastPainted; }

private:
    // A run of the shaped text's glyphs, in item coordinates.
    struct Piece
    {
        QGlyphRun glyphs;
        QRectF bounds;
    };

    // Cuts the document's shaped text into pieces, sorted by their left edge.
    void cutIntoPieces();
    // Starts the phase `m_phase` names when the animation has stopped, then
    // names the one after it.
    void startNextPhase();

    Phase m_phase = ScrollOut;
    bool m_scrolling = false;
    QRectF m_box;
    double m_textWidth = 0;
    std::unique_ptr<QPropertyAnimation> m_animation;
    // The shaped text; cutIntoPieces() makes it again after the document
    // changed.
    std::vector<Piece> m_pieces;
    qreal m_widestPiece = 0;
    bool m_shaped = false;
    int m_glyphsLastPainted = 0;
};
