#pragma once

#include <QString>

class QFont;

// Where a text stops mattering to what a room shows of it. Widgets cut
// their captions and texts here before they measure, shape or lay them out,
// so that what a long text costs is bounded by the room it is shown in, not
// by its length.
//
// A line is measured in its own font a chunk at a time from its start and
// kept until it is surely wider than the room (each edge between chunks
// given a margin for the shaping across it); a block keeps its lines while
// they can still fill its height. What is kept holds all the room shows and
// a line's width more, so line breaks, elision and the order of mixed
// directions come out as for the whole text. Only a run that is wider than
// the whole room on its own, without a break opportunity or made of
// characters that take no room (a flood of combining marks), is cut in
// reading order where the room is surely passed: a right-to-left word wider
// than the room then shows its start where the whole word would show its end.
// GUI thread.
class TextCut
{
public:
    // A text of at most this many characters is never cut: measuring it
    // costs little.
    static constexpr int alwaysKept = 256;

    // The start of `text`, taken as one line (a new-line is one more
    // character), that a line `width` pixels wide can show.
    static QString line(const QString& text, const QFont& font, qreal width);

    struct Block
    {
        // The kept lines, separated by new-lines.
        QString text;
        // The widest kept line as QFontMetrics measures it; any width above
        // `width` when a line is wider than the block.
        int width = 0;
    };
    // The lines of `text` (separated by new-lines) that a block `width`
    // pixels wide and `height` high shows, wrapped at words where they are
    // wider: the first lines, each up to where what is kept surely fills the
    // block.
    static Block block(const QString& text, const QFont& font, int width, int height);
};
