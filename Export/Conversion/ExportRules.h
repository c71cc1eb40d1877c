#pragma once

#include "Export/Panel/PanelBackground.h"
#include "Export/Panel/PanelBorder.h"
#include "Export/Panel/PanelColor.h"
#include "Export/Panel/PanelFont.h"
#include "Export/Panel/PanelImageRef.h"
#include "Export/Panel/PanelKnob.h"
#include "Export/Panel/PanelMeterGuideLine.h"
#include "Export/Panel/PanelShapeOption.h"
#include "Export/Panel/PanelSliderGuideLine.h"
#include "Export/Panel/PanelSlit.h"

#include <memory>
#include <string>

class BackgroundInfo;
class BorderInfo;
class ColorInfo;
class ImageInfoRef;
class MeterWidgetInfo;
class ScaleInfo;
class SliderWidgetInfo;

// The rules that build the small touch-panel records from project records
// (each may be absent). A text outside its code table raises ExportError.
namespace QZTExport {

// Red, green, blue, alpha copied; 0, 0, 0, 255 for none.
std::unique_ptr<PanelColor> makeColor(const ColorInfo* color);
// Colour and image copied; the model's default background (white) for none,
// 0, 0, 0, 255 for a background without colour.
std::unique_ptr<PanelBackground> makeBackground(const BackgroundInfo* background);
// The background with its colour darkened by the factor 200 (value halved in
// HSV, hue, saturation and alpha kept); the default, not darkened, for none.
std::unique_ptr<PanelBackground> makePressedBackground(const BackgroundInfo* background);
std::unique_ptr<PanelBorder> makeBorder(const BorderInfo* border);
std::unique_ptr<PanelImageRef> makeImageRef(const ImageInfoRef* image);
// The polygon text split at every single blank, each piece kept as
// "{" + piece + "}".
std::unique_ptr<PanelShapeOption> makeShapeOption(const std::string& shapeType, const std::string& polygonPoints);
std::unique_ptr<PanelSlit> makeMeterSlit(const MeterWidgetInfo& meter);
std::unique_ptr<PanelSlit> makeSliderSlit(const SliderWidgetInfo& slider);
// The knob width halved for knob styles TYPEA, TYPEC and TYPED.
std::unique_ptr<PanelKnob> makeKnob(const SliderWidgetInfo& slider);
// Type 0 for the position NONE, otherwise the scale's type through the
// meter (slider) scale-type table; the default guide line for none.
std::unique_ptr<PanelMeterGuideLine> makeMeterGuideLine(const ScaleInfo* scale);
std::unique_ptr<PanelSliderGuideLine> makeSliderGuideLine(const ScaleInfo* scale);
// A font description in the GUI toolkit's font-from-string form, and the
// text colour, in the tablet app's terms: size = points + points / 10, the
// family and face names of the font table (bold above weight 57, italic for
// any slanted style), or for other families the family with its blanks
// removed and "-Bold", "-BoldItalic" or "-Italic" appended.
std::unique_ptr<PanelFont> makeFont(const std::string& description, const ColorInfo* color);

} // namespace QZTExport
