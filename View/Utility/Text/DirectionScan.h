#pragma once

#include <QString>

#include <vector>

// Which way the characters of one line lean once its explicit formatting is
// taken into account: a walk from the line's start that keeps the
// embeddings, overrides and isolates open at each character as the bidi
// algorithm does (levels up to 125, a closing of an embedding or override
// closes the innermost one, a closing of an isolate closes it and all opened
// inside it, a closing with nothing to close does nothing). A character
// under an override leans the override's way; the formatting characters
// lean no way. Only characters' directions are read: nothing is measured or
// shaped. GUI thread.
class DirectionScan
{
public:
    // A strong left-to-right or right-to-left character, a number (which
    // follows the run it stands in) or neither.
    enum class Lean { None, Left, Right, Number };

    // What is open before a character: the embeddings, overrides and
    // isolates above the paragraph's own level, and those past the deepest
    // level that are only counted.
    struct State
    {
        struct Open
        {
            int level = 0;
            Lean override = Lean::None;
            bool isolate = false;
        };
        std::vector<Open> open;
        int overflowIsolates = 0;
        int overflowEmbeddings = 0;
        int isolates = 0;
    };

    // What is open at the start of a `rightToLeft` paragraph: nothing.
    static State paragraph(bool rightToLeft);

    // A walk over `text` from `from`, where `start` is open. The paragraph
    // goes on to the text's end (the lines of a text are lines of one
    // paragraph): an isolate's direction may come from a later line.
    DirectionScan(const QString& text, int from, State start);

    // The lean of the character at `at`, from the line's formatting before
    // it. The walk goes forward only: `at` is never before an earlier `at`.
    Lean leanAt(int at);

    // What is open before the character at `at` (or the line's end); the
    // walk goes forward only, as for leanAt.
    const State& stateAt(int at);

    // Formatting characters that, after a text whose formatting leaves
    // `reached` open, leave `wanted` open: closings down to what both have
    // in common, then openings. Of the levels past the deepest, which change
    // nothing but what later closings close, no more are opened than the
    // closings `rest` (what may follow) holds.
    static QString bridge(const State& reached, const State& wanted, QStringView rest);

    // The code point that starts at `at` (a lone surrogate as itself).
    static uint codePointAt(const QString& text, int at);

    // The embedding level each UTF-16 unit of `text` is drawn at when the
    // text is laid out as one `rightToLeft` paragraph, as QTextLayout
    // resolves it: the explicit levels of the walk above, then the weak
    // types (marks after the character before them, numbers after an Arabic
    // letter become Arabic numbers, separators and terminators between and
    // next to numbers join them, numbers after a left-to-right letter lean
    // left), paired brackets, the neutrals between strong characters and
    // numbers, the implicit levels, the formatting characters at the level
    // of the lower of their neighbours and the white space at the text's
    // end and before a tab at the paragraph's. A new-line or a carriage
    // return counts as white space, the separator drawText makes of it.
    // Only characters' directions are read; linear in the text's length.
    static std::vector<quint8> levels(const QString& text, bool rightToLeft);

private:
    void step();
    // Whether the isolate the first-strong isolate at `at` opens is right to
    // left: its first strong character up to its closing is.
    bool isolateIsRightToLeft(int at) const;

    const QString& m_text;
    int m_at;
    State m_state;
};
