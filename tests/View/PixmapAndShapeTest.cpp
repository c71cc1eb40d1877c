/*
 * Checks the view's picture, shape, geometry and shadow helpers against worked results. The helper
 * functions are fed small tables of input and expected output, so a failing row points at the rule
 * that changed. The shadow effect is checked by comparison instead: one scene holds the same item
 * twice, with the effect under test on the left and a subclass that draws through Qt's own effect
 * on the right, and the two halves of the rendered image must be equal. Next to the pixels, a
 * counter of shadow builds tells whether a paint reused the kept shadow or blurred again. A change
 * to one side's setup must therefore be made to the other as well, or the halves differ for a
 * reason that has nothing to do with the shadow.
 */
#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/GeometryFunctions.h"
#include "View/Utility/Styles/GraphicsDropShadowEffectEx.h"
#include "View/Utility/Images/PixmapFunctions.h"
#include "View/Utility/Geometry/ShapeFunctions.h"

#include <QGraphicsRectItem>
#include <QPainterPath>
#include <QGraphicsScene>
#include <QPainter>
#include <QtMath>

#include <gtest/gtest.h>

#include <functional>

namespace {

QPolygonF points(std::initializer_list<QPointF> list)
{
    return QPolygonF(QVector<QPointF>(list));
}

// A new QPixmap has undefined pixels until it is filled, so the fill gives the tests a defined,
// opaque picture. QPixmap needs a running QGuiApplication.
QPixmap filled(int width, int height)
{
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::darkCyan);
    return pixmap;
}

} // namespace

TEST(PixmapFunctions, ScaledPixmapOnlyShrinksPicturesLargerInBothDirections)
{
    // To fit 400 by 400, 1000 by 500 is scaled by the smaller of 0.4 and 0.8, which gives 400 by
    // 200.
    const QPixmap wide = filled(1000, 500);
    EXPECT_EQ(Common::scaledPixmap(wide, QSize(400, 400), Qt::KeepAspectRatio).size(), QSize(400, 200));
    const QPixmap flat = filled(1000, 300);
    // The height of 300 is already below 400, so the picture comes back as it is although its
    // width is too large. Comparing cache keys proves that the same pixel data is returned, which
    // comparing sizes could not.
    EXPECT_EQ(Common::scaledPixmap(flat, QSize(400, 400), Qt::KeepAspectRatio).cacheKey(), flat.cacheKey());
    // An empty target size means no scaling, not an empty picture.
    EXPECT_EQ(Common::scaledPixmap(wide, QSize(0, 0), Qt::KeepAspectRatio).cacheKey(), wide.cacheKey());
    EXPECT_EQ(Common::scaledPixmap(wide, QSize(100, 100), Qt::IgnoreAspectRatio).size(), QSize(100, 100));
}

TEST(PixmapFunctions, ImportedPicturesFitThreeThousandByTwoThousand)
{
    struct Case { QSize in; QSize out; };
    // The smaller of 3000 / width and 2000 / height is the factor: 4000 by 4000 has 0.75 and 0.5,
    // so it becomes 2000 by 2000. For 3001 by 1 the scaled height is just under 1 and must still
    // come out as 1, since a height of 0 would leave no picture.
    const Case cases[] = {
        {{6000, 1000}, {3000, 500}}, {{1000, 4000}, {500, 2000}}, {{4000, 4000}, {2000, 2000}},
        {{3000, 2000}, {3000, 2000}}, {{3001, 1}, {3000, 1}},
    };
    for (const Case& c : cases) {
        QPixmap pixmap = filled(c.in.width(), c.in.height());
        // The function changes the pixmap in place, so the key is taken beforehand. A picture
        // exactly at the limit must keep its key, which shows that it was not scaled again.
        const qint64 before = pixmap.cacheKey();
        Common::fitImageToMaximumSize(pixmap);
        EXPECT_EQ(pixmap.size(), c.out) << c.in.width() << "x" << c.in.height();
        if (c.in == c.out) {
            EXPECT_EQ(pixmap.cacheKey(), before);
        }
    }
    // These sizes do not divide evenly, so only the limits are checked and not the exact rounding.
    // For 10 by 2001 the exact width would be 9.995.
    for (const QSize odd : {QSize(10, 2001), QSize(3000, 2001), QSize(7001, 2999)}) {
        QPixmap pixmap = filled(odd.width(), odd.height());
        Common::fitImageToMaximumSize(pixmap);
        EXPECT_LE(pixmap.width(), 3000);
        EXPECT_LE(pixmap.height(), 2000);
        EXPECT_GT(pixmap.width(), 0);
    }
    // A null pixmap has no size to divide by; it must pass through and stay null.
    QPixmap none;
    Common::fitImageToMaximumSize(none);
    EXPECT_TRUE(none.isNull());
}

TEST(ShapeFunctions, PointsTextBecomesAScaledClosedPolygon)
{
    struct Case { QString points; QRectF rect; QPolygonF expected; };
    const QRectF rect(0, 0, 100, 50);
    // Each "x,y" pair is a fraction of the rectangle's width and height, and a closing point is
    // added at the end: "0.5,0" in 100 by 50 gives (50, 0). The rectangle's position is not added,
    // as the second row shows. An entry with three numbers is skipped and text that is no number
    // reads as 0. The closing point follows the first entry of the text, not the first point
    // accepted: "1,2,3 1,1" yields (100, 50) and then closes at (0, 0). Empty text leaves just
    // that closing point.
    const Case cases[] = {
        {QStringLiteral("0.5,0 1,1 0,1"), rect, points({{50, 0}, {100, 50}, {0, 50}, {50, 0}})},
        {QStringLiteral("0.5,0 1,1 0,1"), QRectF(10, 10, 100, 50), points({{50, 0}, {100, 50}, {0, 50}, {50, 0}})},
        {QStringLiteral("0.5,0  1,1"), rect, points({{50, 0}, {100, 50}, {50, 0}})},
        {QStringLiteral("0.5,0 1,2,3 1,1"), rect, points({{50, 0}, {100, 50}, {50, 0}})},
        {QStringLiteral("1,2,3 1,1"), rect, points({{100, 50}, {0, 0}})},
        {QStringLiteral("x,y 1,1"), rect, points({{0, 0}, {100, 50}, {0, 0}})},
        {QString(), rect, points({{0, 0}})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::polygonFromString(c.points, c.rect), c.expected) << qPrintable(c.points);
}

TEST(ShapeFunctions, PolygonToStringWritesFractionsAndNeverDividesByZero)
{
    const QRectF rect(0, 0, 100, 50);
    EXPECT_EQ(Common::polygonToString(points({{0, 0}, {100, 50}}), rect), QStringLiteral("0,0 1,1"));
    // Fractions are written with six significant digits, so a polygon turned into text and back
    // can move slightly: 33.333… / 100 becomes 0.333333.
    EXPECT_EQ(Common::polygonToString(points({{50, 0}, {100.0 / 3, 50}}), rect), QStringLiteral("0.5,0 0.333333,1"));
    // A point left of the rectangle is held at 0 instead of giving -0.05.
    EXPECT_EQ(Common::polygonToString(points({{-5, 25}}), rect), QStringLiteral("0,0.5"));
    // With no width or height to divide by, both fractions are written as 0, so neither "inf" nor
    // "nan" gets into the text.
    EXPECT_EQ(Common::polygonToString(points({{50, 25}}), QRectF(0, 0, 0, 0)), QStringLiteral("0,0"));
    EXPECT_EQ(Common::polygonToString(QPolygonF(), rect), QString());
}

TEST(ShapeFunctions, ShapePathByKind)
{
    const QRectF rect(0, 0, 100, 50);
    EXPECT_EQ(Common::shapePath("ID_RESSTR_LISTS_SHAPE_ELLIPSE", rect, 0, false, {}).boundingRect(), rect);
    // With the flag set the ellipse is drawn in by 1 on each side, so 100 by 50 becomes 98 by 48
    // starting at (1, 1).
    EXPECT_EQ(Common::shapePath("ID_RESSTR_LISTS_SHAPE_ELLIPSE", rect, 0, true, {}).boundingRect(), QRectF(1, 1, 98, 48));
    const QPainterPath triangle = Common::shapePath("ID_RESSTR_LISTS_SHAPE_POLYGON", rect, 0, false, QStringLiteral("0.5,0 1,1 0,1"));
    // The triangle has its tip at (50, 0) and its base along y = 50. At y = 40 it spans x from 10
    // to 90, so 50 is inside; at y = 5 it spans 45 to 55, so 5 is outside.
    EXPECT_TRUE(triangle.contains(QPointF(50, 40)));
    EXPECT_FALSE(triangle.contains(QPointF(5, 5)));
    const QPainterPath rounded = Common::shapePath("ID_RESSTR_LISTS_SHAPE_RECTANGLE", rect, 20, false, {});
    EXPECT_EQ(rounded.boundingRect(), rect);
    // Rounding keeps the bounds but cuts the corner away, so a point near it tells a rounded
    // rectangle from a plain one. The unknown kind below contains the same point and so has a
    // square corner.
    EXPECT_FALSE(rounded.contains(QPointF(1, 1)));
    EXPECT_TRUE(Common::shapePath("anything else", rect, 0, false, {}).contains(QPointF(1, 1)));
}

TEST(ShapeFunctions, StrokedPathGrowsByTheHalfWidth)
{
    QPainterPath square;
    square.addRect(0, 0, 10, 10);
    // The argument is the growth on each side, not the whole pen width: 10 + 2 * 2 = 14, starting
    // at -2. A growth of 0 must return the path unchanged.
    EXPECT_EQ(Common::strokedPath(square, 2).boundingRect(), QRectF(-2, -2, 14, 14));
    EXPECT_EQ(Common::strokedPath(square, 0), square);
}

TEST(GeometryFunctions, TurningARectangleForTextDirection)
{
    const std::string zero = "ID_RESSTR_LISTS_DIRECTION_ZERODEGREES";
    const std::string plus = "ID_RESSTR_LISTS_DIRECTION_POSITIVENINETYDEGREES";
    const std::string minus = "ID_RESSTR_LISTS_DIRECTION_NEGATIVENINETYDEGREES";
    struct Case { std::string to; std::string from; QRect in; bool turned; QRect out; };
    // A quarter turn swaps width and height around the centre. The rectangle at (10, 20) of 100 by
    // 40 has its centre at (60, 40), so the turned one starts at (60 - 20, 40 - 50) = (40, -10).
    // Between plus and minus ninety degrees the sides already lie the right way, so nothing is
    // turned and the result is false.
    const Case cases[] = {
        {plus, zero, {10, 20, 100, 40}, true, {40, -10, 40, 100}},
        {zero, minus, {40, -10, 40, 100}, true, {10, 20, 100, 40}},
        {minus, plus, {10, 20, 100, 40}, false, {10, 20, 100, 40}},
        {zero, zero, {10, 20, 100, 40}, false, {10, 20, 100, 40}},
        {plus, zero, {0, 0, 1, 2}, true, {0, 0, 2, 1}}, // -0.5 truncates toward zero
    };
    for (const Case& c : cases) {
        // The function writes into its argument, so it works on a copy and the table's input stays
        // as it is.
        QRect rect = c.in;
        EXPECT_EQ(Common::rotateGeometryForDirection(c.to, c.from, rect), c.turned);
        EXPECT_EQ(rect, c.out);
    }
}

TEST(GeometryFunctions, AlignmentAspectModeAndGeometryFromIds)
{
    EXPECT_EQ(Common::alignmentFromIds("ID_RESSTR_LISTS_HALIGNMENT_LEFT", "ID_RESSTR_LISTS_VALIGNMENT_TOP"),
              Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(Common::alignmentFromIds("ID_RESSTR_LISTS_HALIGNMENT_RIGHT", "ID_RESSTR_LISTS_VALIGNMENT_BOTTOM"),
              Qt::AlignRight | Qt::AlignBottom);
    // Ids that are not known fall back to the centre, for each direction on its own.
    EXPECT_EQ(Common::alignmentFromIds("", "whatever"), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(Common::aspectRatioModeFromExpansionMode("ID_RESSTR_LISTS_EXPANSIONMODE_NONE"), Qt::IgnoreAspectRatio);
    EXPECT_EQ(Common::aspectRatioModeFromExpansionMode("ID_RESSTR_LISTS_EXPANSIONMODE_FULL"), Qt::IgnoreAspectRatio);
    EXPECT_EQ(Common::aspectRatioModeFromExpansionMode("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFILL"),
              Qt::KeepAspectRatioByExpanding);
    EXPECT_EQ(Common::aspectRatioModeFromExpansionMode("ID_RESSTR_LISTS_EXPANSIONMODE_ASPECTFIT"), Qt::KeepAspectRatio);
    EXPECT_EQ(Common::aspectRatioModeFromExpansionMode(""), Qt::KeepAspectRatio);

    // The dictionary is left incomplete on purpose: the missing y reads as 0, and so does the
    // width, because it is stored as text and not converted to 40.
    DictionaryType widget;
    widget.set(WIDGET_APPEARANCE_POSITIONX, 0, 12);
    widget.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, 30);
    widget.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, std::string("40"));
    EXPECT_EQ(Common::geometryFromDictionary(widget), QRect(12, 0, 0, 30));
}

TEST(DropShadowEffect, OffsetsByEffectId)
{
    struct Case { const char* id; QPointF offset; };
    // An unknown id leaves the offset at (8, 8), which is Qt's default for a drop shadow, while
    // the blur radius is 5 whatever the id.
    const Case cases[] = {
        {"ID_RESSTR_LISTS_EFFECT_NONE", {0, 0}}, {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT", {2, 2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMLEFT", {-2, 2}}, {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPRIGHT", {2, -2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOPLEFT", {-2, -2}}, {"ID_RESSTR_LISTS_EFFECT_SHADOW_RIGHT", {2, 0}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_LEFT", {-2, 0}}, {"ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOM", {0, 2}},
        {"ID_RESSTR_LISTS_EFFECT_SHADOW_TOP", {0, -2}}, {"not an effect", {8, 8}},
    };
    for (const Case& c : cases) {
        Common::GraphicsDropShadowEffectEx effect(c.id);
        EXPECT_EQ(effect.offset(), c.offset) << c.id;
        EXPECT_EQ(effect.blurRadius(), 5);
    }
    Common::GraphicsDropShadowEffectEx effect("ID_RESSTR_LISTS_EFFECT_SHADOW_TOP");
    // On an effect that already has an offset, an unknown id changes nothing; it does not go back
    // to Qt's default.
    effect.setEffect("unknown");
    EXPECT_EQ(effect.offset(), QPointF(0, -2));
}

TEST(DropShadowEffect, BoundsGrowByMarginStepsAndReachUpAndRight)
{
    Common::GraphicsDropShadowEffectEx effect("ID_RESSTR_LISTS_EFFECT_NONE");
    effect.setBlurRadius(0);
    effect.setMarginSteps(2);
    // With no blur and no offset only the effect's own margins remain: 6 for each step on each
    // side, and 50 more at the top and the right. Two steps give a left edge of -12, a top of -12
    // - 50 = -62 and a side of 100 + 24 + 50 = 174.
    EXPECT_EQ(effect.boundingRectFor(QRectF(0, 0, 100, 100)), QRectF(-12, -62, 174, 174));
    effect.setMarginSteps(0);
    EXPECT_EQ(effect.boundingRectFor(QRectF(10, 0, 100, 100)), QRectF(10, -50, 150, 150));

    Common::GraphicsDropShadowEffectEx blurred("ID_RESSTR_LISTS_EFFECT_NONE");
    // The qualified call asks Qt's class for its bounds, so the blur's own reach is not written
    // down here as a number.
    const QRectF shadow = blurred.QGraphicsDropShadowEffect::boundingRectFor(QRectF(0, 0, 100, 100));
    EXPECT_EQ(blurred.boundingRectFor(QRectF(0, 0, 100, 100)), shadow.adjusted(0, -50, 50, 0));
}

namespace {

// The page's shadow drawn the way Qt's own effect draws it, blurred anew on
// every paint: what the kept shadow must look like.
class BlurredEveryPaint : public Common::GraphicsDropShadowEffectEx
{
public:
    using GraphicsDropShadowEffectEx::GraphicsDropShadowEffectEx;

protected:
    // Naming Qt's class skips the kept shadow, while offset, radius and bounds still come from the
    // shared base. Drawing is thus the one difference between the two sides.
    void draw(QPainter* painter) override { QGraphicsDropShadowEffect::draw(painter); }
};

// One rectangle with the kept shadow on the left half of the scene, the
// same rectangle blurred every paint on the right half.
struct ShadowPair
{
    static constexpr int half = 150;

    ShadowPair()
    {
        for (int side = 0; side < 2; ++side) {
            items[side] = scene.addRect(QRectF(10 + side * half, 60, 40, 30), Qt::NoPen, QColor(200, 40, 40));
            effects[side] = side == 0 ? new Common::GraphicsDropShadowEffectEx("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT")
                                      : new BlurredEveryPaint("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT");
            // The item takes ownership of the effect and the scene owns the item, so the arrays
            // hold plain pointers that are valid as long as the scene is.
            items[side]->setGraphicsEffect(effects[side]);
        }
    }
    QImage render()
    {
        QImage image(2 * half, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Source and target are the same rectangle, so one scene unit is one pixel and the halves
        // can be cut out at whole pixels.
        scene.render(&painter, QRectF(image.rect()), QRectF(image.rect()));
        return image;
    }

    QGraphicsScene scene {0, 0, 2 * half, 120};
    QGraphicsRectItem* items[2] {};
    Common::GraphicsDropShadowEffectEx* effects[2] {};
};

} // namespace

// The shadow is blurred once and drawn from what was kept until the item's
// picture or the shadow's look changes; its pixels are Qt's.
TEST(DropShadowEffect, KeepsTheBlurredShadowUntilTheItemOrTheShadowChanges)
{
    struct Case
    {
        const char* change;
        std::function<void(QGraphicsRectItem&, QGraphicsDropShadowEffect&)> apply;
        // How many new blurs the next paint may need after the change: 0 if the kept shadow still
        // fits, 1 if it must be rebuilt.
        int blurs;
    };
    const Case cases[] = {
        {"nothing", [](QGraphicsRectItem&, QGraphicsDropShadowEffect&) {}, 0},
        {"the item's colour", [](QGraphicsRectItem& item, QGraphicsDropShadowEffect&) { item.setBrush(Qt::blue); }, 1},
        {"the item's size",
         [](QGraphicsRectItem& item, QGraphicsDropShadowEffect&) { item.setRect(item.rect().adjusted(0, 0, 20, 10)); },
         1},
        {"the shadow's colour",
         [](QGraphicsRectItem&, QGraphicsDropShadowEffect& effect) { effect.setColor(QColor(0, 120, 0, 200)); }, 1},
        {"the shadow's offset",
         [](QGraphicsRectItem&, QGraphicsDropShadowEffect& effect) { effect.setOffset(-2, 2); }, 1},
    };
    ShadowPair pair;
    QImage shown = pair.render();
    ASSERT_EQ(pair.effects[0]->shadowBuilds(), 1);
    for (const Case& c : cases) {
        // The cases run on one pair and their changes add up, so each case counts from the builds
        // before it. The change goes to both sides to keep the halves comparable.
        const int before = pair.effects[0]->shadowBuilds();
        for (int side = 0; side < 2; ++side)
            c.apply(*pair.items[side], *pair.effects[side]);
        shown = pair.render();
        EXPECT_EQ(pair.effects[0]->shadowBuilds(), before + c.blurs) << c.change;
        // Just past the item's lower right corner lies shadow only.
        const QRectF item = pair.items[0]->rect();
        // Two halves without a shadow would be equal too, so this makes sure that there is one to
        // compare.
        EXPECT_NE(shown.pixel(QPointF(item.right() + 1, item.bottom() + 1).toPoint()), QColor(Qt::white).rgba())
            << c.change << ": a shadow is drawn";
        EXPECT_EQ(shown.copy(0, 0, ShadowPair::half, shown.height()),
                  shown.copy(ShadowPair::half, 0, ShadowPair::half, shown.height()))
            << c.change << ": the kept shadow looks as Qt's";
    }
}

// The kept shadow is Qt's pixel for pixel whatever the picture's size and
// place (odd or even, so the blur's reduced copy starts on either side of a
// pixel), the shadow's offset and blur radius (below 4 Qt blurs at full
// size), the margin steps and the view's scale.
TEST(DropShadowEffect, KeptShadowLooksAsQtsForEveryGeometry)
{
    struct Case
    {
        QRectF box;
        QPointF offset;
        qreal radius;
        int marginSteps;
        qreal scale;
    };
    const Case cases[] = {
        {{10, 60, 40, 30}, {2, 2}, 5, 0, 1},      {{11, 61, 41, 31}, {2, 2}, 5, 0, 1},
        {{13, 58, 7, 9}, {-2, -2}, 5, 0, 1},      {{10, 60, 40, 30}, {0, -2}, 5, 2, 1},
        {{10.5, 60.25, 40, 30}, {-2, 0}, 5, 0, 1}, {{10, 60, 40, 30}, {2, 2}, 3, 0, 1},
        {{10, 60, 40, 30}, {3, -1}, 7, 1, 1},     {{10, 60, 40, 30}, {2, 2}, 5, 0, 1.5},
        {{11, 61, 41, 31}, {-2, 2}, 5, 1, 0.6},  {{20, 70, 1, 1}, {2, 2}, 5, 0, 1},
        {{10, 60, 40, 30}, {2, 2}, 1, 0, 1},      {{40, 60, 40, 30}, {-2, -2}, 16, 3, 1},
        {{41, 61, 31, 19}, {-2, 2}, 12, 0, 0.8},  {{10, 60, 40, 30}, {2.5, -1.5}, 5, 0, 1},
        {{10, 60, 40, 30}, {0, 0}, 5, 0, 1},
    };
    constexpr int half = 150;
    for (const Case& c : cases) {
        QGraphicsScene scene(0, 0, 2 * half, 160);
        Common::GraphicsDropShadowEffectEx* effects[2] {};
        for (int side = 0; side < 2; ++side) {
            auto* item = scene.addRect(c.box.translated(side * half, 0), Qt::NoPen, QColor(200, 40, 40));
            effects[side] = side == 0 ? new Common::GraphicsDropShadowEffectEx("ID_RESSTR_LISTS_EFFECT_NONE")
                                      : new BlurredEveryPaint("ID_RESSTR_LISTS_EFFECT_NONE");
            // The constructor sets offset and blur radius from the id, so the case's own values
            // have to be set after it.
            effects[side]->setOffset(c.offset);
            effects[side]->setBlurRadius(c.radius);
            effects[side]->setMarginSteps(c.marginSteps);
            item->setGraphicsEffect(effects[side]);
        }
        const QSize size(qCeil(2 * half * c.scale), qCeil(160 * c.scale));
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        // The first paint builds the shadow and the second must draw from what was kept. The image
        // is cleared in between, so the comparison sees the second paint alone, and the build
        // count must still be 1.
        for (int paint = 0; paint < 2; ++paint) {
            shown.fill(Qt::white);
            QPainter painter(&shown);
            painter.scale(c.scale, c.scale);
            // Each half on its own, so that neither effect's drawing reaches
            // into the other's.
            for (int side = 0; side < 2; ++side) {
                painter.save();
                // The painter is already scaled, so the clip is given in scene units. Saving and
                // restoring around it keeps the first half's clip from cutting off the second.
                painter.setClipRect(QRectF(side * half, 0, half, 160));
                scene.render(&painter, QRectF(0, 0, 2 * half, 160), QRectF(0, 0, 2 * half, 160));
                painter.restore();
            }
        }
        const QString name = QStringLiteral("%1,%2 %3x%4 offset %5,%6 radius %7 steps %8 scale %9")
                                 .arg(c.box.x()).arg(c.box.y()).arg(c.box.width()).arg(c.box.height())
                                 .arg(c.offset.x()).arg(c.offset.y()).arg(c.radius).arg(c.marginSteps).arg(c.scale);
        EXPECT_EQ(effects[0]->shadowBuilds(), 1) << name.toStdString();
        // The halves are measured in scaled pixels, the right one from the image's right edge: at
        // a scale of 0.6 the image is 180 wide and each half 90.
        const int width = int(half * c.scale);
        const QImage left = shown.copy(0, 0, width, size.height());
        const QImage right = shown.copy(size.width() - width, 0, width, size.height());
        EXPECT_NE(left, QImage(left.size(), left.format())) << name.toStdString();
        EXPECT_EQ(left, right) << name.toStdString() << ": the kept shadow looks as Qt's";
    }
}

// What is kept of the shadow of a large opaque box is the ring the box does
// not hide, not a copy of the box's whole padded area.
TEST(DropShadowEffect, KeepsOnlyTheRingAroundAnOpaqueBox)
{
    QGraphicsScene scene(0, 0, 400, 300);
    auto* item = scene.addRect(QRectF(60, 80, 200, 150), Qt::NoPen, QColor(232, 234, 238));
    auto* effect = new Common::GraphicsDropShadowEffectEx("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT");
    item->setGraphicsEffect(effect);
    QImage shown(400, 300, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::white);
    QPainter painter(&shown);
    scene.render(&painter, QRectF(shown.rect()), QRectF(shown.rect()));
    const QRect padded = effect->boundingRectFor(item->boundingRect()).toAlignedRect();
    ASSERT_EQ(effect->shadowBuilds(), 1);
    // The padded area less the opaque box (its outline pixel may be blended).
    const qint64 ring = qint64(padded.width()) * padded.height() - qint64(200 - 2) * (150 - 2);
    // Keeping nothing would also satisfy the upper limit, so some pixels must be kept. The limit
    // takes 198 by 148 = 29304 pixels off the padded area, which is the box less one pixel on each
    // side.
    EXPECT_GT(effect->keptShadowPixels(), 0);
    EXPECT_LE(effect->keptShadowPixels(), ring);
}

// Under the opaque middle of an item's picture no shadow can show: the kept
// shadow leaves it out there and still looks as Qt's, for pictures opaque in
// the middle only (a frame with rounded corners and a border, a disc) and
// for ones that let the shadow through everywhere (translucent, hollow).
TEST(DropShadowEffect, LeavesOutOnlyTheShadowThePictureHides)
{
    struct Case
    {
        const char* picture;
        std::function<void(QPainterPath&)> shape;
        QPen pen;
        QColor fill;
    };
    const Case cases[] = {
        {"a rounded frame", [](QPainterPath& p) { p.addRoundedRect(QRectF(0, 0, 70, 50), 12, 12); },
         QPen(QColor(120, 130, 145), 3), QColor(232, 234, 238)},
        {"a disc", [](QPainterPath& p) { p.addEllipse(QRectF(0, 0, 60, 60)); }, Qt::NoPen, QColor(20, 90, 200)},
        {"a translucent box", [](QPainterPath& p) { p.addRect(QRectF(0, 0, 70, 50)); }, Qt::NoPen,
         QColor(200, 40, 40, 120)},
        {"a ring", [](QPainterPath& p) { p.addEllipse(QRectF(0, 0, 60, 60)); }, QPen(Qt::darkGreen, 6), Qt::transparent},
    };
    constexpr int half = 150;
    for (const Case& c : cases) {
        QGraphicsScene scene(0, 0, 2 * half, 120);
        QPainterPath path;
        c.shape(path);
        Common::GraphicsDropShadowEffectEx* kept = nullptr;
        for (int side = 0; side < 2; ++side) {
            auto* item = scene.addPath(path, c.pen, c.fill);
            // The shape lies at the origin of its own coordinates; the position puts the same path
            // at x = 30 on the left and x = 180 on the right.
            item->setPos(30 + side * half, 30);
            auto* effect = side == 0 ? new Common::GraphicsDropShadowEffectEx("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT")
                                     : new BlurredEveryPaint("ID_RESSTR_LISTS_EFFECT_SHADOW_BOTTOMRIGHT");
            if (side == 0)
                kept = effect;
            item->setGraphicsEffect(effect);
        }
        QImage shown(2 * half, 120, QImage::Format_ARGB32_Premultiplied);
        for (int paint = 0; paint < 2; ++paint) {
            shown.fill(Qt::white);
            QPainter painter(&shown);
            // Each pass has a new painter, so the hint must be set again. Smooth edges give the
            // rounded shapes partly transparent pixels, where the shadow shows through and must
            // not be left out.
            painter.setRenderHint(QPainter::Antialiasing);
            scene.render(&painter, QRectF(shown.rect()), QRectF(shown.rect()));
        }
        EXPECT_EQ(kept->shadowBuilds(), 1) << c.picture;
        EXPECT_EQ(shown.copy(0, 0, half, shown.height()), shown.copy(half, 0, half, shown.height())) << c.picture;
    }
}
