#include "View/Utility/Text/TextCut.h"

#include "View/Utility/Text/TextWork.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Characters shaped at once: a few words.
constexpr int chunkLength = 64;

// The code point that starts at `at`.
uint codePointAt(const QString& text, int at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    return c.unicode();
}

// Whether the character at `at` belongs to the cluster before it: the second
// half of a surrogate pair, a combining mark (variation selectors are marks
// too) or a joiner. A chunk never ends before one.
bool continuesCluster(const QString& text, int at)
{
    if (text.at(at).isLowSurrogate())
        return true;
    const uint c = codePointAt(text, at);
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
    int end = 0;
    // What the measured chunks add up to, and what the stretch measures at
    // least (less a margin for each edge between chunks).
    qreal sum = 0;
    qreal least = 0;
    int chunks = 0;
};

// Measures text[from, to) a chunk at a time until it is surely wider than
// `width`, or the end, or `cap` characters; a stretch TextCut always keeps is
// measured whole. What the shaping across a chunk's edge changes (a kerning
// pair, a joining form, a ligature) is far less than a line's height. The
// sum is exact for a stretch measured whole without tabs.
Reach reach(const QString& text, int from, int to, const QFontMetricsF& metrics, qreal width, int cap)
{
    const qreal margin = metrics.height();
    Reach r;
    r.end = from;
    while (r.end < to) {
        int end = to - from <= TextCut::alwaysKept ? to : std::min(to, r.end + chunkLength);
        const int longest = std::min(to, end + chunkLength);
        while (end < longest && continuesCluster(text, end))
            ++end;
        // A tab reaches the next tab stop from wherever it stands: measured
        // alone it may count more than it takes, so it counts as nothing.
        r.sum += metrics.horizontalAdvance(text.mid(r.end, end - r.end).remove(QLatin1Char('\t')));
        TextWork::measured(end - r.end);
        r.end = end;
        ++r.chunks;
        r.least = r.sum - (r.chunks - 1) * margin;
        if (r.least > width + margin || r.end - from >= cap)
            break;
    }
    return r;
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

QString TextCut::line(const QString& text, const QFont& font, qreal width)
{
    if (text.size() <= alwaysKept)
        return text;
    const QFontMetricsF metrics(font);
    const Reach r = reach(text, 0, text.size(), metrics, width, characterCap(metrics, width));
    return r.end < text.size() ? text.left(r.end) : text;
}

TextCut::Block TextCut::block(const QString& text, const QFont& font, int width, int height)
{
    const QFontMetricsF metrics(font);
    // Room for a line: its width, and a line's height more for the spaces a
    // wrapped line hangs past its end. A line takes at least one line's
    // room; the block keeps what its lines can fill (and, as every stretch
    // kept, a margin past it: the word that does not fit the last line).
    const qreal lineRoom = width + metrics.height();
    qreal left = linesShown(metrics, height) * lineRoom;
    Block block;
    int start = 0;
    for (;;) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const Reach r = reach(text, start, end, metrics, left, characterCap(metrics, left));
        if (start > 0)
            block.text += QLatin1Char('\n');
        const QStringRef kept = text.midRef(start, r.end - start);
        block.text += kept;
        // A line that may fit is measured whole, as the painter measures it
        // (one whose measure stops at a length variant's mark too).
        int lineWidth = width + 1;
        if (r.end == end && r.chunks <= 1 && !kept.contains(QLatin1Char('\t'))) {
            lineWidth = qRound(r.sum);
        } else if ((r.end == end && r.least <= width) || kept.contains(QChar(ushort(0x9c)))) {
            lineWidth = QFontMetrics(font).horizontalAdvance(kept.toString());
            TextWork::measured(kept.size());
        }
        block.width = std::max(block.width, lineWidth);
        left -= std::max(lineRoom, r.least);
        if (r.end < end || end == text.size() || left <= 0)
            break;
        start = end + 1;
    }
    if (block.text.size() == text.size())
        block.text = text;
    return block;
}
