// The text painter rendered offscreen: alignment and wrapping as one table,
// line cutting, turned text and visibility.
#include "WidgetTestSupport.h"

#include "View/Utility/Geometry/ScreenScaling.h"
#include "View/Widgets/IPainterTextDelegate.h"
#include "View/Widgets/PainterText.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// The painter's text and lineHeight() both use this font, so the pixel limits in the tests follow
// from the same metrics as the drawn text.
const QString font = QStringLiteral("Noto Sans,12,-1,5,50,0,0,0,0,0");

// Answers the painter from plain fields. The painter keeps the pointer it is given, so a test
// changes a field and then calls update() to have it take effect; the inputs must outlive the
// painter.
struct TextInputs : IPainterTextDelegate
{
    QPainterPath textPath(PainterText*) override
    {
        // The path is the same rectangle textRect() returns, so the two can't disagree when a test
        // changes rect.
        QPainterPath path;
        path.addRect(rect);
        return path;
    }
    QRectF textRect(PainterText*) override { return rect; }
    bool isTextVisible(PainterText*) override { return visible; }
    QColor textColor(PainterText*) override { return Qt::black; }
    QString textFont(PainterText*) override { return font; }
    QString text(PainterText*) override { return content; }
    std::string textHorizontalAlignment(PainterText*) override { return horizontal; }
    std::string textVerticalAlignment(PainterText*) override { return vertical; }
    std::string textDirection(PainterText*) override { return direction; }

    // Matches paintText()'s default image size, so text coordinates are also image pixels.
    QRectF rect {0, 0, 200, 100};
    bool visible = true;
    QString content = QStringLiteral("Stage");
    std::string horizontal = "ID_RESSTR_LISTS_HALIGNMENT_CENTER";
    std::string vertical = "ID_RESSTR_LISTS_VALIGNMENT_CENTER";
    std::string direction = "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES";
};

// Paints what the last update() prepared and doesn't call update() itself. The image keeps its
// default size for narrow rectangles, so text running past their right edge still shows up in the
// drawn bounds.
QImage paintText(PainterText& painter, const QSize& size = {200, 100})
{
    return render(size, [&](QPainter& p) { painter.paint(&p); });
}

// Measured at run time because the height depends on the fonts installed; fixed pixel limits would
// fail on another machine.
int lineHeight()
{
    return QFontMetrics(Common::fontFromString(font)).height();
}

// Where the drawn text lies in a 200 x 100 rectangle (or a narrow one).
struct LayoutCase
{
    // Also becomes the test name's suffix, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string horizontal;
    std::string vertical;
    QString text;
    double width; // of the text rectangle
    std::function<void(const QRect& bounds, const QRectF& rect)> check;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class TextLayout : public ::testing::TestWithParam<LayoutCase>
{
};

const std::string left = "ID_RESSTR_LISTS_HALIGNMENT_LEFT";
const std::string right = "ID_RESSTR_LISTS_HALIGNMENT_RIGHT";
const std::string hcentre = "ID_RESSTR_LISTS_HALIGNMENT_CENTER";
const std::string top = "ID_RESSTR_LISTS_VALIGNMENT_TOP";
const std::string bottom = "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM";
const std::string vcentre = "ID_RESSTR_LISTS_VALIGNMENT_CENTER";

} // namespace

TEST_P(TextLayout, PlacesAndWrapsTheText)
{
    const LayoutCase& c = GetParam();
    TextInputs inputs;
    inputs.horizontal = c.horizontal;
    inputs.vertical = c.vertical;
    inputs.content = c.text;
    // Only the width varies between rows; the vertical checks count on a height of 100.
    inputs.rect = QRectF(0, 0, c.width, 100);
    PainterText painter(&inputs);
    painter.update();
    const QRect bounds = drawnBounds(paintText(painter));
    // Stops here when nothing was drawn: an empty rectangle would pass upper limits such as
    // right() <= 80.
    ASSERT_FALSE(bounds.isEmpty());
    c.check(bounds, inputs.rect);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextLayout,
    ::testing::Values(
        LayoutCase {"TopLeft", left, top, "Stage", 200,
                    [](const QRect& b, const QRectF&) {
                        EXPECT_LE(b.left(), 3);
                        EXPECT_LE(b.top(), lineHeight() / 2);
                    }},
        LayoutCase {"BottomRight", right, bottom, "Stage", 200,
                    [](const QRect& b, const QRectF&) {
                        EXPECT_GE(b.right(), 195);
                        // With a line height of 20, the lowest drawn pixel must lie at 90 or below
                        // it on the image.
                        EXPECT_GE(b.bottom(), 100 - lineHeight() / 2);
                    }},
        LayoutCase {"Centre", hcentre, vcentre, "Stage", 200,
                    [](const QRect& b, const QRectF&) {
                        EXPECT_NEAR(b.center().x(), 100, 4);
                        // The bounds enclose the glyphs, not the line box, so their centre may be
                        // off. A line height of 18 allows 18 / 3 + 1 = 7 pixels either way.
                        EXPECT_NEAR(b.center().y(), 50, lineHeight() / 3 + 1);
                    }},
        LayoutCase {"WrapsAtWords", left, top, "one two three four five six", 80,
                    [](const QRect& b, const QRectF&) {
                        EXPECT_LE(b.right(), 80);
                        // The glyphs of n lines span about n - 1 line heights plus one glyph's
                        // height, so reaching two line heights takes more than a single break.
                        EXPECT_GE(b.height(), lineHeight() * 2);
                    }},
        LayoutCase {"WrapsInsideALongWord", left, top, "Wwwwwwwwwwwwwwwwwwwwwwwwwwwww", 60,
                    [](const QRect& b, const QRectF&) {
                        // There is no space to break at, so staying within 60 pixels needs a break
                        // between letters.
                        EXPECT_LE(b.right(), 60);
                        EXPECT_GE(b.height(), lineHeight() * 2);
                    }}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// Lines beyond those that fit inside a 5-pixel margin are dropped: a kept
// line that fits whole gets "...", one that does not is elided.
TEST(PainterText, KeepsTheLinesThatFitAndMarksWhatWasDropped)
{
    TextInputs inputs;
    // The two margins take 10 pixels, which leaves one and a half lines: the first fits and the
    // second doesn't.
    inputs.rect = QRectF(0, 0, 100, 10 + lineHeight() + lineHeight() / 2);
    inputs.content = QStringLiteral("Short\nsecond line");
    PainterText painter(&inputs);
    painter.update();
    EXPECT_EQ(painter.shownText(), QStringLiteral("Short..."));

    inputs.content = QStringLiteral("A first line far too long for one hundred pixels\nsecond");
    painter.update();
    // U+2026 is the single ellipsis character left by eliding, unlike the three full stops
    // appended to a line that fits.
    EXPECT_TRUE(painter.shownText().endsWith(QChar(0x2026))) << painter.shownText().toStdString();
    EXPECT_FALSE(painter.shownText().contains(QStringLiteral("second")));

    // A height of 4 is less than the margins alone, so no line fits by calculation.
    inputs.rect = QRectF(0, 0, 100, 4);
    inputs.content = QStringLiteral("One\nTwo");
    painter.update();
    EXPECT_EQ(painter.shownText(), QStringLiteral("One...")) << "a rectangle too low for a line still shows one";
}

TEST(PainterText, TurnedTextRunsAlongTheRectanglesHeight)
{
    TextInputs inputs;
    inputs.rect = QRectF(0, 0, 40, 160);
    inputs.content = QStringLiteral("Turned text");
    inputs.direction = "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES";
    PainterText painter(&inputs);
    painter.update();
    const QRect turned = drawnBounds(paintText(painter, {40, 160}));
    // Upright text is wider than tall; turned by ninety degrees, its long side runs down the
    // image.
    EXPECT_GT(turned.height(), 2 * turned.width());
    EXPECT_EQ(painter.shownText(), inputs.content) << "the line count comes from the width";

    inputs.direction = "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES";
    painter.update();
    const QRect upright = drawnBounds(paintText(painter, {40, 160}));
    EXPECT_LT(upright.height(), turned.height());
}

TEST(PainterText, AnInvisibleTextDrawsNothingThoughAnOlderOneIsCached)
{
    TextInputs inputs;
    PainterText painter(&inputs);
    painter.update();
    inputs.visible = false;
    painter.update();
    // update() keeps the earlier text when the delegate reports it invisible, so an empty image
    // can't be explained by empty text.
    EXPECT_EQ(painter.shownText(), QStringLiteral("Stage"));
    EXPECT_EQ(drawnBounds(paintText(painter)), QRect());
}
