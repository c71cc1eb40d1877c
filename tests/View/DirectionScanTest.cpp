// The direction of each character of a line under its embeddings, overrides
// and isolates, and the formatting that puts back what a dropped stretch
// leaves open.

#include "View/Utility/Text/DirectionScan.h"

#include <QFont>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

const QChar lre(0x202a), rle(0x202b), pdf(0x202c), lro(0x202d), rlo(0x202e);
const QChar lri(0x2066), rli(0x2067), fsi(0x2068), pdi(0x2069);
const QChar lrm(0x200e), rlm(0x200f), alm(0x061c);
const QChar alef(0x05d0), bet(0x05d1);

// The leans of every character of `text`, a paragraph of `rightToLeft`
// direction: L, R, N (a number) or - (none).
std::string leans(const QString& text, bool rightToLeft)
{
    DirectionScan scan(text, 0, DirectionScan::paragraph(rightToLeft));
    std::string spelled;
    for (int i = 0; i < text.size(); ++i) {
        switch (scan.leanAt(i)) {
        case DirectionScan::Lean::Left:
            spelled += 'L';
            break;
        case DirectionScan::Lean::Right:
            spelled += 'R';
            break;
        case DirectionScan::Lean::Number:
            spelled += 'N';
            break;
        case DirectionScan::Lean::None:
            spelled += '-';
            break;
        }
    }
    return spelled;
}

QString repeated(QChar c, int count)
{
    return QString(count, c);
}

} // namespace

TEST(DirectionScan, OverridesForceTheDirectionOfWhatTheyHold)
{
    struct Case
    {
        const char* name;
        QString text;
        bool rightToLeft;
        std::string leans;
    };
    const Case cases[] = {
        {"letters and numbers as they are", QStringLiteral("ab") + alef + QStringLiteral("1 "), false, "LLRN-"},
        {"a right-to-left override in Latin", QStringLiteral("a") + rlo + QStringLiteral("b1 ") + pdf + QStringLiteral("c"),
         false, "L-RRR-L"},
        {"a left-to-right override in Hebrew", QString(alef) + lro + bet + alef + pdf + bet, true, "R-LL-R"},
        {"an override never closed lasts to the end", QString(rlo) + QStringLiteral("ab") + lrm, false, "-RRR"},
        {"closings with nothing open close nothing", QString(pdf) + pdi + rlo + QStringLiteral("a") + pdf + pdf +
                                                         QStringLiteral("b"),
         false, "---R--L"},
        {"an override in an embedding", QString(rle) + lro + alef + pdf + alef + pdf + QStringLiteral("a"), false,
         "--L-R-L"},
        {"an override in an isolate", QString(lri) + rlo + QStringLiteral("a") + pdi + QStringLiteral("b"), false,
         "--R-L"},
        {"an embedding's closing inside an isolate leaves the override around it",
         QString(rlo) + lri + QStringLiteral("a") + pdf + QStringLiteral("b") + pdi + QStringLiteral("c"), false,
         "--L-L-R"},
        {"an isolate's closing closes what it holds",
         QString(rlo) + fsi + lro + rle + QStringLiteral("a") + pdi + QStringLiteral("b"), false, "----L-R"},
        {"marks lean as letters and are overridden",
         QString(rlm) + lrm + alm + lro + rlm + alm + pdf + rlm, false, "RLR-LL-R"},
        {"the deepest level still takes an override",
         QString(rle) + repeated(lre, 62) + rlo + QStringLiteral("a"), false,
         std::string(64, '-') + "R"},
        {"an override past the deepest level is only counted",
         repeated(lre, 63) + rlo + QStringLiteral("a") + pdf + QStringLiteral("b"), false,
         std::string(64, '-') + "L-L"},
        {"a closing closes a counted opening first",
         repeated(lre, 62) + rlo + lro + pdf + QStringLiteral("a") + pdf + QStringLiteral("b"), false,
         std::string(65, '-') + "R-L"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leans(c.text, c.rightToLeft), c.leans) << c.name;
}

namespace {

// A line of random pieces: Latin, Hebrew and Arabic letters, European and
// Arabic-Indic digits, marks, combining marks, embeddings, overrides and
// isolates (opened and closed at random, so some stay open and some close
// nothing), spaces, a tab, separators, terminators and brackets; drawn from
// a generator of its own so that every run makes the same lines.
class RandomLines
{
public:
    explicit RandomLines(quint32 seed)
        : m_state(seed)
    {
    }

    QString next()
    {
        static const QString pieces[] = {
            QStringLiteral("abc"), QStringLiteral("Mic"), QStringLiteral("x"),
            QStringLiteral("\u05d0\u05d1\u05d2"), QStringLiteral("\u05e9\u05dc\u05d5\u05dd"),
            QStringLiteral("\u05ea"), QStringLiteral("\u0645\u0631\u062d\u0628\u0627"),
            QStringLiteral("\u0628\u062a\u062c"), QStringLiteral("\u0628"), QStringLiteral("12"), QStringLiteral("7"),
            QStringLiteral("\u0661\u0662"), QStringLiteral("\u06f3"), QString(lrm), QString(rlm), QString(alm),
            QString(lre), QString(rle), QString(lro), QString(rlo), QString(pdf), QString(lri), QString(rli),
            QString(fsi), QString(pdi), QStringLiteral("\u0301"), QStringLiteral(" "), QStringLiteral("  "),
            QStringLiteral("\t"), QStringLiteral(","), QStringLiteral("."), QStringLiteral(":"), QStringLiteral("+"),
            QStringLiteral("-"), QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("$"), QStringLiteral("#"),
            QStringLiteral("("), QStringLiteral(")"), QStringLiteral("["), QStringLiteral("]"), QStringLiteral("!"),
            QStringLiteral("\u00b0")};
        constexpr int pieceCount = int(sizeof(pieces) / sizeof(pieces[0]));
        QString line;
        const int count = 1 + int(draw(24));
        for (int i = 0; i < count; ++i)
            line += pieces[draw(pieceCount)];
        return line;
    }

    bool coin() { return draw(2) == 1; }

private:
    quint32 draw(int below)
    {
        m_state = m_state * 1103515245u + 12345u;
        return (m_state >> 16) % quint32(below);
    }

    quint32 m_state;
};

// The order the units of a line are drawn in from the left, by levels:
// from the highest level down to the lowest odd one, every stretch at that
// level or higher is reversed.
std::vector<int> visualOrder(const std::vector<quint8>& levels)
{
    std::vector<int> order(levels.size());
    std::iota(order.begin(), order.end(), 0);
    if (levels.empty())
        return order;
    const int highest = *std::max_element(levels.begin(), levels.end());
    const int lowestOdd = *std::min_element(levels.begin(), levels.end()) | 1;
    for (int level = highest; level >= lowestOdd; --level) {
        for (size_t i = 0; i < levels.size();) {
            if (levels[i] < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < levels.size() && levels[end] >= level)
                ++end;
            std::reverse(order.begin() + long(i), order.begin() + long(end));
            i = end;
        }
    }
    return order;
}

struct Placed
{
    int unit;
    qreal left;
    bool rightToLeft;
};

// The units of `line` that take room, where QTextLayout draws each in a
// `rightToLeft` paragraph (its left edge) and which way: cursor positions
// at a unit's leading and trailing edges.
std::vector<Placed> placedByQt(const QString& line, bool rightToLeft, const QFont& font)
{
    QTextLayout layout(line, font);
    QTextOption option;
    option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine text = layout.createLine();
    text.setLineWidth(100000);
    layout.endLayout();
    std::vector<Placed> placed;
    for (int i = 0; i < line.size(); ++i) {
        if (!layout.isValidCursorPosition(i) || line.at(i).category() == QChar::Other_Format)
            continue;
        int at = i;
        const qreal leading = text.cursorToX(&at, QTextLine::Leading);
        at = i;
        const qreal trailing = text.cursorToX(&at, QTextLine::Trailing);
        if (std::abs(leading - trailing) < 0.5)
            continue;
        placed.push_back({i, std::min(leading, trailing), leading > trailing});
    }
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.left < b.left; });
    return placed;
}

} // namespace

// The levels the scan resolves put every unit that takes room of random
// lines where QTextLayout draws it, in both paragraph directions: the same
// order from the left and the same direction each.
TEST(DirectionScan, RandomLinesAreOrderedAsQtLaysThemOut)
{
    const QFont font(QStringLiteral("Noto Sans"), 12);
    RandomLines lines(20240611u);
    constexpr int lineCount = 8000;
    int compared = 0;
    int differing = 0;
    for (int n = 0; n < lineCount; ++n) {
        const QString line = lines.next();
        const bool rightToLeft = lines.coin();
        const std::vector<Placed> qt = placedByQt(line, rightToLeft, font);
        const std::vector<quint8> levels = DirectionScan::levels(line, rightToLeft);
        ASSERT_EQ(levels.size(), size_t(line.size()));
        std::vector<int> rank(levels.size());
        const std::vector<int> order = visualOrder(levels);
        for (size_t k = 0; k < order.size(); ++k)
            rank[size_t(order[k])] = int(k);
        std::vector<Placed> scanned = qt;
        std::sort(scanned.begin(), scanned.end(),
                  [&](const Placed& a, const Placed& b) { return rank[size_t(a.unit)] < rank[size_t(b.unit)]; });
        int wrong = 0;
        for (size_t k = 0; k < qt.size(); ++k) {
            if (scanned[k].unit != qt[k].unit || (levels[size_t(qt[k].unit)] % 2 != 0) != qt[k].rightToLeft)
                ++wrong;
        }
        compared += int(qt.size());
        differing += wrong;
        if (wrong > 0) {
            std::string units;
            for (const QChar c : line)
                units += QStringLiteral(" %1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toStdString();
            std::string spelled;
            for (const quint8 l : levels)
                spelled += " " + std::to_string(l);
            ADD_FAILURE() << "line " << n << (rightToLeft ? " (right to left):" : " (left to right):") << units
                          << "; levels" << spelled << "; " << wrong << " of " << qt.size() << " units misplaced";
            if (differing > 40)
                break;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << compared << " units compared";
    RecordProperty("unitsCompared", compared);
    EXPECT_GT(compared, 80000);
}

// The formatting between two states, applied after a text that leaves the
// first open, leaves the second open.
TEST(DirectionScan, ABridgeLeavesOpenWhatTheWholeTextDoes)
{
    struct Case
    {
        const char* name;
        QString before;
        QString after;
        QString rest;
        QString bridge;
    };
    const Case cases[] = {
        {"nothing between equal states", QString(rlo), QStringLiteral("ab") + pdi, {}, {}},
        {"openings from the paragraph", {}, QString(rlo) + lri + rle, {}, QString(rlo) + lri + rle},
        {"an isolate opens in the direction of its first letter", {}, QString(fsi) + alef, {}, QString(rli)},
        {"an isolate with no letter opens left to right", {}, QString(fsi) + QStringLiteral("1"), {}, QString(lri)},
        {"an isolate's direction skips the isolates it holds", {},
         QString(fsi) + rli + QStringLiteral("a") + pdi + alef, {}, QString(rli)},
        {"a shared part stays open", QString(rlo) + lre, QString(pdf) + rle, {}, QString(pdf) + rle},
        {"an isolate closes with what it holds", QString(lri) + rle + lro, QString(pdi), {}, QString(pdi)},
        {"an override closes alone", QString(lri) + lre + pdi + rle + lro, QString(pdf), {}, QString(pdf)},
        {"counted openings only as many as later closings", {}, repeated(lre, 64),
         QString(pdf), repeated(lre, 62) + lre},
    };
    for (const Case& c : cases) {
        const QString whole = c.before + c.after;
        DirectionScan scan(whole, 0, DirectionScan::paragraph(false));
        const DirectionScan::State reached = scan.stateAt(c.before.size());
        const DirectionScan::State wanted = scan.stateAt(whole.size());
        const QString bridge = DirectionScan::bridge(reached, wanted, c.rest);
        EXPECT_EQ(bridge.toStdU16String(), c.bridge.toStdU16String()) << c.name;
        // The bridge leaves the same open after what `before` leaves open
        // (counted openings aside, of which it opens fewer).
        if (wanted.overflowEmbeddings > 0 || wanted.overflowIsolates > 0)
            continue;
        const QString bridged = c.before + bridge;
        const DirectionScan::State got =
            DirectionScan(bridged, 0, DirectionScan::paragraph(false)).stateAt(bridged.size());
        EXPECT_TRUE(DirectionScan::bridge(got, wanted, {}).isEmpty()) << c.name;
    }
}
