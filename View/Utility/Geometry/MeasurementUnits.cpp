/*
 * Converts lengths between page pixels and inches or centimetres, and formats them for display.
 * The scale comes from pageSizeRatio, which sets the page's physical height against its nominal
 * pixel height; conversions in both directions rest on it. The unit setting and the current panel
 * are read anew at each call, so a changed setting takes effect without any refresh here. Without
 * a scale, the conversions fall back to the value they were given or to 0 rather than report an
 * error.
 */
#include "View/Utility/Geometry/MeasurementUnits.h"

#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/System/ApplicationSettings.h"
#include "View/Utility/Link/PanelLink.h"
#include "View/Utility/Text/StringConversions.h"

#include <QStringList>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace Common {

const char* const measurementUnitSetting = "SetupSizePositionMeasurementUnit";
const char* const unitPoints = "ID_RESSTR_SETUP_LABELUNITPOINTS";
const char* const unitInches = "ID_RESSTR_SETUP_LABELUNITINCHES";
const char* const unitCentimetres = "ID_RESSTR_SETUP_LABELUNITCENTIMETERS";

namespace {

// The pixel sizes and the proportions serve different ends: width and height only split the
// physical diagonal, while the page sizes give the pixel count. The two page sizes differ for 4:3
// and 3:4 alone.
struct AspectRatio
{
    QSize touchPanelPage;
    QSize otherPage;
    double width;
    double height;
};

const std::map<QString, AspectRatio>& aspectRatios()
{
    static const std::map<QString, AspectRatio> table {
        {QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_4X3"), {{1024, 768}, {4096, 3072}, 4, 3}},
        {QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X10"), {{3840, 2400}, {3840, 2400}, 16, 10}},
        {QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_16X9"), {{3840, 2160}, {3840, 2160}, 16, 9}},
        {QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2"), {{3000, 2000}, {3000, 2000}, 3, 2}},
        {QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X4"), {{768, 1024}, {3072, 4096}, 3, 4}},
    };
    return table;
}

constexpr int touchPanelControllerType = 2;

int currentControllerType()
{
    const PanelLink& link = PanelLink::current();
    return link.controllerType(link.currentPanelAndPage().first);
}

// The leading decimal number of a text ("12.3" and "12.3 inch" give 12.3).
bool leadingNumber(const QString& text, double& number)
{
    // from_chars ignores the locale, so the decimal sign is a point and "12,3" reads as 12. It
    // skips no leading blank or plus sign, so such texts fail. It also accepts "inf" and "nan",
    // which the finite check turns away.
    const std::string bytes = text.toStdString();
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), number);
    return error == std::errc() && end != bytes.data() && std::isfinite(number);
}

QString settingUnit()
{
    return settingsValue(QString::fromLatin1(measurementUnitSetting), QString::fromLatin1(unitPoints)).toString();
}

// Inches per page pixel of the current page; false without a page scale.
bool currentInchesPerPixel(double& inchesPerPixel)
{
    double heightInInches = 0;
    int pageHeight = 0;
    if (!pageSizeRatio(heightInInches, pageHeight, QString(), QString(), -1))
        return false;
    // The division is sound because every page in the table has a height above 0. With 12.3 inches
    // at 3:2 the page is about 6.82 inches high, so a pixel is about 6.82 / 2000 = 0.0034 inches.
    inchesPerPixel = heightInInches / pageHeight;
    return true;
}

QString unitText(const char* unitId)
{
    return QLatin1Char(' ') + tr(QString::fromLatin1(unitId));
}

} // namespace

QSize pageSizeForAspectRatio(int controllerType, const QString& aspectRatioId)
{
    const auto found = aspectRatios().find(aspectRatioId);
    if (found == aspectRatios().end())
        return QSize(1024, 768);
    return controllerType == touchPanelControllerType ? found->second.touchPanelPage : found->second.otherPage;
}

bool pageSizeRatio(double& heightInInches, int& pageHeightInPixels, const QString& displaySize,
                   const QString& aspectRatioId, int controllerType)
{
    double diagonal = 0;
    // The outputs are written only after both checks have passed, so on false they keep the
    // caller's values.
    if (!leadingNumber(displaySize.isEmpty() ? currentDisplaySizeText() : displaySize, diagonal) || diagonal <= 0)
        return false;
    const QString id = aspectRatioId.isEmpty() ? currentAspectRatioText() : aspectRatioId;
    const auto found = aspectRatios().find(id);
    // An unknown id ends here, so the 1024 x 768 fallback of pageSizeForAspectRatio is not reached
    // from this function.
    if (found == aspectRatios().end())
        return false;
    const double w = found->second.width, h = found->second.height;
    // The height is the diagonal's share h / sqrt(w² + h²): 10 inches at 4:3 give 10 x 3 / 5 = 6
    // inches.
    heightInInches = diagonal * h / std::sqrt(w * w + h * h);
    const int type = controllerType == -1 ? currentControllerType() : controllerType;
    pageHeightInPixels = pageSizeForAspectRatio(type, id).height();
    return true;
}

double pixelsToCentimeters(int length, const QString& displaySize, const QString& aspectRatioId, int controllerType)
{
    double heightInInches = 0;
    int pageHeight = 0;
    if (!pageSizeRatio(heightInInches, pageHeight, displaySize, aspectRatioId, controllerType))
        return 0;
    // On a 10 inch 4:3 touch panel page, 128 pixels are 128 x 6 / 768 = 1 inch, so 2.54
    // centimetres.
    return length * (heightInInches / pageHeight) * 2.54;
}

int centimetersToPixels(double length, const QString& displaySize, const QString& aspectRatioId, int controllerType)
{
    // The length travels as text with six significant digits, which also makes the outcome
    // visible: a converted value comes back as a double, an unchanged one still as a string.
    // Passing the double itself would make the two cases look alike.
    const QString text = QString::number(length, 'g', 6);
    const QVariant pixels = convertFromMeasurementUnit(WIDGET_APPEARANCE_SIZEWIDTH, text,
                                                       QString::fromLatin1(unitCentimetres), displaySize,
                                                       aspectRatioId, controllerType);
    if (pixels.type() == QVariant::Double)
        return static_cast<int>(std::lround(pixels.toDouble()));
    // No page scale: the value itself when it is a whole number.
    bool whole = false;
    // Here "5" gives 5, but "2.54" is no integer and gives 0.
    const int value = text.toInt(&whole);
    return whole ? value : 0;
}

QVariant convertFromMeasurementUnit(std::uint16_t key, const QVariant& value, const QString& unitId,
                                    const QString& displaySize, const QString& aspectRatioId, int controllerType)
{
    if (!isSizePositionProperty(key))
        return value;
    const QString unit = unitId.isEmpty() ? settingUnit() : unitId;
    const bool inches = unit == QLatin1String(unitInches);
    // Points are page pixels already, so they and unknown units go back untouched, in the variant
    // type they came in.
    if (!inches && unit != QLatin1String(unitCentimetres))
        return value;
    double heightInInches = 0;
    int pageHeight = 0;
    if (!pageSizeRatio(heightInInches, pageHeight, displaySize, aspectRatioId, controllerType))
        return value;
    // Text that is not a number reads as 0 here and so converts to 0 pixels; it is not handed back
    // as typed.
    const double typed = value.toDouble();
    const double lengthInInches = inches ? typed : typed / 2.54;
    return static_cast<double>(pageHeight) / heightInInches * lengthInInches;
}

QVariant fromMeasurementUnit(std::uint16_t key, const QVariant& value, const QString& unitId)
{
    return convertFromMeasurementUnit(key, value, unitId, QString(), QString(), -1);
}

QString displayInMeasurementUnit(std::uint16_t key, const QVariant& value)
{
    if (isSizePositionProperty(key)) {
        const QString unit = settingUnit();
        const bool inches = unit == QLatin1String(unitInches);
        double inchesPerPixel = 0;
        // The scale is looked up only for inches and centimetres. In points, or without a scale,
        // the stored pixel value is shown as it is.
        if ((inches || unit == QLatin1String(unitCentimetres)) && currentInchesPerPixel(inchesPerPixel)) {
            // At 0.0034114 inches per pixel, 200 pixels show as "0.68" in inches and "1.73" in
            // centimetres.
            const double lengthInInches = value.toInt() * inchesPerPixel;
            return QString::number(inches ? lengthInInches : lengthInInches * 2.54, 'f', 2);
        }
        return value.toString();
    }
    if (propertyValueType(key) == PropertyValueType::Real)
        return QString::number(value.toDouble(), 'f', 2);
    return value.toString();
}

int convertLengthForPage(int length, const QString& displaySize, const QString& aspectRatioId, int controllerType)
{
    // Going through centimetres keeps the physical length, not the pixel count: 128 pixels on a 10
    // inch 4:3 touch panel page are 1 inch, which is 293 pixels on a 12.3 inch 3:2 page. A source
    // page without a scale gives 0.
    const double centimetres = pixelsToCentimeters(length, displaySize, aspectRatioId, controllerType);
    return centimetersToPixels(centimetres, QString(), QString(), -1);
}

QString transformCommaSeparatedList(const QString& text, const QString& displaySize, const QString& aspectRatioId,
                                    int controllerType, const LengthConversion& conversion)
{
    QStringList fields = text.split(QLatin1Char(','));
    // Calling an empty std::function would throw, so a missing conversion leaves the text alone.
    if (fields.size() < 2 || !conversion)
        return text;
    // A second field that is not an integer reads as 0 and is converted as 0; the other fields are
    // joined again unchanged.
    fields[1] = QString::number(conversion(fields.at(1).toInt(), displaySize, aspectRatioId, controllerType));
    return fields.join(QLatin1Char(','));
}

QString convertLengthListForPage(const QString& text, const QString& displaySize, const QString& aspectRatioId,
                                 int controllerType)
{
    return transformCommaSeparatedList(text, displaySize, aspectRatioId, controllerType, convertLengthForPage);
}

QString currentDisplaySizeText()
{
    const PanelLink& link = PanelLink::current();
    const QString text = toQString(link.panelDisplaySize(link.currentPanelAndPage().first));
    // The fallback gives pageSizeRatio a usable diagonal when the panel reports no size; a text
    // that is present but not numeric still fails there.
    return text.isEmpty() ? QStringLiteral("12.3") : text;
}

QString currentAspectRatioText()
{
    const PanelLink& link = PanelLink::current();
    const QString text = toQString(link.panelAspectRatioText(link.currentPanelAndPage().first));
    return text.isEmpty() ? QStringLiteral("ID_RESSTR_LISTS_ASPECTRATIO_ASPECTRATIO_3X2") : text;
}

QString propertyUnitSuffix(std::uint16_t key)
{
    // The attributes are tested before the single keys and the first match wins, so the order
    // matters for a key that fits more than one test.
    if (propertyHasAttribute(key, PropertyAttribute::SizePosition))
        return QLatin1Char(' ') + tr(settingUnit());
    if (propertyHasAttribute(key, PropertyAttribute::Points))
        return unitText(unitPoints);
    if (propertyHasAttribute(key, PropertyAttribute::Degrees))
        return unitText("ID_RESSTR_SETUP_LABELUNITDEGREES");
    if (key == CONTROLLER_DISPLAYSIZE)
        return unitText(unitInches);
    if (key == CONTROLLER_MENUCLOSETIME)
        return unitText("ID_RESSTR_SETUP_LABELUNITMINUTE");
    if (key == WIDGET_CONTROL_PLAYINTERVALSEC)
        return unitText("ID_RESSTR_PROPERTIESEDITOR_SETUP_LABELUNITSECOND");
    return QString();
}

std::int32_t measurementValueToPixels(std::uint16_t key, double value, const QString& unitId)
{
    // The value is rounded to two decimals before the conversion: 1.239 is converted as 1.24.
    const double pixels = fromMeasurementUnit(key, QString::number(value, 'f', 2), unitId).toDouble();
    // Halves go up, also below zero: 2.5 becomes 3 and -2.5 becomes -2. The lround in
    // centimetersToPixels would give -3 for the latter.
    const double rounded = std::floor(pixels + 0.5);
    // NaN and infinity must leave before the cast, and finite values are clamped after this,
    // because casting a double outside the 32-bit range is undefined behaviour.
    if (!std::isfinite(rounded))
        return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::min(std::max(rounded, lowest), highest));
}

QString sanitizeFreeText(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char(',')).remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
    // The result is never empty: an empty input, or one such as "," alone, becomes a single blank.
    return cleaned.isEmpty() ? QStringLiteral(" ") : cleaned;
}

} // namespace Common
