/*
 * Checks the conversions between page pixels, inches and centimetres against values worked out by
 * hand. The scale behind them comes from a page's diagonal, its aspect ratio and the controller
 * type, which together give the physical height and the pixel height. The first tests pass that
 * page explicitly; later ones let a FakeControllerLink supply the current page and a scoped
 * UnitSetting choose the unit. Since the unit is a shared application setting, each test that
 * changes it must put it back before the next expectation on the default unit.
 */
#include "Model/PropertyKeys.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "ViewTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QString ratio3x2 = QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2");
const QString ratio4x3 = QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3");

// Sets the unit setting for the test's life.
class UnitSetting
{
public:
    // The setting is stored under the application-wide key, so it affects every later conversion
    // that reads the unit until this object is destroyed.
    explicit UnitSetting(const char* unit)
    {
        Common::setSettingsValue(QString::fromLatin1(Common::measurementUnitSetting), QString::fromLatin1(unit));
    }
    // Removes the key instead of restoring an earlier value, so what follows the scope sees the
    // default unit, points.
    ~UnitSetting() { Common::settings().remove(QString::fromLatin1(Common::measurementUnitSetting)); }
};

} // namespace

TEST(MeasurementUnits, PageSizesByAspectRatioAndControllerType)
{
    struct Case { const char* id; int type; QSize size; };
    // Type 2 shrinks only some ratios: 4:3 drops from 4096 x 3072 to 1024 x 768 and 3:4 is its
    // mirror image, while 16:10 and 3:2 stay large. The last row shows the fallback: an unknown
    // ratio gives 1024 x 768 even for type 0.
    const Case cases[] = {
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3", 2, {1024, 768}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3", 0, {4096, 3072}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3", 1, {4096, 3072}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X10", 2, {3840, 2400}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9", 0, {3840, 2160}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2", 2, {3000, 2000}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4", 2, {768, 1024}},
        {"ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4", 0, {3072, 4096}},
        {"5:4", 0, {1024, 768}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Common::pageSizeForAspectRatio(c.type, QString::fromLatin1(c.id)), c.size) << c.id << " " << c.type;
}

TEST(MeasurementUnits, PageScaleNeedsAPositiveDiagonalAndKnownProportions)
{
    double inches = 0;
    int pixels = 0;
    // On a 3:2 page the diagonal spans sqrt(9 + 4) parts and the height 2 of them, so 12.3 inches
    // give a height of about 6.82 inches, spread over 2000 pixels.
    ASSERT_TRUE(Common::pageSizeRatio(inches, pixels, QStringLiteral("12.3"), ratio3x2, 0));
    EXPECT_DOUBLE_EQ(inches, 12.3 * 2 / std::sqrt(13.0));
    EXPECT_EQ(pixels, 2000);
    // Text after the number is tolerated, and type 2 picks the 768-pixel page.
    EXPECT_TRUE(Common::pageSizeRatio(inches, pixels, QStringLiteral("10.1 inch"), ratio4x3, 2));
    EXPECT_EQ(pixels, 768);
    // Covers zero, negative, non-numeric and non-finite sizes; 1e999 is beyond the range of a
    // double.
    for (const char* bad : {"0", "-5", "abc", "nan", "inf", "1e999", " "})
        EXPECT_FALSE(Common::pageSizeRatio(inches, pixels, QString::fromLatin1(bad), ratio3x2, 0)) << bad;
    // pageSizeForAspectRatio has a fallback size for this ratio, but a scale needs real
    // proportions, so the call must fail.
    EXPECT_FALSE(Common::pageSizeRatio(inches, pixels, QStringLiteral("12.3"), QStringLiteral("5:4"), 0));
}

TEST(MeasurementUnits, ConversionsOnAGivenPage)
{
    // Inches per pixel, about 0.00341: the physical height divided by the pixel height. The same
    // factor holds for widths, as pixels are taken as square.
    const double perPixel = 12.3 * 2 / std::sqrt(13.0) / 2000;
    EXPECT_DOUBLE_EQ(Common::pixelsToCentimeters(100, QStringLiteral("12.3"), ratio3x2, 0), 100 * perPixel * 2.54);
    // A size without a number leaves no scale, and the result is then 0, not the pixel count.
    EXPECT_EQ(Common::pixelsToCentimeters(100, QStringLiteral("x"), ratio3x2, 0), 0);
    // The inverse of the first expectation: about 0.87 cm must come back as exactly 100 pixels
    // despite floating-point error.
    EXPECT_EQ(Common::centimetersToPixels(100 * perPixel * 2.54, QStringLiteral("12.3"), ratio3x2, 0), 100);
    // Without a page scale: the centimetre value when it is whole, else 0.
    EXPECT_EQ(Common::centimetersToPixels(7, QStringLiteral("x"), ratio3x2, 0), 7);
    EXPECT_EQ(Common::centimetersToPixels(7.5, QStringLiteral("x"), ratio3x2, 0), 0);

    const QVariant inch = Common::convertFromMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, 1.0,
                                                             QString::fromLatin1(Common::unitInches),
                                                             QStringLiteral("12.3"), ratio3x2, 0);
    // One inch is about 293.13 pixels. The fraction is kept here; rounding is left to
    // measurementValueToPixels.
    EXPECT_DOUBLE_EQ(inch.toDouble(), 1 / perPixel);
    // The value may also arrive as text. 2.54 cm is one inch, so the result matches the previous
    // one up to rounding error, hence the tolerance.
    const QVariant cm = Common::convertFromMeasurementUnit(WIDGET_APPEARANCE_POSITIONX, QStringLiteral("2.54"),
                                                           QString::fromLatin1(Common::unitCentimetres),
                                                           QStringLiteral("12.3"), ratio3x2, 0);
    EXPECT_NEAR(cm.toDouble(), 1 / perPixel, 1e-9);
    // Keys without the size/position attribute, points and a missing scale keep the value.
    EXPECT_EQ(Common::convertFromMeasurementUnit(WIDGET_GENERAL_NAME, 1.0, QString::fromLatin1(Common::unitInches),
                                                 QStringLiteral("12.3"), ratio3x2, 0), QVariant(1.0));
    // Comparing with an integer QVariant shows that the value comes back unconverted.
    EXPECT_EQ(Common::convertFromMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, 5, QString::fromLatin1(Common::unitPoints),
                                                 QStringLiteral("12.3"), ratio3x2, 0), QVariant(5));
    EXPECT_EQ(Common::convertFromMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, 5, QString::fromLatin1(Common::unitInches),
                                                 QStringLiteral("12.3"), QStringLiteral("5:4"), 0), QVariant(5));
}

TEST(MeasurementUnits, CurrentPageComesFromTheController)
{
    FakeControllerLink link;
    EXPECT_EQ(Common::currentDisplaySizeText(), QStringLiteral("12.3"));
    EXPECT_EQ(Common::currentAspectRatioText(), ratio3x2);
    {
        UnitSetting inches(Common::unitInches);
        // 100 pixels are about 0.341 inches, shown with two decimals.
        EXPECT_EQ(Common::displayInMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, 100), QStringLiteral("0.34"));
    }
    {
        UnitSetting centimetres(Common::unitCentimetres);
        // The same length is about 0.8665 cm, which rounds up to 0.87.
        EXPECT_EQ(Common::displayInMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, 100), QStringLiteral("0.87"));
        // An unreadable display size removes the scale, so the plain pixel count is shown although
        // centimetres are still selected.
        link.displaySize = "abc";
        EXPECT_EQ(Common::displayInMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, 100), QStringLiteral("100"));
        link.displaySize.clear();
    }
    // The unit setting is gone with its scope, so the length is shown in points, which equal
    // pixels.
    EXPECT_EQ(Common::displayInMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, 100), QStringLiteral("100"));
    // An angle is no length: it is formatted with two decimals whatever the page.
    EXPECT_EQ(Common::displayInMeasurementUnit(WIDGET_APPEARANCE_ARGUMENT, 45.0), QStringLiteral("45.00"));
    EXPECT_EQ(Common::displayInMeasurementUnit(WIDGET_GENERAL_NAME, QStringLiteral("Fader")), QStringLiteral("Fader"));

    // A touch-panel 4:3 page of 10 inches rescaled onto the current 12.3-inch 3:2 page.
    link.currentControllerType = 0;
    // The 10-inch 4:3 page is 6 inches high, so 768 pixels cover all 6 inches; on the current page
    // that is about 1758.8 pixels.
    const int converted = Common::convertLengthForPage(768, QStringLiteral("10"), ratio4x3, 2);
    EXPECT_EQ(converted, Common::centimetersToPixels(Common::pixelsToCentimeters(768, QStringLiteral("10"), ratio4x3, 2),
                                                     QString(), QString(), -1));
    // The source page has no scale, so the length collapses to 0 instead of passing through
    // unchanged.
    EXPECT_EQ(Common::convertLengthForPage(768, QStringLiteral("x"), ratio4x3, 2), 0);
    // Only the second field is a length. The 5 at the end would change too if every number were
    // rescaled, but it has to stay.
    EXPECT_EQ(Common::convertLengthListForPage(QStringLiteral("Noto Sans,768,-1,5"), QStringLiteral("10"), ratio4x3, 2),
              QStringLiteral("Noto Sans,%1,-1,5").arg(converted));
    EXPECT_EQ(Common::convertLengthListForPage(QStringLiteral("Noto Sans"), QStringLiteral("10"), ratio4x3, 2),
              QStringLiteral("Noto Sans"));
    // Checks the list walk apart from any page arithmetic, with a callback that multiplies by ten:
    // 2 becomes 20 and its neighbours are left alone.
    EXPECT_EQ(Common::transformCommaSeparatedList(QStringLiteral("a,2,c"), {}, {}, 0,
                                                  [](int v, const QString&, const QString&, int) { return v * 10; }),
              QStringLiteral("a,20,c"));
}

TEST(MeasurementUnits, UnitSuffixesFollowTheKeysAttributes)
{
    EXPECT_EQ(Common::propertyUnitSuffix(WIDGET_APPEARANCE_POSITIONX), QStringLiteral(" pt"));
    {
        UnitSetting centimetres(Common::unitCentimetres);
        EXPECT_EQ(Common::propertyUnitSuffix(WIDGET_APPEARANCE_POSITIONX), QStringLiteral(" cm"));
        // A moving radius stays in points even while centimetres are selected, unlike a position.
        EXPECT_EQ(Common::propertyUnitSuffix(WIDGET_APPEARANCE_MOVINGRADIUS), QStringLiteral(" pt"));
    }
    EXPECT_EQ(Common::propertyUnitSuffix(WIDGET_APPEARANCE_ARGUMENT), QStringLiteral(" degrees"));
    // A key without a unit gets an empty suffix.
    EXPECT_EQ(Common::propertyUnitSuffix(WIDGET_GENERAL_NAME), QString());
    EXPECT_EQ(Common::propertyUnitSuffix(WIDGET_CONTROL_PLAYINTERVALSEC), QStringLiteral(" sec"));
    EXPECT_EQ(Common::propertyUnitSuffix(CONTROLLER_MENUCLOSETIME), QStringLiteral(" min"));
    EXPECT_EQ(Common::propertyUnitSuffix(CONTROLLER_DISPLAYSIZE), QStringLiteral(" inch"));
}

TEST(MeasurementUnits, LengthsInUnitsRoundToPixels)
{
    FakeControllerLink link;
    const double perPixel = 12.3 * 2 / std::sqrt(13.0) / 2000;
    const QString cm = QString::fromLatin1(Common::unitCentimetres);
    // Rounds half up: 1 cm is about 115.4 pixels, so floor(115.9) gives 115.
    EXPECT_EQ(Common::measurementValueToPixels(WIDGET_APPEARANCE_SIZEWIDTH, 1.0, cm),
              static_cast<int>(std::floor(1.0 / 2.54 / perPixel + 0.5)));
    // A point is one pixel, so only rounding applies, and the half goes up to 3.
    EXPECT_EQ(Common::measurementValueToPixels(WIDGET_APPEARANCE_SIZEWIDTH, 2.5, QString::fromLatin1(Common::unitPoints)), 3);
    // A length beyond the range of int is clamped to its largest value; converting such a double
    // directly would be undefined.
    EXPECT_EQ(Common::measurementValueToPixels(WIDGET_APPEARANCE_SIZEWIDTH, 1e300, cm), 2147483647);
}

TEST(MeasurementUnits, FreeTextLosesCommasQuotesAndBackslashes)
{
    // Text made only of removed characters becomes a single space, not an empty string.
    EXPECT_EQ(Common::sanitizeFreeText(QStringLiteral(",,,")), QStringLiteral(" "));
    EXPECT_EQ(Common::sanitizeFreeText(QStringLiteral("a,\"b\"\\c")), QStringLiteral("abc"));
    EXPECT_EQ(Common::sanitizeFreeText(QStringLiteral("plain text")), QStringLiteral("plain text"));
}
