#include "View/Utility/Text/DirectionScan.h"

#include <QChar>
#include <QStringView>

#include <algorithm>
#include <utility>

namespace {

// The deepest embedding level; an opening past it is only counted, so that
// its closing closes nothing else.
constexpr int deepest = 125;

constexpr ushort lre = 0x202a;
constexpr ushort rle = 0x202b;
constexpr ushort pdf = 0x202c;
constexpr ushort lro = 0x202d;
constexpr ushort rlo = 0x202e;
constexpr ushort lri = 0x2066;
constexpr ushort rli = 0x2067;
constexpr ushort pdi = 0x2069;

int nextLevel(int level, bool rightToLeft)
{
    return rightToLeft ? (level + 1) | 1 : (level + 2) & ~1;
}

bool sameOpen(const DirectionScan::State::Open& a, const DirectionScan::State::Open& b)
{
    return a.level == b.level && a.override == b.override && a.isolate == b.isolate;
}

// The character that opens `open` over its enclosing level.
QChar opening(const DirectionScan::State::Open& open)
{
    const bool odd = open.level % 2 != 0;
    if (open.isolate)
        return QChar(odd ? rli : lri);
    if (open.override == DirectionScan::Lean::Left)
        return QChar(lro);
    if (open.override == DirectionScan::Lean::Right)
        return QChar(rlo);
    return QChar(odd ? rle : lre);
}

} // namespace

DirectionScan::State DirectionScan::paragraph(bool rightToLeft)
{
    State state;
    state.open.push_back({rightToLeft ? 1 : 0, Lean::None, false});
    return state;
}

DirectionScan::DirectionScan(const QString& text, int from, State start)
    : m_text(text)
    , m_at(from)
    , m_state(std::move(start))
{
}

uint DirectionScan::codePointAt(const QString& text, int at)
{
    const QChar c = text.at(at);
    if (c.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return QChar::surrogateToUcs4(c, text.at(at + 1));
    return c.unicode();
}

DirectionScan::Lean DirectionScan::leanAt(int at)
{
    stateAt(at);
    if (m_text.at(at).isLowSurrogate())
        return Lean::None;
    switch (QChar::direction(codePointAt(m_text, at))) {
    case QChar::DirL:
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirEN:
    case QChar::DirAN:
    case QChar::DirES:
    case QChar::DirET:
    case QChar::DirCS:
    case QChar::DirNSM:
    case QChar::DirS:
    case QChar::DirWS:
    case QChar::DirON:
        if (m_state.open.back().override != Lean::None)
            return m_state.open.back().override;
        break;
    default:
        // Formatting characters, those that take no part in the order,
        // and paragraph separators are never overridden.
        return Lean::None;
    }
    switch (QChar::direction(codePointAt(m_text, at))) {
    case QChar::DirL:
        return Lean::Left;
    case QChar::DirR:
    case QChar::DirAL:
        return Lean::Right;
    case QChar::DirEN:
    case QChar::DirAN:
        return Lean::Number;
    default:
        return Lean::None;
    }
}

const DirectionScan::State& DirectionScan::stateAt(int at)
{
    while (m_at < at)
        step();
    return m_state;
}

void DirectionScan::step()
{
    const int at = m_at++;
    // Only the explicit formatting characters change what is open: a walk
    // over a long line is a comparison a character.
    const ushort u = m_text.at(at).unicode();
    if (!(u >= lre && u <= rlo) && !(u >= lri && u <= pdi))
        return;
    std::vector<State::Open>& open = m_state.open;
    const QChar::Direction direction = QChar::direction(codePointAt(m_text, at));
    switch (direction) {
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirLRO:
    case QChar::DirRLO: {
        const bool rightToLeft = direction == QChar::DirRLE || direction == QChar::DirRLO;
        const int level = nextLevel(open.back().level, rightToLeft);
        if (level <= deepest && m_state.overflowIsolates == 0 && m_state.overflowEmbeddings == 0) {
            Lean override = Lean::None;
            if (direction == QChar::DirLRO)
                override = Lean::Left;
            else if (direction == QChar::DirRLO)
                override = Lean::Right;
            open.push_back({level, override, false});
        } else if (m_state.overflowIsolates == 0) {
            ++m_state.overflowEmbeddings;
        }
        break;
    }
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI: {
        const bool counted = m_state.overflowIsolates > 0 || m_state.overflowEmbeddings > 0 ||
                             nextLevel(open.back().level, direction != QChar::DirLRI) > deepest;
        if (counted) {
            ++m_state.overflowIsolates;
            break;
        }
        const bool rightToLeft =
            direction == QChar::DirRLI || (direction == QChar::DirFSI && isolateIsRightToLeft(at));
        const int level = nextLevel(open.back().level, rightToLeft);
        if (level > deepest) {
            ++m_state.overflowIsolates;
            break;
        }
        ++m_state.isolates;
        open.push_back({level, Lean::None, true});
        break;
    }
    case QChar::DirPDI:
        if (m_state.overflowIsolates > 0) {
            --m_state.overflowIsolates;
        } else if (m_state.isolates > 0) {
            m_state.overflowEmbeddings = 0;
            while (!open.back().isolate)
                open.pop_back();
            open.pop_back();
            --m_state.isolates;
        }
        break;
    case QChar::DirPDF:
        if (m_state.overflowIsolates > 0)
            break;
        if (m_state.overflowEmbeddings > 0)
            --m_state.overflowEmbeddings;
        else if (!open.back().isolate && open.size() >= 2)
            open.pop_back();
        break;
    default:
        break;
    }
}

bool DirectionScan::isolateIsRightToLeft(int at) const
{
    int depth = 0;
    for (int i = at + 1; i < m_text.size(); ++i) {
        if (m_text.at(i).isLowSurrogate())
            continue;
        switch (QChar::direction(codePointAt(m_text, i))) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++depth;
            break;
        case QChar::DirPDI:
            if (depth == 0)
                return false;
            --depth;
            break;
        case QChar::DirL:
            if (depth == 0)
                return false;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (depth == 0)
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

QString DirectionScan::bridge(const State& reached, const State& wanted, QStringView rest)
{
    const auto mismatch = std::mismatch(reached.open.begin(), reached.open.end(), wanted.open.begin(),
                                        wanted.open.end(), sameOpen);
    const bool sameOverflow = reached.overflowIsolates == wanted.overflowIsolates &&
                              reached.overflowEmbeddings == wanted.overflowEmbeddings;
    if (mismatch.first == reached.open.end() && mismatch.second == wanted.open.end() && sameOverflow)
        return {};
    QString bridge;
    // The levels past the deepest go first (a closing closes them before
    // any level that is open), then what the two do not share.
    bridge += QString(reached.overflowIsolates, QChar(pdi));
    bridge += QString(reached.overflowEmbeddings, QChar(pdf));
    std::vector<State::Open> closing(mismatch.first, reached.open.end());
    while (!closing.empty()) {
        const auto isolate = std::find_if(closing.rbegin(), closing.rend(), [](const State::Open& o) { return o.isolate; });
        if (isolate != closing.rend()) {
            // An isolate's closing closes all opened inside it too.
            bridge += QChar(pdi);
            closing.erase(std::prev(isolate.base()), closing.end());
        } else {
            bridge += QChar(pdf);
            closing.pop_back();
        }
    }
    for (auto o = mismatch.second; o != wanted.open.end(); ++o)
        bridge += opening(*o);
    // Past the deepest level a left-to-right opening is always only counted.
    if (wanted.overflowEmbeddings > 0 || wanted.overflowIsolates > 0) {
        const int closings = int(std::count_if(rest.begin(), rest.end(), [](QChar c) {
            return c.unicode() == pdf || c.unicode() == pdi;
        }));
        bridge += QString(std::min(wanted.overflowEmbeddings, closings), QChar(lre));
        bridge += QString(std::min(wanted.overflowIsolates, closings), QChar(lri));
    }
    return bridge;
}

namespace {

using Direction = QChar::Direction;

// What a unit's own direction makes of it once its level is resolved: a
// formatting character takes the lower level of its neighbours, white
// space at the text's end or before a tab goes to the paragraph's level.
enum UnitFlag : quint8 { formattingUnit = 1, resetAtEnd = 2, resetAlways = 4 };

// Whether QTextLayout reorders a text of a left-to-right paragraph at all:
// only when a unit from the Hebrew block on is right to left, an Arabic
// number or an explicit formatting character.
bool needsReordering(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x590)
            continue;
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAN:
        case QChar::DirAL:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirPDF:
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
        case QChar::DirPDI:
            return true;
        default:
            break;
        }
    }
    return false;
}

// The resolution of one paragraph's levels: its units' directions, then
// the runs of units at one explicit level, linked into the sequences the
// weak, neutral and implicit rules walk (a run before an isolate goes on
// after its closing; runs at one level with only formatting between them
// are one), each sequence resolved in the order of its first run.
class LevelResolver
{
public:
    LevelResolver(const QString& text, bool rightToLeft)
        : m_text(text)
        , m_base(rightToLeft ? 1 : 0)
        , m_levels(size_t(text.size()), quint8(m_base))
    {
    }

    std::vector<quint8> resolve()
    {
        if (m_base == 0 && !needsReordering(m_text))
            return std::move(m_levels);
        m_type.resize(m_levels.size());
        m_flags.resize(m_levels.size(), 0);
        readDirections();
        explicitRuns();
        for (int r = 0; r < int(m_runs.size()); ++r) {
            if (!m_runs[r].continues)
                resolveSequence(r);
        }
        settleFormatting();
        return std::move(m_levels);
    }

private:
    struct Run
    {
        int start;
        int end; // inclusive
        // The run the sequence goes on with; -2 after an isolate never
        // closed (the sequence ends at the paragraph's end).
        int next;
        int level;
        bool continues;
        bool content;
    };

    Direction& type(int at) { return m_type[size_t(at)]; }

    void readDirections()
    {
        const int n = m_text.size();
        for (int i = 0; i < n; ++i) {
            const int at = i;
            uint c = m_text.at(i).unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < n) {
                ++i;
                type(i) = QChar::DirNSM;
                c = QChar::surrogateToUcs4(ushort(c), m_text.at(i).unicode());
            }
            Direction d = QChar::direction(c);
            if (c == '\n' || c == '\r')
                d = QChar::DirWS;
            type(at) = d;
            quint8& flags = m_flags[size_t(at)];
            switch (d) {
            case QChar::DirLRE:
            case QChar::DirRLE:
            case QChar::DirLRO:
            case QChar::DirRLO:
            case QChar::DirPDF:
            case QChar::DirBN:
                flags = formattingUnit | resetAtEnd;
                break;
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
            case QChar::DirPDI:
            case QChar::DirWS:
                flags = resetAtEnd;
                break;
            case QChar::DirS:
            case QChar::DirB:
                flags = resetAlways;
                break;
            default:
                break;
            }
        }
    }

    // The runs of units at one explicit level, from the walk over the
    // explicit formatting: an opening of an embedding or override starts
    // the new run, an isolate's opening ends the run before it, a closing
    // of an embedding ends the inner run, an isolate's closing starts the
    // outer one. Under an override a unit is a strong one of its level's
    // direction; the formatting characters otherwise take no part.
    void explicitRuns()
    {
        using Lean = DirectionScan::Lean;
        const int n = m_text.size();
        DirectionScan walk(m_text, 0, DirectionScan::paragraph(m_base == 1));
        const DirectionScan::State& state = walk.stateAt(0);
        const auto strong = [](int level) { return level % 2 ? QChar::DirR : QChar::DirL; };
        std::vector<int> runsBeforeIsolates;
        int runStart = 0;
        int continuationFrom = -1;
        int lastWithContent = -1;
        bool content = false;
        const auto append = [&](int end, int level) {
            if (end < runStart)
                return;
            const int index = int(m_runs.size());
            bool continues = false;
            if (continuationFrom != -1) {
                m_runs[size_t(continuationFrom)].next = index;
                continues = true;
            } else if (lastWithContent != -1 && m_runs[size_t(lastWithContent)].level == level) {
                m_runs[size_t(lastWithContent)].next = index;
                continues = true;
            }
            if (content)
                lastWithContent = index;
            m_runs.push_back({runStart, end, -1, level, continues, content});
            content = false;
            runStart = end + 1;
            continuationFrom = -1;
        };
        for (int i = 0; i < n; ++i) {
            const int levelBefore = state.open.back().level;
            const bool overrideBefore = state.open.back().override != Lean::None;
            const size_t depthBefore = state.open.size();
            const int isolatesBefore = state.isolates;
            walk.stateAt(i + 1);
            const int levelAfter = state.open.back().level;
            const bool overrideAfter = state.open.back().override != Lean::None;
            Direction& t = type(i);
            switch (t) {
            case QChar::DirLRE:
            case QChar::DirRLE:
            case QChar::DirLRO:
            case QChar::DirRLO:
                if (state.open.size() > depthBefore)
                    append(i - 1, levelBefore);
                t = overrideAfter ? strong(levelAfter) : QChar::DirBN;
                break;
            case QChar::DirLRI:
            case QChar::DirRLI:
            case QChar::DirFSI:
                if (overrideBefore)
                    t = strong(levelBefore);
                content = true;
                lastWithContent = -1;
                if (state.open.size() > depthBefore) {
                    runsBeforeIsolates.push_back(int(m_runs.size()));
                    append(i, levelBefore);
                }
                break;
            case QChar::DirPDF:
                t = overrideBefore ? strong(levelBefore) : QChar::DirBN;
                if (state.open.size() < depthBefore)
                    append(i, levelBefore);
                break;
            case QChar::DirPDI:
                content = true;
                if (state.isolates < isolatesBefore) {
                    append(i - 1, levelBefore);
                    continuationFrom = runsBeforeIsolates.back();
                    runsBeforeIsolates.pop_back();
                    lastWithContent = -1;
                }
                if (overrideAfter)
                    t = strong(levelAfter);
                break;
            case QChar::DirBN:
                if (overrideBefore)
                    t = strong(levelBefore);
                break;
            default:
                content = true;
                if (overrideBefore)
                    t = strong(levelBefore);
                break;
            }
        }
        append(n - 1, state.open.back().level);
        for (const int r : runsBeforeIsolates)
            m_runs[size_t(r)].next = -2;
    }

    void resolveSequence(int first)
    {
        const int level = m_runs[size_t(first)].level;
        m_sequence.clear();
        int last = first;
        for (int r = first;;) {
            for (int i = m_runs[size_t(r)].start; i <= m_runs[size_t(r)].end; ++i)
                m_sequence.push_back(i);
            last = r;
            if (m_runs[size_t(r)].next < 0)
                break;
            r = m_runs[size_t(r)].next;
        }
        // What lies before and after the sequence: the nearest runs with
        // content, or the paragraph (after an isolate never closed too).
        int before = first - 1;
        while (before >= 0 && !m_runs[size_t(before)].content)
            --before;
        const int levelBefore = before >= 0 ? m_runs[size_t(before)].level : m_base;
        int after = int(m_runs.size());
        if (m_runs[size_t(last)].next != -2) {
            after = last + 1;
            while (after < int(m_runs.size()) && !m_runs[size_t(after)].content)
                ++after;
        }
        const int levelAfter = after < int(m_runs.size()) ? m_runs[size_t(after)].level : m_base;
        const Direction sos = std::max(levelBefore, level) % 2 ? QChar::DirR : QChar::DirL;
        const Direction eos = std::max(levelAfter, level) % 2 ? QChar::DirR : QChar::DirL;
        marksNumbersAndArabicLetters(sos);
        separatorsBetweenNumbers(sos);
        terminatorsNextToNumbers();
        numbersAfterLeftToRight(sos);
        brackets(sos, level);
        neutrals(sos, eos, level);
        for (const int at : m_sequence) {
            switch (type(at)) {
            case QChar::DirL:
                m_levels[size_t(at)] = quint8((level + 1) & ~1);
                break;
            case QChar::DirR:
                m_levels[size_t(at)] = quint8(level | 1);
                break;
            case QChar::DirAN:
            case QChar::DirEN:
                m_levels[size_t(at)] = quint8((level + 2) & ~1);
                break;
            default:
                break;
            }
        }
    }

    // A mark takes the direction of the unit before it (of the sequence's
    // start first); a European number after an Arabic letter is an Arabic
    // number, and an Arabic letter is right to left. A formatting unit
    // passes what is before it on.
    void marksNumbersAndArabicLetters(Direction sos)
    {
        Direction last = sos;
        Direction lastStrong = sos;
        for (const int at : m_sequence) {
            Direction current = type(at);
            if (current == QChar::DirNSM) {
                current = last;
                type(at) = current;
            } else if (current == QChar::DirBN) {
                current = last;
            }
            if (current == QChar::DirEN && lastStrong == QChar::DirAL) {
                current = QChar::DirAN;
                type(at) = current;
            }
            if (current == QChar::DirL || current == QChar::DirR) {
                lastStrong = current;
            } else if (current == QChar::DirAL) {
                lastStrong = current;
                type(at) = QChar::DirR;
            }
            last = current;
        }
    }

    // One separator between two numbers of a kind joins them (a comma or
    // a colon between Arabic numbers too); formatting units are passed
    // over.
    void separatorsBetweenNumbers(Direction sos)
    {
        if (m_sequence.empty())
            return;
        Direction secondLast = sos;
        int lastAt = m_sequence.front();
        Direction last = type(lastAt);
        for (size_t k = 1; k < m_sequence.size(); ++k) {
            const int at = m_sequence[k];
            const Direction current = type(at);
            if (current == QChar::DirBN)
                continue;
            if (last == QChar::DirES && current == QChar::DirEN && secondLast == QChar::DirEN) {
                last = QChar::DirEN;
                type(lastAt) = last;
            } else if (last == QChar::DirCS) {
                if (current == QChar::DirEN && secondLast == QChar::DirEN) {
                    last = QChar::DirEN;
                    type(lastAt) = last;
                } else if (current == QChar::DirAN && secondLast == QChar::DirAN) {
                    last = QChar::DirAN;
                    type(lastAt) = last;
                }
            }
            secondLast = last;
            last = current;
            lastAt = at;
        }
    }

    // Terminators (and the formatting units among them) next to a
    // European number are part of it.
    void terminatorsNextToNumbers()
    {
        if (m_sequence.empty())
            return;
        constexpr size_t none = size_t(-1);
        size_t firstTerminator = none;
        Direction last = type(m_sequence.front());
        if (last == QChar::DirET || last == QChar::DirBN)
            firstTerminator = 0;
        for (size_t k = 1; k < m_sequence.size(); ++k) {
            const int at = m_sequence[k];
            Direction current = type(at);
            if (current == QChar::DirBN)
                continue;
            if (current == QChar::DirET) {
                if (last == QChar::DirEN) {
                    current = QChar::DirEN;
                    type(at) = current;
                } else if (firstTerminator == none) {
                    firstTerminator = k;
                }
            } else if (firstTerminator != none) {
                if (current == QChar::DirEN) {
                    for (size_t j = firstTerminator; j < k; ++j)
                        type(m_sequence[j]) = QChar::DirEN;
                } else {
                    firstTerminator = none;
                }
            }
            last = current;
        }
    }

    // Separators and terminators left are neutral; a European number
    // after a left-to-right letter leans left.
    void numbersAfterLeftToRight(Direction sos)
    {
        Direction lastStrong = sos;
        for (const int at : m_sequence) {
            const Direction current = type(at);
            if (current == QChar::DirET || current == QChar::DirES || current == QChar::DirCS)
                type(at) = QChar::DirON;
            else if (current == QChar::DirL || current == QChar::DirR)
                lastStrong = current;
            else if (current == QChar::DirEN && lastStrong == QChar::DirL)
                type(at) = QChar::DirL;
        }
    }

    // Paired brackets lean the way of the embedding when they hold a unit
    // of that direction, else the way of the other direction when they hold
    // one of it and the context before them leans so too, else the
    // embedding's way; marks after a closing bracket follow it.
    void brackets(Direction sos, int level)
    {
        struct Pair
        {
            int open;
            int close;
        };
        struct Opened
        {
            uint closing;
            size_t pair;
        };
        constexpr size_t deepestBracket = 63;
        std::vector<Pair> pairs;
        std::vector<Opened> opened;
        for (const int at : m_sequence) {
            if (type(at) != QChar::DirON)
                continue;
            const QChar c = m_text.at(at);
            const uint mirrored = c.mirroredChar().unicode();
            if (mirrored == c.unicode())
                continue;
            if (c.category() == QChar::Punctuation_Open) {
                if (opened.size() >= deepestBracket) {
                    pairs.clear();
                    break;
                }
                opened.push_back({mirrored, pairs.size()});
                pairs.push_back({at, -1});
            } else if (c.category() == QChar::Punctuation_Close) {
                const uint u = c.unicode();
                for (size_t k = opened.size(); k-- > 0;) {
                    const uint closing = opened[k].closing;
                    if (closing == u || (closing == 0x3009 && u == 0x232a) || (closing == 0x232a && u == 0x3009)) {
                        pairs[opened[k].pair].close = at;
                        opened.resize(k);
                        break;
                    }
                }
            }
        }
        const Direction embedding = level % 2 ? QChar::DirR : QChar::DirL;
        Direction lastStrong = sos;
        size_t walked = 0;
        for (const Pair& pair : pairs) {
            if (pair.close <= 0)
                continue;
            const Direction held = heldDirection(pair.open, pair.close, embedding);
            if (held == QChar::DirON)
                continue;
            Direction resolved = embedding;
            if (held != embedding) {
                for (; walked < m_sequence.size() && m_sequence[walked] < pair.open; ++walked) {
                    switch (type(m_sequence[walked])) {
                    case QChar::DirR:
                    case QChar::DirEN:
                    case QChar::DirAN:
                        lastStrong = QChar::DirR;
                        break;
                    case QChar::DirL:
                        lastStrong = QChar::DirL;
                        break;
                    default:
                        break;
                    }
                }
                resolved = lastStrong;
            }
            type(pair.open) = resolved;
            type(pair.close) = resolved;
            for (int i = pair.close + 1; i < m_text.size() && m_text.at(i).direction() == QChar::DirNSM; ++i)
                type(i) = resolved;
        }
    }

    // The direction the units between two brackets hold (isolates passed
    // over): the embedding's when any leans so, else the other's when any
    // leans so, else none.
    Direction heldDirection(int open, int close, Direction embedding)
    {
        int isolates = 0;
        Direction held = QChar::DirON;
        for (int i = open + 1; i < close; ++i) {
            const Direction d = type(i);
            if (isolates > 0) {
                if (d == QChar::DirPDI)
                    --isolates;
                continue;
            }
            if (d == QChar::DirL) {
                held = d;
                if (embedding == d)
                    break;
            } else if (d == QChar::DirR || d == QChar::DirAN || d == QChar::DirEN) {
                held = QChar::DirR;
                if (embedding == QChar::DirR)
                    break;
            } else if (d == QChar::DirLRI || d == QChar::DirRLI || d == QChar::DirFSI) {
                ++isolates;
            }
        }
        return held;
    }

    // Neutrals between two strong units (numbers lean right) of one
    // direction take it, others the embedding's.
    void neutrals(Direction sos, Direction eos, int level)
    {
        Direction lastStrong = sos;
        size_t neutralStart = m_sequence.size() + 1;
        for (size_t k = 0; k <= m_sequence.size(); ++k) {
            const Direction current = k < m_sequence.size() ? type(m_sequence[k]) : eos;
            Direction currentStrong = current;
            switch (current) {
            case QChar::DirEN:
            case QChar::DirAN:
                currentStrong = QChar::DirR;
                Q_FALLTHROUGH();
            case QChar::DirL:
            case QChar::DirR:
                if (neutralStart <= m_sequence.size()) {
                    Direction d = currentStrong;
                    if (lastStrong != currentStrong)
                        d = level % 2 ? QChar::DirR : QChar::DirL;
                    for (size_t j = neutralStart; j < k; ++j) {
                        if (type(m_sequence[j]) != QChar::DirBN)
                            type(m_sequence[j]) = d;
                    }
                    neutralStart = m_sequence.size() + 1;
                }
                lastStrong = currentStrong;
                break;
            default:
                if (neutralStart > m_sequence.size())
                    neutralStart = k;
                break;
            }
        }
    }

    // Formatting units take the lower level of their neighbours (the
    // paragraph's at its end); white space, isolate controls and
    // formatting before a tab or at the text's end go to the paragraph's.
    void settleFormatting()
    {
        const int n = m_text.size();
        int lastLevel = m_base;
        int firstFormatting = -1;
        for (int i = 0; i < n; ++i) {
            if (m_flags[size_t(i)] & formattingUnit) {
                if (firstFormatting < 0)
                    firstFormatting = i;
                m_levels[size_t(i)] = quint8(lastLevel);
                continue;
            }
            const int l = m_levels[size_t(i)];
            if (firstFormatting >= 0 && l < lastLevel)
                std::fill(m_levels.begin() + firstFormatting, m_levels.begin() + i, quint8(l));
            firstFormatting = -1;
            lastLevel = l;
        }
        if (firstFormatting >= 0 && m_base < lastLevel)
            std::fill(m_levels.begin() + firstFormatting, m_levels.end(), quint8(m_base));
        bool resetting = true;
        for (int i = n - 1; i >= 0; --i) {
            const quint8 flags = m_flags[size_t(i)];
            if (flags & resetAlways) {
                m_levels[size_t(i)] = quint8(m_base);
                resetting = true;
            } else if (resetting && (flags & resetAtEnd)) {
                m_levels[size_t(i)] = quint8(m_base);
            } else {
                resetting = false;
            }
        }
    }

    const QString& m_text;
    const int m_base;
    std::vector<Direction> m_type;
    std::vector<quint8> m_flags;
    std::vector<quint8> m_levels;
    std::vector<Run> m_runs;
    std::vector<int> m_sequence;
};

} // namespace

std::vector<quint8> DirectionScan::levels(const QString& text, bool rightToLeft)
{
    return LevelResolver(text, rightToLeft).resolve();
}
