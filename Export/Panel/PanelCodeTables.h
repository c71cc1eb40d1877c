#pragma once

#include <cstdint>
#include <string>

// The four code tables of the touch-panel file that turn style codes into
// "KEY_SF_" texts and back. A code without an entry gives the empty text; a
// text without an entry gives code 0 (the first code whose text matches
// exactly, in ascending code order, otherwise). Safe from any thread.
namespace QZTExport {

// 0 "KEY_SF_1Color", 1 "KEY_SF_IndicatorA", 2 "KEY_SF_IndicatorB", 3 "KEY_SF_IndicatorC"
std::string indicatorOnTypeToString(std::int32_t code);
std::int32_t indicatorOnTypeFromString(const std::string& text);
// 0 "KEY_SF_1Color", 1 "KEY_SF_3Colors", 2..5 "KEY_SF_MeterA".."KEY_SF_MeterD"
std::string meterSlitTypeToString(std::int32_t code);
std::int32_t meterSlitTypeFromString(const std::string& text);
// 0 "KEY_SF_None", 1 "KEY_SF_Normalized", 2 "KEY_SF_Level"
std::string meterScaleTypeToString(std::int32_t code);
std::int32_t meterScaleTypeFromString(const std::string& text);
// 0 "KEY_SF_None", 1 "KEY_SF_Normalized", 2 "KEY_SF_0dB", 3 "KEY_SF_10dB"
std::string sliderScaleTypeToString(std::int32_t code);
std::int32_t sliderScaleTypeFromString(const std::string& text);

} // namespace QZTExport
