// The background painter rendered offscreen: the fourteen gradient styles,
// the pressed overlay, the clip and the picture.
#include "WidgetTestSupport.h"

#include "View/Widgets/IPainterBackgroundDelegate.h"
#include "View/Widgets/PainterBackground.h"

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// The three channels differ and none is near 0 or 255, so a sheen can lighten this colour and an
// overlay can darken it measurably. Several expected values below are worked out from it, so
// changing it moves their thresholds too.
const QColor base(40, 80, 160);

// The inputs a widget would give, as plain fields.
struct BackgroundInputs : IPainterBackgroundDelegate
{
    QPainterPath backgroundPath(PainterBackground*) override { return path; }
    QRectF backgroundRect(PainterBackground*) override { return rect; }
    QColor backgroundColor(PainterBackground*) override { return color; }
    std::string gradientStyle(PainterBackground*) override { return style; }
    std::string imageExpansionMode(PainterBackground*) override { return expansion; }
    ImageTypeIDPair backgroundImage(PainterBackground*) override { return image; }
    bool isBackgroundImageVisible(PainterBackground*) override { return imageVisible; }
    bool isPressed(PainterBackground*) override { return pressed; }
    void pictureLanded(PainterBackground*) override { ++landings; }

    QRectF rect {0, 0, 100, 50};
    // Built from rect's initial value, so rect has to be declared before path. The path is not
    // recomputed afterwards: a test that gives rect another value must replace path as well.
    QPainterPath path = [this] {
        QPainterPath p;
        p.addRect(rect);
        return p;
    }();
    QColor color = base;
    std::string style = "ID_RESSTR_LISTS_GRADIENT_NONE";
    std::string expansion = "ID_RESSTR_LISTS_EXPANSIONMODE_NONE";
    ImageTypeIDPair image;
    bool imageVisible = false;
    bool pressed = false;
    int landings = 0;
};

// Builds a new painter for each picture, so nothing carries over when a test changes its inputs
// and paints again. update() comes first and paint() second; a size larger than the inputs'
// rectangle leaves a margin in which stray drawing would show.
QImage paintBackground(BackgroundInputs& inputs, const QSize& size = {100, 50})
{
    PainterBackground painter(&inputs);
    painter.update();
    return render(size, [&](QPainter& p) { painter.paint(&p); });
}

// One row of the gradient table. The two points are compared within the same picture, so a row
// states which side is lighter without fixing exact colours.
struct GradientCase
{
    const char* style;
    QPoint lighter; // a point where the sheen is strong
    QPoint darker;  // a point where it is weak or absent
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside
// GradientCase. A failing row is then reported by its style rather than as raw bytes.
void PrintTo(const GradientCase& c, std::ostream* os)
{
    *os << c.style;
}

class GradientStyles : public ::testing::TestWithParam<GradientCase>
{
};

} // namespace

TEST_P(GradientStyles, LightenTheirOwnSideOfTheRectangleOnly)
{
    BackgroundInputs inputs;
    inputs.style = GetParam().style;
    const QImage image = paintBackground(inputs);
    // The fill must reach all four edges, also where the sheen has faded out.
    EXPECT_EQ(drawnBounds(image), QRect(0, 0, 100, 50));
    const QPoint l = GetParam().lighter;
    const QPoint d = GetParam().darker;
    // Two conditions are needed: the gap of 60 shows the direction of the gradient, and the next
    // check shows that the light point is brighter than the base colour itself (40 + 80 + 160 =
    // 280, plus 30 makes 310). A style that merely darkened one side would pass the first and fail
    // the second.
    EXPECT_GT(brightness(image, l.x(), l.y()), brightness(image, d.x(), d.y()) + 60);
    EXPECT_GT(brightness(image, l.x(), l.y()), base.red() + base.green() + base.blue() + 30);
}

// The points follow the 100 x 50 rectangle: the corner radials are probed at the middle of their
// own quarter, such as (25, 12), and of the opposite one, (75, 37). The linear styles are probed
// close to opposite edges or corners. For the two combined styles the dark point lies in a corner,
// where the radial layer adds to the fading of the sheen.
INSTANTIATE_TEST_SUITE_P(
    Table, GradientStyles,
    ::testing::Values(GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALCENTER", {49, 24}, {2, 2}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPLEFT", {25, 12}, {75, 37}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALTOPRIGHT", {75, 12}, {25, 37}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMLEFT", {25, 37}, {75, 12}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALBOTTOMRIGHT", {75, 37}, {25, 12}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARLEFTTORIGHT", {2, 25}, {97, 25}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFT", {97, 25}, {2, 25}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOM", {50, 1}, {50, 48}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARBOTTOMTOTOP", {50, 48}, {50, 1}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPLEFTTOBOTTOMRIGHT", {2, 2}, {97, 47}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPRIGHTTOBOTTOMLEFT", {97, 2}, {2, 47}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL",
                                    {50, 1}, {97, 48}},
                      GradientCase {"ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARRIGHTTOLEFTANDBLACKRADIAL",
                                    {98, 25}, {2, 48}}),
    [](const ::testing::TestParamInfo<GradientCase>& info) {
        // Cuts the common prefix of 31 characters, leaving a test name such as RADIALCENTER.
        // GoogleTest needs these names to be unique and free of punctuation. A style without the
        // prefix would get a garbled name, and one shorter than it, such as the NONE style with 29
        // characters, would make substr throw.
        return std::string(info.param.style).substr(std::string("ID_RESSTR_LISTS_GRADIENT_STYLE_").size());
    });

TEST(PainterBackground, NoneAndUnknownStylesFillWithTheBaseColourOnly)
{
    for (const char* style : {"ID_RESSTR_LISTS_GRADIENT_NONE", "ID_RESSTR_LISTS_GRADIENT_STYLE1", ""}) {
        BackgroundInputs inputs;
        inputs.style = style;
        const QImage image = paintBackground(inputs);
        // First pixel, middle and last pixel, compared exactly: a faint layer at one of these
        // points is already a failure.
        for (const QPoint p : {QPoint(0, 0), QPoint(49, 24), QPoint(99, 49)})
            EXPECT_EQ(image.pixelColor(p), base) << style;
    }
}

// The combined styles darken towards the corners: the radial layer runs
// from the base colour to half of it.
TEST(PainterBackground, CombinedStylesDarkenTowardsTheCorners)
{
    BackgroundInputs inputs;
    inputs.style = "ID_RESSTR_LISTS_GRADIENT_STYLE_LINEARTOPTOBOTTOMANDBLACKRADIAL";
    const QImage image = paintBackground(inputs);
    // The point lies about five pixels below the centre, where the radial layer has hardly begun
    // to darken and the sheen from the top should be gone; the tolerance of 8 allows for what
    // remains of both.
    EXPECT_TRUE(near(image.pixelColor(49, 30), base, 8)) << "the centre below the sheen keeps the base colour";
    const QColor corner = image.pixelColor(99, 49);
    EXPECT_LT(corner.blue(), base.blue());
    // Half the base blue is 80, the darkest the radial layer gets, so the corner must lie strictly
    // between 80 and 160.
    EXPECT_GT(corner.blue(), base.blue() / 2);
}

// Pressed: style NONE darkens radially towards black at radius 200 (the
// corners about a quarter of the way); any other style gets a flat grey.
TEST(PainterBackground, PressedOverlayByStyle)
{
    BackgroundInputs inputs;
    inputs.pressed = true;
    QImage image = paintBackground(inputs);
    EXPECT_TRUE(near(image.pixelColor(49, 24), base, 2));
    const QColor corner = image.pixelColor(0, 0);
    // The corner is about 55 pixels from the centre at (50, 25), and 55 / 200 is roughly 0.27 of
    // the way to black, which leaves 0.73 of each channel: blue 160 becomes about 117, red 40
    // about 29.
    EXPECT_NEAR(corner.blue(), base.blue() * 0.73, 6);
    EXPECT_NEAR(corner.red(), base.red() * 0.73, 6);

    inputs.style = "an unknown style";
    image = paintBackground(inputs);
    // Grey 51 laid over the base at 40 percent: red 40 * 0.6 + 20.4 gives 44, green 68, blue 116.
    // Finding the same colour in two opposite corners rules out a radial overlay.
    const QColor flat(int(base.red() * 0.6 + 51 * 0.4), int(base.green() * 0.6 + 51 * 0.4),
                      int(base.blue() * 0.6 + 51 * 0.4));
    EXPECT_TRUE(near(image.pixelColor(0, 0), flat, 2)) << image.pixelColor(0, 0).name().toStdString();
    EXPECT_TRUE(near(image.pixelColor(99, 49), flat, 2));
}

TEST(PainterBackground, EverythingIsClippedToTheShape)
{
    BackgroundInputs inputs;
    inputs.path = QPainterPath();
    inputs.path.addEllipse(inputs.rect);
    inputs.style = "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALCENTER";
    inputs.pressed = true;
    // The image exceeds the rectangle by 20 pixels each way, so drawing beyond the shape would
    // show. The two points checked next lie inside the rectangle but outside the ellipse, where an
    // unclipped gradient or overlay would leave colour.
    const QImage image = paintBackground(inputs, {120, 70});
    EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(99, 49), QColor(Qt::white));
    const QRect bounds = drawnBounds(image);
    // One pixel of slack for the curved edge, which touches the rectangle at single points.
    // QRect::right() and bottom() name the last pixel inside, hence 99 and 49.
    EXPECT_LE(std::abs(bounds.left()), 1);
    EXPECT_LE(std::abs(bounds.right() - 99), 1);
    EXPECT_LE(std::abs(bounds.bottom() - 49), 1);
}

TEST(PainterBackground, APictureIsDrawnCentredOnlyWhenOneIsReferenced)
{
    BackgroundInputs inputs;
    inputs.imageVisible = true;
    inputs.image = ImageTypeIDPair {"ID_RESSTR_LISTS_IMAGETYPE_SETTINGS", -1};
    QImage image = paintBackground(inputs);
    // With the base colour passed as the background, the plain fill counts as empty and the bounds
    // cover just what the picture changed.
    EXPECT_EQ(drawnBounds(image, base), QRect()) << "the no-image pair draws no picture";

    inputs.image = ImageTypeIDPair {"ID_RESSTR_LISTS_IMAGETYPE_PRESET", 9999};
    inputs.expansion = "ID_RESSTR_LISTS_EXPANSIONMODE_FULL";
    image = paintBackground(inputs);
    EXPECT_EQ(drawnBounds(image, base), QRect(0, 0, 100, 50)) << "scaled to the full rectangle";

    // The reference and the expansion mode stay set, so the visibility flag alone must suppress
    // the picture.
    inputs.imageVisible = false;
    image = paintBackground(inputs);
    EXPECT_EQ(drawnBounds(image, base), QRect());
}

TEST(PainterBackground, AZeroSizedRectangleDrawsNothing)
{
    BackgroundInputs inputs;
    inputs.rect = QRectF();
    // Cleared together with rect, as the default path still outlines the 100 x 50 rectangle.
    // Gradient, pressed overlay and picture are all switched on below so that each layer meets the
    // empty rectangle.
    inputs.path = QPainterPath();
    inputs.style = "ID_RESSTR_LISTS_GRADIENT_STYLE_RADIALCENTER";
    inputs.pressed = true;
    inputs.imageVisible = true;
    inputs.image = ImageTypeIDPair {"ID_RESSTR_LISTS_IMAGETYPE_PRESET", 9999};
    inputs.expansion = "ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT";
    EXPECT_EQ(drawnBounds(paintBackground(inputs)), QRect());
}
