#pragma once

#include "Model/DictionaryType.h"
#include "Model/Owned.h"

class BackgroundInfo;
class OutlinedDesign;
class ScaleInfo;
class WidgetInfo;
class WidgetLabelInfo;

// The fields every project widget record has (group, name, visibility,
// position, stacking order and, for widgets whose size does not follow from
// their content, size and aspect lock), moved between the record and a
// property dictionary. The factories' conversions start with these.
namespace WidgetRecordFields {

void read(DictionaryType& properties, const WidgetInfo& widget, bool withSize);
void write(WidgetInfo& widget, const DictionaryType& properties, bool withSize);
// The caption's keys (WIDGET_LABEL_) from the widget's label record, the
// font with its fallback; nothing without a label record.
void readLabel(DictionaryType& properties, const WidgetInfo& widget);
void readLabel(DictionaryType& properties, const WidgetLabelInfo& label);
// The scale's keys (WIDGET_SCALE_) from a scale record, its type under
// `typeKey`; the picture is always shown.
void readScale(DictionaryType& properties, const ScaleInfo& scale, DictionaryType::Key typeKey);

// The value caption's keys (WIDGET_VALUELABEL_) from the widget's value
// label record, the font with its monospaced fallback; nothing without one.
void readValueLabel(DictionaryType& properties, const WidgetInfo& widget);

// The outline keys (shape, its points, corner radius, border, gradation) of
// a design.
void readOutline(DictionaryType& properties, const OutlinedDesign& design);
// The outline keys and the background keys (colour, picture; the picture
// always shown) of a design, and back. Owned records the design lacks are
// left as they are.
void readOutline(DictionaryType& properties, const OutlinedDesign& design, const BackgroundInfo* background);
void writeOutline(OutlinedDesign& design, Owned<BackgroundInfo>& background, const DictionaryType& properties);

} // namespace WidgetRecordFields
