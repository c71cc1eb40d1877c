#pragma once

#include <QString>

class QFont;

// Where a text stops mattering to what a room shows of it. Widgets cut
// their captions and texts here before they measure, shape or lay them out,
// so that what a long text costs is bounded by the room it is shown in, not
// by its length.
//
// A line is measured in its own font a chunk at a time from the edge it is
// drawn from (its start; its end where a right-to-left line is drawn from
// the left without wrapping) and kept until it is surely wider than the room
// (each edge between chunks given a margin for the shaping across it); a
// block keeps the lines its height shows, each cut so. What is kept holds
// all the room shows and a line's width more, so line breaks, elision and
// the order of mixed directions come out as for the whole text. A line
// wider than the room whose characters stand at other levels than its
// paragraph's is kept as it is drawn: the levels of the whole text
// (DirectionScan) order it into stretches drawn reversed or not, and the
// stretches that show from the edge are kept (a run of the other direction
// by its end that shows, a number or a deeper run in it by its start). Then
// every kept character is written at the level the whole text draws it at,
// whatever was dropped around it. A run of characters that take no room (a
// flood of combining marks) is cut after as many characters as the room
// could hold at the narrowest.
// GUI thread.
class TextCut
{
public:
    // A text of at most this many characters is never cut: measuring it
    // costs little.
    static constexpr int alwaysKept = 256;

    // The start of `text`, taken as one line (a new-line is one more
    // character), that a line `width` pixels wide can show: what elision in
    // reading order keeps. Given a paragraph `direction`, the text is drawn
    // unwrapped from the line's left edge instead, where only its first line
    // shows: when that line is wider than the room, what shows at that edge
    // is kept (a right-to-left line's end; a run of the other direction
    // crossing the cut by its end that shows).
    static QString line(const QString& text, const QFont& font, qreal width,
                        Qt::LayoutDirection direction = Qt::LayoutDirectionAuto);

    struct Block
    {
        // The kept lines, separated by new-lines.
        QString text;
        // The widest kept line as QFontMetrics measures it; any width above
        // `width` when a line is wider than the block.
        int width = 0;
        // The direction of the whole text (its first strong character's),
        // in which the kept lines are laid out: a right-to-left line wider
        // than the block keeps its end.
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };
    // The lines of `text` (separated by new-lines) that a block `width`
    // pixels wide and `height` high shows, drawn from its left edge and none
    // of them wrapped (a block is as wide as its widest line; one wider than
    // the block is clipped at its edge): the first lines the height holds,
    // each from the edge it is drawn from up to where it surely passes the
    // block's width.
    static Block block(const QString& text, const QFont& font, int width, int height);
};
