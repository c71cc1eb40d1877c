// The image widget on a scene rendered offscreen, and its own rules.
#include "WidgetTestSupport.h"

#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/Image.h"
#include "View/Widgets/ImageFactory.h"

#include <QGraphicsScene>

#include <gtest/gtest.h>

using namespace WidgetTest;

namespace {

// Starts from the factory's defaults, so a test sets only what it is about. The on colour is an
// opaque dark blue, which the tests can tell from the border and the text by its pixels.
DictionaryType imageProperties(int x, int y, int width, int height)
{
    DictionaryType properties = ImageFactory::instance().defaultProperties(0);
    properties.set(WIDGET_APPEARANCE_POSITIONX, 0, x);
    properties.set(WIDGET_APPEARANCE_POSITIONY, 0, y);
    properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, width);
    properties.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, height);
    properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, DefaultWidgetProperties::colorProperties(0, 0, 200, 255));
    return properties;
}

// Fixing the scene rectangle to the picture's size at the origin makes one scene unit one pixel.
// Left to itself, the scene would derive its rectangle from its items, and the pixel positions
// checked by the tests would shift.
QImage renderScene(QGraphicsScene& scene, const QSize& size)
{
    scene.setSceneRect(0, 0, size.width(), size.height());
    return render(size, [&](QPainter& p) { scene.render(&p, QRectF(QPointF(), size), scene.sceneRect()); });
}

} // namespace

TEST(ImageWidget, PaintsBorderBodyAndTextWhereItsPropertiesSay)
{
    DictionaryType properties = imageProperties(30, 20, 100, 60);
    properties.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, std::string("ID_RESSTR_LISTS_BORDERSTYLE_THICK"));
    properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 6);
    properties.set(WIDGET_TEXT_ONTEXT, 0, std::string("X"));
    properties.set(WIDGET_TEXT_ONCOLOR, 0, DefaultWidgetProperties::colorProperties(255, 255, 0, 255));
    properties.set(WIDGET_TEXT_FONT, 0, std::string("Noto Sans,20,-1,5,50,0,0,0,0,0"));
    QGraphicsScene scene;
    // The scene owns the image once it is added and deletes it at the end of the test.
    Image* image = new Image(properties, true);
    scene.addItem(image);
    const QImage picture = renderScene(scene, {200, 120});
    // The body covers 30 to 130 across and 20 to 80 down; 6 pixels more on each side give a corner
    // at (24, 14) and a size of 100 + 12 by 60 + 12.
    EXPECT_EQ(drawnBounds(picture), QRect(24, 14, 112, 72)) << "the border reaches 6 pixels outside";
    // x = 27 lies in the left border, between 24 and 30; the next point is inside the body, 10
    // pixels from its corner and clear of the text.
    EXPECT_EQ(picture.pixelColor(27, 50), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(40, 30), QColor(0, 0, 200));
    // Glyph edges are blended with the body's blue, so one nearly yellow pixel around the body's
    // centre at (80, 50) is enough.
    bool yellow = false;
    for (int x = 60; x < 100 && !yellow; ++x)
        for (int y = 35; y < 65 && !yellow; ++y)
            yellow = near(picture.pixelColor(x, y), QColor(255, 255, 0), 40);
    EXPECT_TRUE(yellow) << "the text shows in the middle";
    // The position is the body's corner; the border lies outside it.
    EXPECT_EQ(image->pos(), QPointF(30, 20));
    EXPECT_FLOAT_EQ(image->aspectRatio(), 100.0f / 60.0f);
}

TEST(ImageWidget, WithoutASizeItIsEmptyAndHasNoAspectRatio)
{
    DictionaryType properties = imageProperties(0, 0, 0, 0);
    const Image image(properties, true);
    EXPECT_TRUE(image.boundingRect().isEmpty());
    EXPECT_TRUE(image.shape().boundingRect().isEmpty());
    EXPECT_EQ(image.aspectRatio(), 0.0f);
    QGraphicsScene scene;
    scene.addItem(new Image(properties, true));
    EXPECT_EQ(drawnBounds(renderScene(scene, {40, 40})), QRect());
    // A width alone leaves the height at 0, the divisor of the ratio.
    properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 50);
    EXPECT_EQ(Image(properties, true).aspectRatio(), 0.0f) << "no division by a zero height";
}

// The constructor's second argument tells a running page (true) from one being designed (false). A
// hidden image stays visible in design, while its property still reads false.
TEST(ImageWidget, VisibilityAppliesOnlyOnARunningPage)
{
    DictionaryType properties = imageProperties(0, 0, 20, 20);
    properties.set(WIDGET_GENERAL_VISIBLE, 0, false);
    EXPECT_FALSE(Image(properties, true).isVisible());
    const Image designed(properties, false);
    EXPECT_TRUE(designed.isVisible());
    EXPECT_FALSE(anyCastBoolOrFalse(designed.firstValue(WIDGET_GENERAL_VISIBLE)));
}

TEST(ImageWidget, AShadowComesAndGoesWithTheEffectAndGrowsWithADrawnBorder)
{
    DictionaryType properties = imageProperties(0, 0, 40, 40);
    // The width is set from the start, but the shadow's bounds grow only once the border style
    // changes below: by 2 * 6 * 4 = 48 across.
    properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 4);
    Image image(properties, true);
    EXPECT_EQ(image.graphicsEffect(), nullptr);
    image.propertyChanged(WIDGET_APPEARANCE_EFFECTTYPE, 0, std::string("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT"));
    auto* shadow = dynamic_cast<Common::GraphicsDropShadowEffectEx*>(image.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    const QRectF withoutBorder = shadow->boundingRectFor(image.boundingRect());
    image.propertyChanged(WIDGET_APPEARANCE_BORDERSTYLE, 0, std::string("ID_RESSTR_LISTS_BORDERSTYLE_THICK"));
    const QRectF withBorder = shadow->boundingRectFor(image.boundingRect());
    EXPECT_EQ(withBorder.width(), withoutBorder.width() + 2 * 6 * 4) << "four margin steps of 6 per side";
    // Qt deletes an effect taken off its item, so `shadow` must not be used from here on.
    image.propertyChanged(WIDGET_APPEARANCE_EFFECTTYPE, 0, std::string("ID_RESSTR_LISTS_EFFECT_NONE"));
    EXPECT_EQ(image.graphicsEffect(), nullptr);
}

TEST(ImageWidget, SetGeometryMovesSizesAndWritesBack)
{
    Image image(imageProperties(0, 0, 40, 40), true);
    // The corner goes to the item's position and the size to its bounding rectangle, which keeps
    // its origin at (0, 0); the properties read back must agree with both.
    image.setGeometry(QRect(15, 25, 80, 20));
    EXPECT_EQ(image.pos(), QPointF(15, 25));
    EXPECT_EQ(image.boundingRect(), QRectF(0, 0, 80, 20));
    const DictionaryType properties = image.getProperties();
    EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_POSITIONX)), 15);
    EXPECT_EQ(anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_SIZEHEIGHT)), 20);
    EXPECT_EQ(image.parameterCount(), 0);
    EXPECT_TRUE(image.parameterDescription().isEmpty());
    EXPECT_EQ(image.minimumSize(), QSize(8, 8));
}
