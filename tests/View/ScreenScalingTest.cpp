/*
 * Checks how lengths, icon sizes, the splash size and fonts are converted to pixels. The functions
 * that take the at sign's width as an argument are tested with fixed numbers. Those that measure
 * it themselves are compared with the first group, because the width depends on the font in use.
 * The font tests read sizes from comma-separated descriptions, and the last one records Qt's
 * warnings meanwhile.
 */
#include "View/Utility/Geometry/ScreenScaling.h"

#include <QFont>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The warnings Qt logs while an instance lives.
class LoggedWarnings
{
public:
    // The lines are static, so those of an earlier instance must be cleared first. Only one
    // instance may live at a time: a second would store this class's own handler as the previous
    // one, and the real one would never come back.
    LoggedWarnings()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&record);
    }
    ~LoggedWarnings() { qInstallMessageHandler(s_previous); }
    const QStringList& lines() const { return s_lines; }

private:
    // Static because Qt takes a plain function pointer, which is also why the state is static.
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            s_lines.append(message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

} // namespace

TEST(ScreenScaling, ScaledLengthIsTruncatedTowardZero)
{
    struct Case { int length; int atWidth; int expected; };
    // The result is length times width divided by 10. For -7 at 11 that is -77 / 10 = -7, where
    // rounding down would give -8.
    const Case cases[] = {
        {0, 11, 0}, {230, 11, 253}, {230, 10, 230}, {-230, 11, -253}, {7, 11, 7}, {-7, 11, -7},
        {1, 9, 0}, {-1, 9, 0}, {100, 9, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " at " << c.atWidth);
        EXPECT_EQ(Common::scaledSizeFor(c.length, c.atWidth), c.expected);
    }
}

TEST(ScreenScaling, ScaledSizeFollowsTheScreensWidthOfTheAtSign)
{
    const int width = Common::scaleByFontMetrics(1);
    // With a width of 0 the comparisons below would prove little.
    ASSERT_GT(width, 0);
    EXPECT_EQ(Common::scaleByFontMetrics(-3), -3 * width);
    for (const int length : {0, 1, 5, 90, -10, 800})
        EXPECT_EQ(Common::scaledSize(length), Common::scaledSizeFor(length, width)) << length;
    EXPECT_EQ(Common::messageIconSize(), QSize(Common::scaledSize(40), Common::scaledSize(40)));
    EXPECT_EQ(Common::listIconSize(), QSize(Common::scaledSize(35), Common::scaledSize(35)));
}

TEST(ScreenScaling, SplashSizeHasFloorsOf800By400)
{
    // 800 and 400 grow by 11 / 10 to 880 and 440. At width 9 they would shrink to 720 and 360, so
    // the floors apply.
    EXPECT_EQ(Common::splashImageSizeFor(11), QSize(880, 440));
    EXPECT_EQ(Common::splashImageSizeFor(9), QSize(800, 400));
    EXPECT_EQ(Common::splashImageSizeFor(0), QSize(800, 400));
    const QSize live = Common::splashImageSize();
    EXPECT_EQ(live, Common::splashImageSizeFor(Common::scaleByFontMetrics(1)));
    EXPECT_EQ(Common::splashImageSize(), live);
}

TEST(ScreenScaling, FontPointsBecomePagePixelsMultiplyingFirst)
{
    struct Case { int points; int pixels; };
    // Points times 4, then divided by 3: 8 gives 32 / 3 = 10. Dividing first would give 2 * 4 = 8.
    for (const Case& c : {Case {8, 10}, Case {10, 13}, Case {12, 16}, Case {26, 34}, Case {1, 1}, Case {0, 0}})
        EXPECT_EQ(Common::pointsToPagePixels(c.points), c.pixels) << c.points;
}

TEST(ScreenScaling, FontFromStringSetsThePixelSizeOfTheSecondField)
{
    struct Case { const char* description; int pixelSize; };
    const Case cases[] = {
        {"Noto Sans,12,-1,5,50,0,0,0,0,0", 16},
        {"Noto Sans,8", 10},
        {"Noto Sans", 13},      // no second field: 10 points
        {"Noto Sans,abc", -1},  // 0 pixels is ignored: the font keeps a point size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const QFont font = Common::fontFromString(QString::fromLatin1(c.description));
        EXPECT_EQ(font.family(), QStringLiteral("Noto Sans"));
        // Qt reports a pixel size of -1 for a font whose size was set in points.
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
    }
}

// An item without a font of its own has an empty description: it gets the
// default font at the pixel size of 10 points, read without a warning (the
// kiosk's log repeated one for every such item).
TEST(ScreenScaling, FontFromStringReadsEveryDescriptionWithoutAWarning)
{
    struct Case { const char* description; QString family; int pixelSize; };
    // The default family differs between machines, so it is asked for and not written out.
    const Case cases[] = {
        {"", QFont().family(), 13},
        {"Noto Sans,12,-1,5,50,0,0,0,0,0", QStringLiteral("Noto Sans"), 16},
        {"Noto Sans", QStringLiteral("Noto Sans"), 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Must be created before the font is read, so that it catches the warnings of this case
        // alone.
        LoggedWarnings warnings;
        const QFont font = Common::fontFromString(QString::fromLatin1(c.description));
        EXPECT_EQ(font.family(), c.family);
        EXPECT_EQ(font.pixelSize(), c.pixelSize);
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
    }
}
