#pragma once

#include "Model/WidgetsInfo.h"

// The level meters and lamps of the demo's "Meters" page beside the first
// channel's meter: input channels 2 to 8 in several looks, the stereo pair
// as horizontal bars, and lamps on channel 1's on/off parameter and on its
// fader level reaching 0 dB. Bound to the demo mixer, whose simulator streams the
// meters.
namespace DemoMeterWidgets {

// Gives a meter record the demo's look: a bar of `barWidth` pixels in
// three zones split at -18 and -6 dB, with a dark scale on its right.
void styleMeter(WidgetInfo& meter, int barWidth);
void addTo(WidgetsInfo& widgets);

} // namespace DemoMeterWidgets
