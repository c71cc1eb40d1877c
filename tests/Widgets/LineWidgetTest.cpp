// The line widget: its three forms of geometry, hit band, styles and
// resizing.
#include "WidgetTestSupport.h"

#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Line.h"
#include "View/Widgets/LineFactory.h"
#include "View/Widgets/WidgetKeys.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// A line with the given end points (item coordinates) at a scene position.
DictionaryType lineProperties(QPoint start, QPoint end, QPoint position = {})
{
    // Starts from the factory's defaults and adds both points and the position. The flag set at
    // the end makes the line take its geometry from these points and not from a points text.
    DictionaryType properties = LineFactory::instance().defaultProperties(0);
    properties.set(WIDGET_APPEARANCE_STARTPOINTX, 0, start.x());
    properties.set(WIDGET_APPEARANCE_STARTPOINTY, 0, start.y());
    properties.set(WIDGET_APPEARANCE_ENDPOINTX, 0, end.x());
    properties.set(WIDGET_APPEARANCE_ENDPOINTY, 0, end.y());
    properties.set(WIDGET_APPEARANCE_POSITIONX, 0, position.x());
    properties.set(WIDGET_APPEARANCE_POSITIONY, 0, position.y());
    properties.set(WidgetKey::LineEndPointsGiven, 0, true);
    return properties;
}

// The cast demands a stored double and throws for any other type, so a value stored as an int
// fails the test instead of being converted.
double argumentOf(const Line& line)
{
    return boost::any_cast<double>(line.firstValue(WIDGET_APPEARANCE_ARGUMENT));
}

double radiusOf(const Line& line)
{
    return boost::any_cast<double>(line.firstValue(WIDGET_APPEARANCE_MOVINGRADIUS));
}

} // namespace

// The bounding rectangle runs from the item's origin to the largest coordinates, not from the
// start point. The hit band is wider: 10 units around the line on every side, so 0 to 120 across
// and 10 to 30 down.
TEST(LineWidget, AHorizontalLineAndItsHitBand)
{
    const Line line(lineProperties({10, 20}, {110, 20}, {300, 400}), true);
    EXPECT_EQ(line.boundingRect(), QRectF(0, 0, 110, 20));
    EXPECT_EQ(line.shape().boundingRect(), QRectF(0, 10, 120, 20));
    // The same key has two readings: valueAt adds the item's position, 300 + 110 = 410, while the
    // stored property stays at 110.
    EXPECT_EQ(anyCastIntOrZero(line.valueAt(WIDGET_APPEARANCE_ENDPOINTX, 0)), 410) << "scene coordinate";
    EXPECT_EQ(anyCastIntOrZero(line.getProperties().get(WIDGET_APPEARANCE_ENDPOINTX)), 110) << "stored as item's";
    EXPECT_DOUBLE_EQ(argumentOf(line), 90);
    EXPECT_DOUBLE_EQ(radiusOf(line), 100);
    EXPECT_EQ(line.pos(), QPointF(300, 400));
    EXPECT_FLOAT_EQ(line.aspectRatio(), 110.0f / 20.0f);
}

TEST(LineWidget, BearingsPointUpRightDownAndLeft)
{
    // Bearings count clockwise from straight up. Since y grows downwards, going from 0, 50 to 0, 0
    // points up and gives 0. A line to the left gives -90, not 270.
    const std::vector<std::tuple<QPoint, QPoint, double>> rows = {
        {{0, 50}, {0, 0}, 0}, {{0, 0}, {50, 0}, 90}, {{0, 0}, {0, 50}, 180}, {{50, 0}, {0, 0}, -90},
        {{0, 50}, {50, 0}, 45},
    };
    for (const auto& [start, end, bearing] : rows) {
        const Line line(lineProperties(start, end), true);
        EXPECT_NEAR(argumentOf(line), bearing, 1e-9) << start.x() << "," << start.y() << " to " << end.x() << ","
                                                     << end.y();
    }
    // A vertical line on x = 0 has a bounding rectangle of width 0, so its aspect ratio is 0 / 50
    // = 0.
    const Line vertical(lineProperties({0, 50}, {0, 0}), true);
    EXPECT_EQ(vertical.boundingRect(), QRectF(0, 0, 0, 50));
    EXPECT_EQ(vertical.aspectRatio(), 0.0f);
}

TEST(LineWidget, GivenEndPointsWinOverThePointsText)
{
    DictionaryType properties = lineProperties({3, 7}, {40, 9});
    // A competing points text, which must lose while the flag for given end points is set.
    properties.set(WIDGET_APPEARANCE_SHAPEPOINTS, 0, std::string("0,0 1,1"));
    const Line line(properties, true);
    EXPECT_EQ(line.points(), QPolygonF(QVector<QPointF> {{3, 7}, {40, 9}}));

    properties.set(WidgetKey::LineEndPointsGiven, 0, boost::any());
    DictionaryType textOnly = properties;
    textOnly = LineFactory::instance().defaultProperties(0);
    textOnly.set(WIDGET_APPEARANCE_SHAPEPOINTS, 0, std::string("0,0 1,0.5"));
    // The text holds fractions, and without given end points they are scaled by the default
    // length: 1 and 0.5 times 80 give the point 80, 40.
    textOnly.set(WidgetKey::LineDefaultLength, 0, 80);
    const Line fromText(textOnly, true);
    EXPECT_EQ(fromText.points(), QPolygonF(QVector<QPointF> {{0, 0}, {80, 40}}));
}

// Widening the item to 200 moves the far end from x = 110 to x = 200, while the start stays at 10.
// The stored end point and the radius keep their old values, although the line is now 190 long.
TEST(LineWidget, ResizingMovesOnlyTheFarthestPoint)
{
    Line line(lineProperties({10, 20}, {110, 20}, {300, 400}), true);
    line.setGeometry(QRect(300, 400, 200, 20));
    EXPECT_EQ(line.points(), QPolygonF(QVector<QPointF> {{10, 20}, {200, 20}}));
    EXPECT_EQ(anyCastIntOrZero(line.getProperties().get(WIDGET_APPEARANCE_ENDPOINTX)), 110)
        << "the point keys wait until the points are set again";
    EXPECT_DOUBLE_EQ(radiusOf(line), 100);
    EXPECT_EQ(anyCastIntOrZero(line.getProperties().get(WIDGET_APPEARANCE_SIZEWIDTH)), 200);
    // The points text is rewritten as fractions of the new size: 10 / 200 = 0.05 and 20 / 20 = 1
    // for the start, 1 and 1 for the end.
    EXPECT_EQ(anyCastStringOrEmpty(line.getProperties().get(WIDGET_APPEARANCE_SHAPEPOINTS)), "0.05,1 1,1");
}

TEST(LineWidget, MovingTheStartPointMovesTheWholeLine)
{
    Line line(lineProperties({10, 20}, {110, 20}, {300, 400}), true);
    // The new value is a scene coordinate. The start lay at 310, 420 in the scene, so the item
    // moves to 150, 420 and its points are counted from the start again. The end follows at 150 +
    // 100 = 250, which keeps length and bearing.
    line.propertyChanged(WIDGET_APPEARANCE_STARTPOINTX, 0, 150);
    EXPECT_EQ(line.pos(), QPointF(150, 420));
    EXPECT_EQ(line.points(), QPolygonF(QVector<QPointF> {{0, 0}, {100, 0}}));
    EXPECT_EQ(anyCastIntOrZero(line.valueAt(WIDGET_APPEARANCE_STARTPOINTX, 0)), 150);
    EXPECT_EQ(anyCastIntOrZero(line.valueAt(WIDGET_APPEARANCE_ENDPOINTX, 0)), 250);
    line.propertyChanged(WIDGET_APPEARANCE_STARTPOINTY, 0, 500);
    EXPECT_EQ(line.pos(), QPointF(150, 500));
    EXPECT_DOUBLE_EQ(argumentOf(line), 90);
}

// Degenerate lines never divide by their length: coincident points hit in
// a square around the point, a points text of one pair leaves the points.
TEST(LineWidget, DegenerateGeometryIsGuarded)
{
    // With both points at 30, 30 there is no direction to build a band along, so the hit area is
    // the square from 20 to 40 in both axes.
    Line point(lineProperties({30, 30}, {30, 30}), true);
    EXPECT_EQ(point.shape().boundingRect(), QRectF(20, 20, 20, 20));
    point.propertyChanged(WIDGET_APPEARANCE_SHAPEPOINTS, 0, std::string("0.5,0.5"));
    EXPECT_EQ(point.points(), QPolygonF(QVector<QPointF> {{30, 30}, {30, 30}}));
    // A text without usable numbers must also leave two points behind, and the radius of the
    // coincident points is 0.
    point.propertyChanged(WIDGET_APPEARANCE_SHAPEPOINTS, 0, std::string("nonsense"));
    EXPECT_EQ(point.points().size(), 2);
    EXPECT_DOUBLE_EQ(radiusOf(point), 0);
}

// Round dots one pen width wide, three pen widths apart.
TEST(LineWidget, DotStyleDrawsRoundDotsThreeWidthsApart)
{
    // At a pen width of 6 the dots should be 18 apart, so the 180 long line has room for about ten
    // of them.
    DictionaryType properties = lineProperties({10, 20}, {190, 20});
    properties.set(WIDGET_APPEARANCE_LINESTYLE, 0, std::string("ID_RESSTR_LISTS_LINESTYLE_DOTLINE"));
    properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 6);
    properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, DefaultWidgetProperties::colorProperties(0, 0, 0, 255));
    Line line(properties, true);
    const QImage image = render({200, 40}, [&](QPainter& p) { line.paint(&p, nullptr, nullptr); });
    std::vector<int> centres;
    int runStart = -1;
    // Walks along the line's own row and notes the middle of each dark run. The run ends one pixel
    // before the first light one, hence x - 1: dark from 10 to 15 gives (10 + 15) / 2 = 12.
    for (int x = 0; x < 200; ++x) {
        const bool dark = image.pixelColor(x, 20).value() < 128;
        if (dark && runStart < 0)
            runStart = x;
        if (!dark && runStart >= 0) {
            centres.push_back((runStart + x - 1) / 2);
            runStart = -1;
        }
    }
    // Stops the test when too few dots were found, since the loop over their distances would
    // otherwise pass without comparing anything.
    ASSERT_GE(centres.size(), 5u);
    for (std::size_t i = 1; i < centres.size(); ++i)
        EXPECT_NEAR(centres[i] - centres[i - 1], 18, 1);
    // These bounds enclose all dots together, so only the height says something about a single
    // dot.
    const QRect dot = drawnBounds(image);
    EXPECT_NEAR(dot.height(), 6, 1) << "round caps make dots as high as the pen is wide";
}

TEST(LineWidget, AnUnknownStyleDrawsNothing)
{
    DictionaryType properties = lineProperties({10, 20}, {190, 20});
    properties.set(WIDGET_APPEARANCE_LINESTYLE, 0, std::string("ID_RESSTR_LISTS_LINESTYLE_NONE"));
    Line line(properties, true);
    EXPECT_EQ(drawnBounds(render({200, 40}, [&](QPainter& p) { line.paint(&p, nullptr, nullptr); })), QRect());
    // Switching the same line to a solid style makes it appear, which shows that the style, and
    // not the geometry or the colour, kept the first picture empty.
    line.propertyChanged(WIDGET_APPEARANCE_LINESTYLE, 0, std::string("ID_RESSTR_LISTS_LINESTYLE_SOLIDLINE"));
    EXPECT_FALSE(drawnBounds(render({200, 40}, [&](QPainter& p) { line.paint(&p, nullptr, nullptr); })).isEmpty());
}

// The second constructor argument tells whether the page is running. With it the visible key set
// to false hides the line, without it the line stays visible despite that key.
TEST(LineWidget, VisibilityAppliesOnlyOnARunningPage)
{
    DictionaryType properties = lineProperties({0, 0}, {10, 10});
    properties.set(WIDGET_GENERAL_VISIBLE, 0, false);
    EXPECT_FALSE(Line(properties, true).isVisible());
    EXPECT_TRUE(Line(properties, false).isVisible());
}
