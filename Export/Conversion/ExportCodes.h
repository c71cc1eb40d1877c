#pragma once

#include <cstdint>
#include <string>

// The codes the tablet app expects for the enumerated values of the project,
// which the project model names by resource-id texts. A text its table lacks
// raises ExportError; only the direct-play mode gives 0 for a target that is
// neither one song nor folder.
namespace QZTExport {

std::int32_t borderStyleCode(const std::string& text);
// Meter and slider orientation: +90 degrees is 1, -90 degrees 2.
std::int32_t directionCode(const std::string& text);
// Text rotation: -90 degrees is 1, +90 degrees 2.
std::int32_t textDirectionCode(const std::string& text);
std::int32_t effectCode(const std::string& text);
std::int32_t expansionModeCode(const std::string& text);
std::int32_t gradientCode(const std::string& text);
// NONE and LEFT are both 0.
std::int32_t scalePositionCode(const std::string& text);
std::int32_t imageTypeCode(const std::string& text);
// The empty text is 1 in both scale-type tables.
std::int32_t meterScaleTypeCode(const std::string& text);
std::int32_t sliderScaleTypeCode(const std::string& text);
std::int32_t colorStyleCode(const std::string& text);
std::int32_t shapeCode(const std::string& text);
std::int32_t knobStyleCode(const std::string& text);
std::int32_t tooltipTypeCode(const std::string& text);
std::int32_t displayTypeCode(const std::string& text);
std::int32_t directPlayTargetCode(const std::string& text);
std::int32_t directPlayModeCode(const std::string& target, const std::string& mode);
// 3 x row + column: rows top, center, bottom; columns left, center, right.
std::int32_t alignmentCode(const std::string& vertical, const std::string& horizontal);

} // namespace QZTExport
