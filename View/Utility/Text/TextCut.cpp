#include "View/Utility/Text/TextCut.h"

#include "View/Utility/Text/DirectionScan.h"
#include "View/Utility/Text/TextWork.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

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
    // The stretch measured last, text[start, end).
    int start = 0;
    int end = 0;
    // What the measured chunks add up to, and what they measure at least
    // (less a margin for each edge between chunks of one stretch; stretches
    // at different levels are shaped apart), with the characters measured:
    // those of stretches measured before too.
    qreal sum = 0;
    qreal least = 0;
    int chunks = 0;
    int edges = 0;
    int characters = 0;
};

// Measures text[from, to) a chunk at a time from its start, or from its end
// backwards, until what `before` measured and it are surely wider than
// `width`, or the other end, or `cap` characters in all; a stretch TextCut
// always keeps is measured whole. What the shaping across a chunk's edge
// changes (a kerning pair, a joining form, a ligature) is far less than a
// line's height. The sum is exact for a stretch measured whole without tabs.
Reach reach(const QString& text, int from, int to, const QFontMetricsF& metrics, qreal width, int cap,
            bool fromEnd = false, const Reach& before = Reach())
{
    const qreal margin = metrics.height();
    const bool whole = to - from <= TextCut::alwaysKept;
    Reach r = before;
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
        if (r.chunks > before.chunks)
            ++r.edges;
        r.characters += end - start;
        ++r.chunks;
        r.least = r.sum - r.edges * margin;
        if (r.least > width + margin || r.characters >= cap)
            break;
    }
    if (fromEnd)
        r.end = to;
    else
        r.start = from;
    return r;
}

// Whether a measure has surely gone past `width`, or as far as it may.
bool reached(const Reach& r, const QFontMetricsF& metrics, qreal width, int cap)
{
    return r.least > width + metrics.height() || r.characters >= cap;
}

// A stretch of a line that is kept, text[start, end).
struct Kept
{
    int start = 0;
    int end = 0;
};

// The stretches of a line that show from its left edge up to where they
// surely pass a width: the line is drawn as its levels order it, every
// stretch at a level or deeper reversed when the level is odd. A walk over
// a stretch at one level takes what is at that level and the deeper
// stretches it holds in the order they are drawn, from its start when the
// level is even and from its end when odd, measuring each piece at one
// level by itself, until the width is surely passed: all a line shows of
// itself and a line's height more, not a character more than the cap.
struct VisibleWalk
{
    const QString& text;
    const std::vector<quint8>& levels;
    const QFontMetricsF& metrics;
    qreal width;
    int cap;
    Reach measured;
    bool done = false;
    std::vector<Kept> kept;

    quint8 levelAt(int at) const { return levels[size_t(at)]; }

    // text[from, to), all of it at `level` or deeper.
    void stretch(int from, int to, int level)
    {
        const bool fromEnd = level % 2 != 0;
        int at = fromEnd ? to : from;
        while (!done && (fromEnd ? at > from : at < to)) {
            // The piece at `level`, or the deeper stretch, next in the walk.
            const bool deeper = levelAt(fromEnd ? at - 1 : at) > level;
            int other = at;
            if (fromEnd) {
                while (other > from && (levelAt(other - 1) > level) == deeper)
                    --other;
            } else {
                while (other < to && (levelAt(other) > level) == deeper)
                    ++other;
            }
            const int start = std::min(at, other);
            const int end = std::max(at, other);
            if (deeper) {
                stretch(start, end, level + 1);
            } else {
                measured = reach(text, start, end, metrics, width, cap, fromEnd, measured);
                kept.push_back({measured.start, measured.end});
                done = reached(measured, metrics, width, cap);
            }
            at = other;
        }
    }
};

// The stretches of the line text[from, to) that a room `width` wide shows
// from its left edge, in the order of the text; `r` measured the line from
// that edge in the order of the text, which is the order it is drawn in
// when all of it is at the paragraph's level.
std::vector<Kept> visibleStretches(const QString& text, int from, int to, const Reach& r,
                                   const std::vector<quint8>& levels, int base, const QFontMetricsF& metrics,
                                   qreal width, int cap)
{
    if (std::all_of(levels.begin() + from, levels.begin() + to, [&](quint8 l) { return l == base; }))
        return {{r.start, r.end}};
    VisibleWalk walk {text, levels, metrics, width, cap, {}, false, {}};
    walk.stretch(from, to, base);
    std::sort(walk.kept.begin(), walk.kept.end(), [](const Kept& a, const Kept& b) { return a.start < b.start; });
    return walk.kept;
}

// One character of each script the part of the line text[from, to) that
// is not kept holds, past the common and inherited ones: the fonts a line's
// characters are drawn in make its height.
std::vector<int> droppedScripts(const QString& text, int from, int to, const std::vector<Kept>& kept)
{
    std::vector<int> found;
    std::vector<bool> seen(QChar::ScriptCount, false);
    size_t k = 0;
    for (int at = from; at < to; ++at) {
        while (k < kept.size() && kept[k].end <= at)
            ++k;
        if (k < kept.size() && kept[k].start <= at) {
            at = kept[k].end - 1;
            continue;
        }
        if (text.at(at).isLowSurrogate())
            continue;
        const QChar::Script script = QChar::script(DirectionScan::codePointAt(text, at));
        if (script <= QChar::Script_Common || seen[size_t(script)])
            continue;
        seen[size_t(script)] = true;
        found.push_back(at);
    }
    return found;
}

// A line that is kept: its stretches, and a character of each script of
// what is dropped.
struct KeptLine
{
    std::vector<Kept> stretches;
    std::vector<int> scripts;
};

constexpr ushort lrm = 0x200e;
constexpr ushort rlm = 0x200f;

// What is kept of the lines of a text, each kept character drawn at the
// level the whole text draws it at, whatever is dropped around it: a stretch
// at the paragraph's level follows a mark of the paragraph's direction (the
// weak and neutral characters in it then lean the paragraph's way, as they
// do in the whole text), a deeper stretch stands inside embeddings up to
// its level under an override of its level's direction. The text's own
// embeddings, overrides and isolates are dropped (an isolate's opening and
// closing each become a mark at its level, where they part the runs around
// them); a formatting character that joins or parts letters stays where
// it is. The text ends with a mark of the paragraph's direction after a
// deeper stretch, so that no white space at its end goes to the
// paragraph's level.
class KeptText
{
public:
    KeptText(const QString& text, const std::vector<quint8>& levels, bool rightToLeft)
        : m_text(text)
        , m_levels(levels)
        , m_base(rightToLeft ? 1 : 0)
        , m_paragraph(DirectionScan::paragraph(rightToLeft))
        , m_state(m_paragraph)
    {
    }

    void addLine(const KeptLine& line)
    {
        if (!m_kept.isEmpty())
            m_kept += QLatin1Char('\n');
        m_kept += baseMark();
        m_level = m_base;
        // The characters of the dropped part's scripts go where the line
        // ends as it is drawn from the left: past all the room shows.
        if (m_base == 1 && !line.scripts.empty()) {
            addScripts(line.scripts);
            close();
            m_kept += baseMark();
            m_level = m_base;
        }
        for (const Kept& k : line.stretches) {
            for (int at = k.start; at < k.end; ++at)
                add(at);
        }
        if (m_base == 0 && !line.scripts.empty()) {
            close();
            m_kept += baseMark();
            addScripts(line.scripts);
        }
        close();
    }

    QString text()
    {
        if (m_deeperLast)
            m_kept += baseMark();
        return m_kept;
    }

private:
    QChar baseMark() const { return QChar(m_base ? rlm : lrm); }

    void add(int at)
    {
        const QChar c = m_text.at(at);
        const ushort u = c.unicode();
        if (u >= 0x202a && u <= 0x202e)
            return;
        const int level = m_levels[size_t(at)];
        QChar unit = c;
        if (u >= 0x2066 && u <= 0x2069)
            unit = QChar(level % 2 ? rlm : lrm);
        const bool follows = c.isLowSurrogate() || QChar::direction(u) == QChar::DirBN;
        if (!follows && level != m_level) {
            if (level == m_base) {
                close();
                m_kept += baseMark();
            } else {
                DirectionScan::State wanted = m_paragraph;
                for (int l = m_base; l < level;) {
                    l = level % 2 ? (l + 1) | 1 : (l + 2) & ~1;
                    using Lean = DirectionScan::Lean;
                    wanted.open.push_back({l, l == level ? (level % 2 ? Lean::Right : Lean::Left) : Lean::None, false});
                }
                m_kept += DirectionScan::bridge(m_state, wanted, {});
                m_state = std::move(wanted);
            }
            m_level = level;
        }
        m_deeperLast = m_level != m_base;
        m_kept += unit;
    }

    // Characters standing for the scripts of what is dropped, under an
    // override two levels above the paragraph's, apart from the rest.
    void addScripts(const std::vector<int>& scripts)
    {
        if (scripts.empty())
            return;
        using Lean = DirectionScan::Lean;
        DirectionScan::State wanted = m_paragraph;
        wanted.open.push_back({m_base + 2, m_base ? Lean::Right : Lean::Left, false});
        m_kept += DirectionScan::bridge(m_state, wanted, {});
        m_state = std::move(wanted);
        for (const int at : scripts) {
            m_kept += m_text.at(at);
            if (at + 1 < m_text.size() && m_text.at(at).isHighSurrogate() && m_text.at(at + 1).isLowSurrogate())
                m_kept += m_text.at(at + 1);
        }
        m_level = m_base + 2;
        m_deeperLast = true;
    }

    void close()
    {
        m_kept += DirectionScan::bridge(m_state, m_paragraph, {});
        m_state = m_paragraph;
    }

    const QString& m_text;
    const std::vector<quint8>& m_levels;
    const int m_base;
    const DirectionScan::State m_paragraph;
    DirectionScan::State m_state;
    int m_level = 0;
    bool m_deeperLast = false;
    QString m_kept;
};

// Whether every kept character of `lines` is at the paragraph's level: the
// kept text is then what the whole text holds, in its order.
bool allAtBase(const std::vector<KeptLine>& lines, const std::vector<quint8>& levels, int base)
{
    for (const KeptLine& line : lines) {
        if (!line.scripts.empty())
            return false;
        for (const Kept& k : line.stretches) {
            for (int at = k.start; at < k.end; ++at) {
                if (levels[size_t(at)] != base)
                    return false;
            }
        }
    }
    return true;
}

// The kept lines as they stand in the text, separated by new-lines.
QString plainLines(const QString& text, const std::vector<KeptLine>& lines)
{
    QString kept;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            kept += QLatin1Char('\n');
        for (const Kept& k : lines[i].stretches)
            kept += text.midRef(k.start, k.end - k.start);
    }
    return kept;
}

// The text of the kept lines, each kept character at the level the whole
// text draws it at.
QString keptText(const QString& text, const std::vector<KeptLine>& lines, const std::vector<quint8>& levels,
                 bool rightToLeft)
{
    if (allAtBase(lines, levels, rightToLeft ? 1 : 0))
        return plainLines(text, lines);
    KeptText kept(text, levels, rightToLeft);
    for (const KeptLine& line : lines)
        kept.addLine(line);
    return kept.text();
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
        // right-to-left line's end, runs of the other direction by their
        // ends that show). One that fits is kept as below.
        int firstEnd = text.indexOf(QLatin1Char('\n'));
        if (firstEnd < 0)
            firstEnd = text.size();
        const bool rightToLeft = direction == Qt::RightToLeft;
        const Reach r = reach(text, 0, firstEnd, metrics, width, cap, rightToLeft);
        if (r.start > 0 || r.end < firstEnd) {
            const std::vector<quint8> levels = DirectionScan::levels(text, rightToLeft);
            KeptLine line;
            line.stretches =
                visibleStretches(text, 0, firstEnd, r, levels, rightToLeft ? 1 : 0, metrics, width, cap);
            line.scripts = droppedScripts(text, 0, firstEnd, line.stretches);
            return keptText(text, {line}, levels, rightToLeft);
        }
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
    // The lines are drawn as lines of one paragraph: a character's level may
    // hang on what lies lines away. They are resolved once, for the first
    // line wider than the block.
    std::vector<quint8> levels;
    std::vector<KeptLine> kept;
    bool cut = false;
    int start = 0;
    for (;;) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const Reach r = reach(text, start, end, metrics, lineRoom, cap, rightToLeft);
        const bool wholeLine = r.start == start && r.end == end;
        KeptLine line;
        if (wholeLine) {
            line.stretches.push_back({start, end});
        } else {
            if (!cut)
                levels = DirectionScan::levels(text, rightToLeft);
            cut = true;
            line.stretches =
                visibleStretches(text, start, end, r, levels, rightToLeft ? 1 : 0, metrics, lineRoom, cap);
            line.scripts = droppedScripts(text, start, end, line.stretches);
        }
        kept.push_back(std::move(line));
        // A line that may fit is measured whole, as the painter measures it
        // (one whose measure stops at a length variant's mark too).
        int lineWidth = width + 1;
        const QStringRef whole = text.midRef(start, end - start);
        if (wholeLine && r.chunks <= 1 && !whole.contains(QLatin1Char('\t'))) {
            lineWidth = qRound(r.sum);
        } else if ((wholeLine && r.least <= width) || (!wholeLine && whole.contains(QChar(ushort(0x9c))))) {
            const QString shown = wholeLine ? whole.toString() : plainLines(text, {kept.back()});
            lineWidth = QFontMetrics(font).horizontalAdvance(shown);
            TextWork::measured(shown.size());
        }
        block.width = std::max(block.width, lineWidth);
        if (--lines <= 0 || end == text.size())
            break;
        start = end + 1;
    }
    if (!cut) {
        block.text = plainLines(text, kept);
        if (block.text.size() == text.size())
            block.text = text;
    } else {
        block.text = keptText(text, kept, levels, rightToLeft);
    }
    return block;
}
