// The direction of each character of a line under its embeddings, overrides
// and isolates, and the formatting that puts back what a dropped stretch
// leaves open.

#include "View/Utility/Text/DirectionScan.h"

#include <gtest/gtest.h>

#include <string>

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
