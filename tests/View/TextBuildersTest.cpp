/*
 * Checks the helpers that split, join, shorten and convert text, and those that describe devices
 * and widgets. Splitting and line wrapping run through tables of input and expected output, with
 * edge cases beside the ordinary ones. The device helpers take no link as an argument, so their
 * test creates a FakeControllerLink, which installs itself, and fills in its answers before
 * calling them.
 */
#include "View/Utility/Text/StringConversions.h"
#include "View/Utility/Text/TextBuilders.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>

using Pieces = std::vector<std::string>;

TEST(TextBuilders, SplitKeepsEmptyPiecesAndJoinReversesIt)
{
    struct Case { std::string text; Pieces pieces; };
    const Case cases[] = {
        {"a,,b", {"a", "", "b"}}, {"a,", {"a", ""}}, {"", {""}}, {",", {"", ""}}, {"abc", {"abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Common::split(c.text, ','), c.pieces);
        EXPECT_EQ(Common::join(c.pieces, ','), c.text);
    }
    // An empty list and a list of one empty piece both join to "". Join therefore undoes split,
    // but split never gives back the empty list here: "" becomes {""}.
    EXPECT_EQ(Common::join({}, ','), "");
}

TEST(TextBuilders, ElideTextWrapsAndCutsTheLastLine)
{
    // The marker counts towards the last line: with 10 characters and 2 lines, 7 letters plus
    // "..." fill the second line. A length of 2 has no room for a letter, so the marker stands
    // alone, longer than the length asked for.
    const QString text25 = QStringLiteral("abcdefghijklmnopqrstuvwxy");
    struct Case { QString text; int length; int count; QString expected; };
    const Case cases[] = {
        {text25, 10, 2, QStringLiteral("abcdefghij\nklmnopq...")},
        {text25, 10, 3, QStringLiteral("abcdefghij\nklmnopqrst\nuvwxy")},
        {text25, 25, 1, text25},
        {text25, 2, 1, QStringLiteral("...")},
        {text25, 0, 2, text25},   // degenerate line length: unchanged, no endless loop
        {text25, 10, 0, text25},
        {QString(), 10, 2, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.text + QStringLiteral(" / %1 x %2").arg(c.length).arg(c.count)));
        EXPECT_EQ(Common::elideText(c.text, c.length, c.count), c.expected);
    }
}

TEST(TextBuilders, ElideToWidthKeepsTheLongestFittingPrefix)
{
    QLabel label;
    const QFontMetrics metrics = label.fontMetrics();
    const QString title = QStringLiteral("A rather long dialog title");
    EXPECT_EQ(Common::elideToWidth(title, metrics, metrics.horizontalAdvance(title)), title);
    // The limit is the width of "A rather" alone, yet all 8 characters stay in front of the
    // marker. The marker's width is not taken from the limit, so the result may be wider than it.
    const QString elided = Common::elideToWidth(title, metrics, metrics.horizontalAdvance(QStringLiteral("A rather")));
    EXPECT_EQ(elided, QStringLiteral("A rather..."));
    // Not even one character fits: the marker alone, never the whole title.
    EXPECT_EQ(Common::elideToWidth(title, metrics, 0), QStringLiteral("..."));
    EXPECT_EQ(Common::elideToWidth(title, metrics, -20), QStringLiteral("..."));
}

TEST(TextBuilders, TimestampHasFourteenDigits)
{
    const std::string stamp = Common::timestampText();
    ASSERT_EQ(stamp.size(), 14u);
    EXPECT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos);
    EXPECT_EQ(stamp.substr(0, 2), "20");
}

TEST(TextBuilders, DeviceLinesShowTheAddressOrTheHexadecimalId)
{
    FakeControllerLink link;
    // This entry makes the fake classify the id as 1 and supply its text. Ids without an entry
    // show in hexadecimal: 0x12340ABC loses its upper half and the leading zero of 0x0ABC.
    link.addressIds[0x0A000005] = "10.0.0.5";
    EXPECT_EQ(Common::deviceIdentifierText(0x0A000005), "10.0.0.5");
    EXPECT_EQ(Common::deviceIdentifierText(0x12340ABC), "ABC");
    EXPECT_EQ(Common::deviceIdentifierText(0x00010000), "0");
    EXPECT_EQ(Common::deviceIdentifierLine("Stage rack", 0x0A000005), QStringLiteral("Stage rack (IP : 10.0.0.5)"));
    EXPECT_EQ(Common::deviceIdentifierLine("Mixer", 0x2F), QStringLiteral("Mixer (ID : 2F)"));
    EXPECT_EQ(Common::deviceModelName(7), "MTX5-D");
    EXPECT_EQ(Common::widgetInfoText(0x2F, "Mixer", QStringLiteral("Fader 1"),
                                     {{QStringLiteral("a"), QStringLiteral("Ch 1")}, {QStringLiteral("b"), QStringLiteral("Ch 2")}}),
              QStringLiteral("Mixer (ID : 2F)\nFader 1\nCh 1\nCh 2"));
}

TEST(StringConversions, ConvertBetweenUtf8QtAndWideStrings)
{
    EXPECT_EQ(Common::toQString(std::string("ab\0cd", 5)), QStringLiteral("ab"));
    // The literal is split before "e" because a hexadecimal escape takes in every hexadecimal
    // digit that follows it.
    EXPECT_EQ(Common::toQString("Gr\xC3\xBC\xC3\x9F" "e"), QString::fromUtf8("Grüße"));
    EXPECT_EQ(Common::toStdString(QString::fromUtf8("Grüße")), "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(Common::toUtf8ByteArray("a\xFF" "b"), QByteArray("a\xEF\xBF\xBD" "b"));
    EXPECT_EQ(Common::toStdWString(QStringLiteral("ab") + QChar(0) + QStringLiteral("cd")), L"ab");
    EXPECT_EQ(Common::fromStdWString(L"\u00e9t\u00e9"), QString::fromUtf8("été"));
    EXPECT_EQ(Common::toWideString("\xC3\xA9t\xC3\xA9"), L"\u00e9t\u00e9");
    EXPECT_EQ(Common::utf8ToWide("\xC3\xA9t\xC3\xA9"), L"\u00e9t\u00e9");
}

TEST(StringConversions, InvalidUtf8GivesEmptyWideStrings)
{
    for (const std::string& bad : {std::string("a\xFF" "b"), std::string("\xC3"), std::string("\xE2\x82")}) {
        // The capture ends before toWideString is called, so the message on standard output is
        // demanded of utf8ToWide alone.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(Common::utf8ToWide(bad).empty());
        EXPECT_FALSE(testing::internal::GetCapturedStdout().empty());
        EXPECT_TRUE(Common::toWideString(bad).empty());
    }
}

TEST(StringConversions, TrLooksUpTheCatalogue)
{
    EXPECT_EQ(Common::tr(QStringLiteral("ID_RESSTR_ACTIONS_FILEEXIT")), QStringLiteral("E&xit"));
    EXPECT_EQ(Common::tr(QStringLiteral("ID_RESSTR_NOT_IN_THE_CATALOGUE")), QStringLiteral("ID_RESSTR_NOT_IN_THE_CATALOGUE"));
}
