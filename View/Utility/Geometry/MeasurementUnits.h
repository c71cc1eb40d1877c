#pragma once

#include <QSize>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

// Lengths on controller pages. A page has a nominal pixel size (by its
// aspect-ratio id and controller type) and a physical diagonal in inches (its
// display size); sizes and positions are stored in page pixels and shown or
// typed in points (page pixels), inches or centimetres. An empty display size
// or aspect-ratio id and the controller type -1 mean the current controller's.
namespace Common {

// The settings key of the unit chosen for sizes and positions, and its units.
extern const char* const measurementUnitSetting;
extern const char* const unitPoints;
extern const char* const unitInches;
extern const char* const unitCentimetres;

// The nominal page size of an aspect-ratio id for a controller type (type 2
// is the touch panel); 1024 x 768 for an unknown id.
QSize pageSizeForAspectRatio(int controllerType, const QString& aspectRatioId);

// The page's height in inches and in page pixels; false when the display
// size is not a positive number or the id has no physical proportions.
bool pageSizeRatio(double& heightInInches, int& pageHeightInPixels, const QString& displaySize,
                   const QString& aspectRatioId, int controllerType);

// length x (height in inches / page height in pixels) x 2.54; 0 without a page scale.
double pixelsToCentimeters(int length, const QString& displaySize, const QString& aspectRatioId, int controllerType);

// A length in centimetres as page pixels on the given page, rounded.
int centimetersToPixels(double length, const QString& displaySize, const QString& aspectRatioId,
                        int controllerType = -1);

// A typed size or position in the unit (the setting's unit when empty) to
// page pixels, as a double; any other key, unit or a missing page scale
// keeps the value.
QVariant convertFromMeasurementUnit(std::uint16_t key, const QVariant& value, const QString& unitId,
                                    const QString& displaySize, const QString& aspectRatioId, int controllerType);
QVariant fromMeasurementUnit(std::uint16_t key, const QVariant& value, const QString& unitId);

// Page pixels as shown in the property editor: sizes and positions in the
// setting's unit with two decimals, other double values with two decimals,
// everything else as its own text.
QString displayInMeasurementUnit(std::uint16_t key, const QVariant& value);

// A length in pixels of the given page as pixels of the current page.
int convertLengthForPage(int length, const QString& displaySize, const QString& aspectRatioId, int controllerType);

using LengthConversion = std::function<int(int, const QString&, const QString&, int)>;
// Replaces the second comma-separated field (read as an integer) with the
// conversion's result; texts with fewer than two fields stay unchanged.
QString transformCommaSeparatedList(const QString& text, const QString& displaySize, const QString& aspectRatioId,
                                    int controllerType, const LengthConversion& conversion);
QString convertLengthListForPage(const QString& text, const QString& displaySize, const QString& aspectRatioId,
                                 int controllerType);

// The current controller's display size ("12.3" when empty) and aspect-ratio
// id (the 3:2 id when empty).
QString currentDisplaySizeText();
QString currentAspectRatioText();

// The unit text shown after a property value (" pt", " inch", " degrees" ...),
// or empty for a key without a unit.
QString propertyUnitSuffix(std::uint16_t key);
// A length in a unit as page pixels, rounded half up and kept in 32 bits.
std::int32_t measurementValueToPixels(std::uint16_t key, double value, const QString& unitId);
// The text without commas, double quotes and backslashes; one blank when
// nothing is left.
QString sanitizeFreeText(const QString& text);

} // namespace Common
