// The shape: its outlines and fill painted from its dictionary, its shadow
// and its visibility.

#include "Model/PropertyKeys.h"
#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Shape.h"
#include "View/Widgets/ShapeFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "tests/Widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// Builds shapes from the factory's defaults, paints them into an image and reads single pixels
// back, then checks text, shadow and visibility. The painting cases give their points in the
// shape's own coordinates; the shape is painted shifted by the margin, so each lookup adds the
// same margin. No case sets a fill colour, so this green is what the defaults themselves must
// paint.
const QColor green(53, 161, 107);

// A shape of 200 x 100 from the factory's defaults and the given changes.
std::unique_ptr<Shape> shapeWith(const std::function<void(DictionaryType&)>& change, bool operate = true)
{
    // The size is fixed because the cases name pixels by it: the shape covers x 0 to 199 and y 0
    // to 99. The change runs last, so it can override anything set here.
    DictionaryType p = ShapeFactory::instance().defaultProperties(0);
    p.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 200);
    p.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 100);
    // An empty function stands for the plain defaults; calling it would throw.
    if (change)
        change(p);
    // Ownership moves from the base pointer to the returned one. A widget of another class gives
    // null, which the painting test asserts against before it paints.
    return std::unique_ptr<Shape>(dynamic_cast<Shape*>(createWidget(p, operate).release()));
}

// The shape painted with a margin of 10 pixels around it (a border lies
// half outside the outline).
const QPoint margin(10, 10);

// The image is the 200 x 100 shape plus 10 pixels on each side. The shift puts shape point (-2,
// 50) at image point (8, 50); without it, points outside the outline would have no pixel to read.
QImage painted(Shape& shape)
{
    return render(QSize(220, 120), [&](QPainter& p) {
        p.translate(margin);
        shape.paint(&p, nullptr, nullptr);
    });
}

struct ShapeCase
{
    const char* name;
    std::function<void(DictionaryType&)> change;
    std::vector<QPoint> filled;     // painted in the fill colour
    std::vector<QPoint> background; // left unpainted
    // These points each carry their own colour, compared with a tolerance of 30.
    std::vector<std::pair<QPoint, QColor>> other; // painted in another colour
};

class ShapePainting : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(ShapePainting, PaintsItsOutlineInItsColours)
{
    const ShapeCase& c = GetParam();
    const auto shape = shapeWith(c.change);
    ASSERT_TRUE(shape);
    const QImage image = painted(*shape);
    for (const QPoint& point : c.filled)
        EXPECT_TRUE(near(image.pixelColor(point + margin), green)) << c.name << " fill at " << point.x() << "," << point.y();
    // The background is compared exactly, not nearly: even a faint trace of an edge or a border at
    // these points fails the case.
    for (const QPoint& point : c.background)
        EXPECT_EQ(image.pixelColor(point + margin), QColor(Qt::white)) << c.name << " outside at " << point.x() << ","
                                                              << point.y();
    for (const auto& [point, colour] : c.other)
        EXPECT_TRUE(near(image.pixelColor(point + margin), colour, 30))
            << c.name << " at " << point.x() << "," << point.y() << " is "
            << image.pixelColor(point + margin).name().toStdString();
}

// The key and the pointer are captured by value, so the returned function may outlive this call,
// but the text must live as long; the cases pass literals. It is stored as a std::string, not as a
// bare pointer.
const auto setText = [](DictionaryType::Key key, const char* value) {
    return [key, value](DictionaryType& p) { p.set(key, 0, std::string(value)); };
};

// The points sit close to the outlines they test. For the ellipse, with radii 100 and 50 around
// (100, 50), the point (5, 50) is 95 from the centre and inside, while the corner point (2, 2) is
// outside. With corner radius 30, (1, 1) lies about 41 from the arc's centre (30, 30) and stays
// unpainted. Test names come from the index because gtest allows no spaces or punctuation in them.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShapePainting,
    ::testing::Values(
        ShapeCase {"default rectangle: sharp corners, no border although 4 wide",
                   nullptr,
                   {{0, 0}, {199, 99}, {100, 50}},
                   {{-1, 50}, {100, -1}},
                   {}},
        ShapeCase {"ellipse", setText(WIDGET_APPEARANCE_SHAPE, "ID_RESSTR_LISTS_SHAPE_ELLIPSE"),
                   {{100, 50}, {5, 50}, {100, 3}},
                   {{2, 2}, {197, 97}},
                   {}},
        ShapeCase {"default polygon: the pentagon",
                   setText(WIDGET_APPEARANCE_SHAPE, "ID_RESSTR_LISTS_SHAPE_POLYGON"),
                   {{100, 5}, {100, 50}, {3, 42}, {60, 97}},
                   {{10, 10}, {190, 10}, {5, 95}, {195, 95}},
                   {}},
        ShapeCase {"rounded corners",
                   [](DictionaryType& p) { p.set(WIDGET_APPEARANCE_CORNERRADIUS, 0, 30); },
                   {{100, 50}, {30, 2}},
                   {{1, 1}, {198, 98}},
                   {}},
        ShapeCase {"thick black border",
                   [](DictionaryType& p) {
                       // The width alone draws nothing, as the default case shows, so the style is
                       // set too. Half of the 8 pixels lies outside the outline: (-2, 50) and
                       // (100, -3) are border, while (5, 50) is already past the inner half.
                       p.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, std::string("ID_RESSTR_LISTS_BORDERSTYLE_THICK"));
                       p.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 8);
                   },
                   {{100, 50}, {5, 50}},
                   {},
                   {{{-2, 50}, QColor(0, 0, 0)}, {{100, -3}, QColor(0, 0, 0)}}}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return "case" + std::to_string(info.index); });

TEST(Shape, TheInnerTextIsDrawnInItsColour)
{
    const auto shape = shapeWith([](DictionaryType& p) {
        p.set(WIDGET_TEXT_ONTEXT, 0, std::string("MMMMMMMM"));
        p.set(WIDGET_TEXT_ONCOLOR, 0, DefaultWidgetProperties::colorProperties(255, 0, 0, 255));
    });
    const QImage image = painted(*shape);
    int red = 0;
    // Image row 60 is shape row 50, the middle, because of the margin. The fill has red 53 and the
    // white background green 255, so neither is counted as text.
    for (int x = 0; x < image.width(); ++x)
        red += image.pixelColor(x, 60).red() > 200 && image.pixelColor(x, 60).green() < 100 ? 1 : 0;
    EXPECT_GT(red, 0) << "the text crosses the middle line in red";
}

TEST(Shape, TheShadowFollowsItsEffectAndVisibilityOnlyAnOperatedPage)
{
    const auto shape = shapeWith(nullptr);
    EXPECT_EQ(shape->graphicsEffect(), nullptr);
    shape->propertyChanged(WIDGET_APPEARANCE_EFFECTTYPE, 0, std::string("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT"));
    QGraphicsEffect* shadow = shape->graphicsEffect();
    ASSERT_TRUE(dynamic_cast<Common::GraphicsDropShadowEffectEx*>(shadow));
    // The pointer is compared to show that the same effect object is adjusted; setting a new
    // effect on the item would delete the old one.
    shape->propertyChanged(WIDGET_APPEARANCE_EFFECTTYPE, 0, std::string("ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT"));
    EXPECT_EQ(shape->graphicsEffect(), shadow) << "another direction keeps the effect";
    shape->propertyChanged(WIDGET_APPEARANCE_EFFECTTYPE, 0, std::string("ID_RESSTR_LISTS_EFFECT_NONE"));
    EXPECT_EQ(shape->graphicsEffect(), nullptr);

    shape->propertyChanged(WIDGET_GENERAL_VISIBLE, 0, false);
    EXPECT_FALSE(shape->isVisible());
    // The second argument builds the shape as on a canvas rather than on an operated page, where
    // the same change has just hidden it.
    const auto onCanvas = shapeWith(nullptr, false);
    onCanvas->propertyChanged(WIDGET_GENERAL_VISIBLE, 0, false);
    EXPECT_TRUE(onCanvas->isVisible()) << "a canvas only stores the value";
    EXPECT_FALSE(anyCastBoolOrFalse(onCanvas->value(WIDGET_GENERAL_VISIBLE)));
    EXPECT_TRUE(shape->parameterDescription().isEmpty());
    EXPECT_FALSE(shape->isSelectable());
}

} // namespace
