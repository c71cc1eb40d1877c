// The scale beside a slider's or meter's bar: which side of the bar its marks
// take and on which side of the widget its texts stand, for each bar
// direction and scale position.

#include "Model/PropertyKeys.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/MeterFactory.h"
#include "View/Widgets/ScalePainter.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <QFont>
#include <QPainter>

#include <gtest/gtest.h>

#include <ostream>

using namespace WidgetTest;

namespace {

// Where ink lies across the bar: the band or the outside of the widget with
// the smaller coordinate (above a horizontal bar, left of a vertical one),
// or the one with the larger.
enum Across { Low = 1, High = 2 };

struct ScaleCase
{
    const char* name;
    int direction; // 0 horizontal, maximum right; 1 horizontal, maximum left; 2 vertical
    const char* position;
    int marks; // the bands holding marks, Low | High
    int texts; // the outsides holding texts
};

void PrintTo(const ScaleCase& scale, std::ostream* out)
{
    *out << scale.name;
}

class ScaleSides : public ::testing::TestWithParam<ScaleCase>
{
};

// Ink: anything not the white background.
bool inked(const QImage& image, const QRect& area)
{
    return drawnBounds(image.copy(area)).isValid();
}

TEST_P(ScaleSides, MarksAndTextsTakeTheSidesThePositionNames)
{
    const ScaleCase& c = GetParam();
    const bool vertical = c.direction == 2;
    const int along = 200, offset = 20, barWidth = 20;
    const int across = 2 * offset + barWidth;
    const int width = vertical ? across : along;
    const int height = vertical ? along : across;

    DictionaryType properties = MeterFactory::instance().defaultProperties(0);
    properties.set(WIDGET_SCALE_POSITION, 0, std::string(c.position));
    properties.set(WIDGET_SCALE_VALUEVISIBLE, 0, true);
    properties.set(WIDGET_SCALE_WIDTH, 0, 2);
    properties.set(WIDGET_SCALE_COLOR, 0, DefaultWidgetProperties::colorProperties(200, 0, 0, 255));
    properties.set(WIDGET_SCALE_VALUEFONTCOLOR, 0, DefaultWidgetProperties::colorProperties(0, 0, 200, 255));
    BoundTestWidget widget(properties);
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(10);

    ScalePainter::Bar bar;
    bar.direction = c.direction;
    bar.width = width;
    bar.height = height;
    bar.start = 10;
    bar.end = along - 10;
    bar.length = bar.end - bar.start;
    bar.offset = offset;
    bar.barWidth = barWidth;
    const ScalePainter::Marks major {{10, "0"}, {100, "5"}, {190, "10"}};

    // The widget at (margin, margin) of a canvas with room for the texts.
    const int margin = 100;
    const QImage image = render(QSize(width + 2 * margin, height + 2 * margin), [&](QPainter& painter) {
        painter.translate(margin, margin);
        ScalePainter(widget, font).paint(painter, bar, major, {}, {});
    });

    // The bands across the bar inside the widget, and the outsides. The
    // marks' square caps reach a pixel past their ends, so the slit and the
    // outsides keep a few pixels away from the bands.
    const int cap = 3;
    const QRect lowBand = vertical ? QRect(margin, margin, offset, height) : QRect(margin, margin, width, offset);
    const QRect highBand = vertical ? QRect(margin + offset + barWidth, margin, offset, height)
                                    : QRect(margin, margin + offset + barWidth, width, offset);
    const QRect slit = vertical ? QRect(margin + offset + cap, margin, barWidth - 2 * cap, height)
                                : QRect(margin, margin + offset + cap, width, barWidth - 2 * cap);
    const QRect lowOutside =
        vertical ? QRect(0, margin, margin - cap, height) : QRect(0, 0, image.width(), margin - cap);
    const QRect highOutside = vertical ? QRect(margin + width + cap, margin, margin - cap, height)
                                       : QRect(0, margin + height + cap, image.width(), margin - cap);

    EXPECT_EQ(inked(image, lowBand), (c.marks & Low) != 0) << "marks in the low band";
    EXPECT_EQ(inked(image, highBand), (c.marks & High) != 0) << "marks in the high band";
    EXPECT_FALSE(inked(image, slit)) << "the bar's own place stays free";
    EXPECT_EQ(inked(image, lowOutside), (c.texts & Low) != 0) << "texts on the low outside";
    EXPECT_EQ(inked(image, highOutside), (c.texts & High) != 0) << "texts on the high outside";
}

constexpr const char* left = "ID_RESSTR_LISTS_SCALEPOSITION_LEFT";
constexpr const char* right = "ID_RESSTR_LISTS_SCALEPOSITION_RIGHT";
constexpr const char* both = "ID_RESSTR_LISTS_SCALEPOSITION_BOTH";
constexpr const char* none = "ID_RESSTR_LISTS_SCALEPOSITION_NONE";

// The first side is above a horizontal bar whose maximum is at the right,
// below one whose maximum is at the left, and left of a vertical bar; "both"
// marks both sides and writes its texts on the second.
INSTANTIATE_TEST_SUITE_P(
    Scale, ScaleSides,
    ::testing::Values(ScaleCase {"RightwardsFirstSide", 0, left, Low, Low},
                      ScaleCase {"RightwardsSecondSide", 0, right, High, High},
                      ScaleCase {"RightwardsBothSides", 0, both, Low | High, High},
                      ScaleCase {"LeftwardsFirstSide", 1, left, High, High},
                      ScaleCase {"LeftwardsSecondSide", 1, right, Low, Low},
                      ScaleCase {"LeftwardsBothSides", 1, both, Low | High, Low},
                      ScaleCase {"VerticalFirstSide", 2, left, Low, Low},
                      ScaleCase {"VerticalSecondSide", 2, right, High, High},
                      ScaleCase {"VerticalBothSides", 2, both, Low | High, High},
                      ScaleCase {"NoScale", 2, none, 0, 0}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

} // namespace
