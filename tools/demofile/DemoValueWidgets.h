#pragma once

#include "Model/PageInfo.h"

// The mixer page's value widgets for input channel 1: a gain dial, a line
// edit of the fader level that opens the keypad, one of the input source
// that opens the value list, and a display of the fader level. They sit in
// a column right of the page's buttons.
namespace DemoValueWidgets {

constexpr const char* GainId = "InCh.Gain";
constexpr const char* GainAddress = "DZM:InCh/HA/Gain 0 0";
constexpr const char* SourceId = "InCh.Source";
constexpr const char* SourceAddress = "DZM:InCh/Source 0 0";

constexpr const char* GainDialName = "Ch 1 Gain";
constexpr const char* LevelEntryName = "Ch 1 Level Entry";
constexpr const char* SourceEntryName = "Ch 1 Source";
constexpr const char* LevelDisplayName = "Ch 1 Level Display";

void addTo(PageInfo& page);

} // namespace DemoValueWidgets
