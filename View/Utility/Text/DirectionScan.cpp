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
