#pragma once

#include <QGraphicsTextItem>
#include <QRectF>

#include <memory>

class QPropertyAnimation;

// One information line of the play-information panel: a text item inside a
// clipping box that, while its text is wider than the box, rests at the
// box's left edge, scrolls out to the left and scrolls in from the right,
// over and over. Each phase starts when the previous one's animation ends,
// so the line keeps moving without anything else repainting the page. The
// animation follows the toolkit's animation clock. GUI thread.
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

private:
    // Starts the phase `m_phase` names when the animation has stopped, then
    // names the one after it.
    void startNextPhase();

    Phase m_phase = Rest;
    bool m_scrolling = false;
    QRectF m_box;
    double m_textWidth = 0;
    std::unique_ptr<QPropertyAnimation> m_animation;
};
