#pragma once

#include "Model/DictionaryType.h"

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

} // namespace WidgetRecordFields
