#include "View/Utility/Text/TextCut.h"

#include "View/Utility/Text/DirectionScan.h"
#include "View/Utility/Text/TextWork.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Characters shaped at once: a few words.
constexpr int chunkLength = 64;

// Whether the character at `at` belongs to the cluster before it: the second
// half of a surrogate pair, a combining mark (variation selectors are marks
// too) or a joiner. A chunk never ends before one.
bool continuesCluster(const QString& text, int at)
{
    if (text.at(at).isLowSurrogate())
        return true;
    const uint c = DirectionScan::codePointAt(text, at);
    if (c == 0x200C || c == 0x200D)
        return true;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The narrowest advance a character that takes room has in the font: the
// spaces down to the hair space, thin letters and points; never below a
// 64th of the line height.
qreal smallestAdvance(const QFontMetricsF& metrics)
{
    static const ushort narrow[] = {' ', 0x200A, 0x2009, 0x2006, '.', ',', '\'', '|', '!', 'i', 'l', 'j'};
    qreal least = metrics.height();
    for (const ushort c : narrow) {
        const qreal advance = metrics.horizontalAdvance(QChar(c));
        if (advance > 0)
            least = std::min(least, advance);
    }
    return std::max(least, metrics.height() / 64);
}

// How far a walk to `width` pixels goes at most, in characters: four to
// every narrowest character the width holds (a character with its marks, a
// surrogate pair or a joined sequence), whatever the characters measure.
int characterCap(const QFontMetricsF& metrics, qreal width)
{
    const qreal columns = std::ceil(std::max<qreal>(0, width + metrics.height()) / smallestAdvance(metrics));
    return int(std::min<qreal>(4 * columns + 2 * chunkLength, 1 << 28));
}

struct Reach
{
    // The stretch measured, text[start, end).
    int start = 0;
    int end = 0;
    // What the measured chunks add up to, and what the stretch measures at
    // least (less a margin for each edge between chunks).
    qreal sum = 0;
    qreal least = 0;
    int chunks = 0;
};

// Measures text[from, to) a chunk at a time from its start, or from its end
// backwards, until it is surely wider than `width`, or the other end, or
// `cap` characters; a stretch TextCut always keeps is measured whole. What
// the shaping across a chunk's edge changes (a kerning pair, a joining form,
// a ligature) is far less than a line's height. The sum is exact for a
// stretch measured whole without tabs.
Reach reach(const QString& text, int from, int to, const QFontMetricsF& metrics, qreal width, int cap,
            bool fromEnd = false)
{
    const qreal margin = metrics.height();
    const bool whole = to - from <= TextCut::alwaysKept;
    Reach r;
    r.start = r.end = fromEnd ? to : from;
    while (fromEnd ? r.start > from : r.end < to) {
        int start = r.end;
        int end = whole ? to : std::min(to, r.end + chunkLength);
        if (fromEnd) {
            end = r.start;
            start = whole ? from : std::max(from, r.start - chunkLength);
            // A chunk never starts inside a character's cluster either.
            const int longest = std::max(from, start - chunkLength);
            while (start > longest && continuesCluster(text, start))
                --start;
        } else {
            const int longest = std::min(to, end + chunkLength);
            while (end < longest && continuesCluster(text, end))
                ++end;
        }
        // A tab reaches the next tab stop from wherever it stands: measured
        // alone it may count more than it takes, so it counts as nothing.
        r.sum += metrics.horizontalAdvance(text.mid(start, end - start).remove(QLatin1Char('\t')));
        TextWork::measured(end - start);
        r.start = start;
        r.end = end;
        ++r.chunks;
        r.least = r.sum - (r.chunks - 1) * margin;
        if (r.least > width + margin || (fromEnd ? to - r.start : r.end - from) >= cap)
            break;
    }
    if (fromEnd)
        r.end = to;
    else
        r.start = from;
    return r;
}

struct Run
{
    int start = 0;
    int end = 0;
};

// A line of `rightToLeft` paragraph direction, text[from, to), drawn from
// its left edge, is cut at `cut`: after its start is kept (left to right),
// before its end (right to left). When the cut falls inside a run of the
// other direction that goes on past it, that run is drawn reversed: the
// whole line shows the run's far end next to what is kept, not the part
// next to the cut. Answers that run (with its numbers and marks), if any.
// Only characters' directions are read (under the embeddings, overrides and
// isolates open at the line's start, `open`, and those the line opens),
// nothing is measured.
std::optional<Run> crossedRun(const QString& text, int from, int to, int cut, bool rightToLeft,
                              const DirectionScan::State& open)
{
    using Lean = DirectionScan::Lean;
    const Lean own = rightToLeft ? Lean::Right : Lean::Left;
    const Lean other = rightToLeft ? Lean::Left : Lean::Right;
    DirectionScan scan(text, from, open);
    // The first character of the other direction since the last of the
    // line's own before the cut, and the last strong character there.
    Run run {-1, -1};
    Lean lastStrong = Lean::None;
    for (int i = from; i < cut; ++i) {
        const Lean lean = scan.leanAt(i);
        if (lean == own) {
            run.start = -1;
            lastStrong = own;
        } else if (lean == other) {
            if (run.start < 0)
                run.start = i;
            lastStrong = other;
        }
    }
    int i = cut;
    if (!rightToLeft) {
        // The last strong character kept leans the other way...
        if (lastStrong != other)
            return std::nullopt;
    } else {
        // ...or the first one past the cut does, after some of the run.
        while (i < to && scan.leanAt(i) != Lean::Left && scan.leanAt(i) != Lean::Right)
            ++i;
        if (i >= to || scan.leanAt(i) != other || run.start < 0)
            return std::nullopt;
    }
    // The run goes on past the cut until the line's own direction.
    for (; i < to; ++i) {
        const Lean lean = scan.leanAt(i);
        if (lean == own)
            break;
        if (lean != Lean::None)
            run.end = i + 1;
    }
    if (run.end <= cut)
        return std::nullopt;
    while (run.end < to && continuesCluster(text, run.end))
        ++run.end;
    return run;
}

// What is kept of the line text[from, to) that `r` cut, drawn unwrapped in
// a `rightToLeft` paragraph from its left edge: what reaches `width` from
// that edge, a run of the other direction crossing the cut taken from the
// end that shows. `open` is what is open at the line's start, in the whole
// text and in what is kept before the line alike. Where a stretch before a
// kept one is dropped, what it opens and closes is put back in its place,
// so that each kept character stands under the embeddings, overrides and
// isolates it stands under in the whole text.
QString keptLine(const QString& text, int from, int to, const Reach& r, bool rightToLeft,
                 const QFontMetricsF& metrics, qreal width, int cap, const DirectionScan::State& open)
{
    DirectionScan scan(text, from, open);
    const auto rest = [&](int at) { return QStringView(text).mid(at, to - at); };
    const int cut = rightToLeft ? r.start : r.end;
    const std::optional<Run> run = crossedRun(text, from, to, cut, rightToLeft, open);
    if (!run) {
        if (!rightToLeft)
            return text.mid(from, r.end - from);
        return DirectionScan::bridge(open, scan.stateAt(r.start), rest(r.start)) + text.midRef(r.start, to - r.start);
    }
    if (!rightToLeft) {
        const Reach tail = reach(text, run->start, run->end, metrics, width, cap, true);
        const DirectionScan::State before = scan.stateAt(run->start);
        return text.mid(from, run->start - from) +
               DirectionScan::bridge(before, scan.stateAt(tail.start), rest(tail.start)) +
               text.midRef(tail.start, run->end - tail.start);
    }
    const Reach head = reach(text, run->start, run->end, metrics, width, cap);
    QString kept = DirectionScan::bridge(open, scan.stateAt(run->start), rest(run->start));
    kept += text.midRef(run->start, head.end - run->start);
    const DirectionScan::State headEnd = scan.stateAt(head.end);
    kept += DirectionScan::bridge(headEnd, scan.stateAt(run->end), rest(run->end));
    kept += text.midRef(run->end, to - run->end);
    return kept;
}

// How many of the lines drawText lays out in a rectangle `height` high start
// inside it: lines as high as the font's (a line is never lower; one with
// glyphs of a higher fallback font is higher and lets fewer in). A font
// whose lines do not move down shows them all: as many as a text can have.
int linesShown(const QFontMetricsF& metrics, int height)
{
    constexpr int most = 1 << 20;
    const qreal leading = metrics.leading();
    const qreal lineHeight = metrics.height();
    if (lineHeight + leading <= 0)
        return most;
    qreal y = -leading;
    int lines = 0;
    for (;;) {
        y = std::ceil(y + leading);
        if ((lines > 0 && y >= height) || lines == most)
            return lines;
        ++lines;
        y += lineHeight;
    }
}

} // namespace

QString TextCut::line(const QString& text, const QFont& font, qreal width, Qt::LayoutDirection direction)
{
    if (text.size() <= alwaysKept)
        return text;
    const QFontMetricsF metrics(font);
    const int cap = characterCap(metrics, width);
    if (direction != Qt::LayoutDirectionAuto) {
        // Drawn unwrapped from the left edge, only the first line shows: of
        // one wider than the room, what shows at that edge is kept (a
        // right-to-left line's end). One that fits is kept as below.
        int firstEnd = text.indexOf(QLatin1Char('\n'));
        if (firstEnd < 0)
            firstEnd = text.size();
        const bool rightToLeft = direction == Qt::RightToLeft;
        const Reach r = reach(text, 0, firstEnd, metrics, width, cap, rightToLeft);
        if (r.start > 0 || r.end < firstEnd)
            return keptLine(text, 0, firstEnd, r, rightToLeft, metrics, width, cap,
                            DirectionScan::paragraph(rightToLeft));
    }
    const Reach r = reach(text, 0, text.size(), metrics, width, cap);
    return r.end < text.size() ? text.left(r.end) : text;
}

TextCut::Block TextCut::block(const QString& text, const QFont& font, int width, int height)
{
    const QFontMetricsF metrics(font);
    // A block is as wide as its widest line, so its lines are never wrapped:
    // a line wider than the block is clipped at its edge, and each line takes
    // one line of the block's height whatever its length. Each line is kept
    // from the edge it is drawn from up to where it surely passes the
    // block's width (a line's height more for the spaces a line may hang
    // past it), and the lines below what the block's height shows are
    // dropped.
    const qreal lineRoom = width + metrics.height();
    const int cap = characterCap(metrics, lineRoom);
    int lines = linesShown(metrics, height);
    Block block;
    block.direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const bool rightToLeft = block.direction == Qt::RightToLeft;
    // The lines are drawn as lines of one paragraph: what a line leaves
    // open goes on over the lines below. A cut line ends with what its
    // dropped part opens and closes.
    DirectionScan whole(text, 0, DirectionScan::paragraph(rightToLeft));
    bool cut = false;
    int start = 0;
    for (;;) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const Reach r = reach(text, start, end, metrics, lineRoom, cap, rightToLeft);
        if (start > 0)
            block.text += QLatin1Char('\n');
        const bool wholeLine = r.start == start && r.end == end;
        QString kept = text.mid(start, end - start);
        if (!wholeLine) {
            cut = true;
            const DirectionScan::State open = whole.stateAt(start);
            kept = keptLine(text, start, end, r, rightToLeft, metrics, lineRoom, cap, open);
            const DirectionScan::State reached = DirectionScan(kept, 0, open).stateAt(kept.size());
            kept += DirectionScan::bridge(reached, whole.stateAt(end), QStringView(text).mid(end));
        }
        block.text += kept;
        // A line that may fit is measured whole, as the painter measures it
        // (one whose measure stops at a length variant's mark too).
        int lineWidth = width + 1;
        if (wholeLine && r.chunks <= 1 && !kept.contains(QLatin1Char('\t'))) {
            lineWidth = qRound(r.sum);
        } else if ((wholeLine && r.least <= width) || kept.contains(QChar(ushort(0x9c)))) {
            lineWidth = QFontMetrics(font).horizontalAdvance(kept);
            TextWork::measured(kept.size());
        }
        block.width = std::max(block.width, lineWidth);
        if (--lines <= 0 || end == text.size())
            break;
        start = end + 1;
    }
    if (!cut && block.text.size() == text.size())
        block.text = text;
    return block;
}
