#include "View/Widgets/WidgetRecordFields.h"

#include "Model/PropertyKeys.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/ScaleInfo.h"
#include "Model/WidgetInfo.h"
#include "Model/WidgetLabelInfo.h"
#include "View/Utility/Styles/FontFunctions.h"

namespace WidgetRecordFields {

void read(DictionaryType& properties, const WidgetInfo& widget, bool withSize)
{
    properties.set(WIDGET_GENERAL_GROUP, 0, widget.Group);
    properties.set(WIDGET_GENERAL_NAME, 0, widget.Name);
    properties.set(WIDGET_GENERAL_VISIBLE, 0, widget.Visible);
    properties.set(WIDGET_APPEARANCE_POSITIONX, 0, int(widget.Left));
    properties.set(WIDGET_APPEARANCE_POSITIONY, 0, int(widget.Top));
    properties.set(WIDGET_GENERAL_ZORDER, 0, int(widget.ZOrder));
    if (!withSize)
        return;
    properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, int(widget.Width));
    properties.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, int(widget.Height));
    properties.set(WIDGET_APPEARANCE_LOCKASPECTRATIO, 0, widget.LockAspectRatio);
}

void write(WidgetInfo& widget, const DictionaryType& properties, bool withSize)
{
    const auto intOf = [&properties](DictionaryType::Key key) { return anyCastIntOrZero(properties.get(key)); };
    widget.Group = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_GROUP));
    widget.Name = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_NAME));
    widget.Visible = anyCastBoolOrFalse(properties.get(WIDGET_GENERAL_VISIBLE));
    widget.Left = intOf(WIDGET_APPEARANCE_POSITIONX);
    widget.Top = intOf(WIDGET_APPEARANCE_POSITIONY);
    widget.ZOrder = intOf(WIDGET_GENERAL_ZORDER);
    if (!withSize)
        return;
    widget.Width = intOf(WIDGET_APPEARANCE_SIZEWIDTH);
    widget.Height = intOf(WIDGET_APPEARANCE_SIZEHEIGHT);
    widget.LockAspectRatio = anyCastBoolOrFalse(properties.get(WIDGET_APPEARANCE_LOCKASPECTRATIO));
}

void readLabel(DictionaryType& properties, const WidgetInfo& widget)
{
    if (const WidgetLabelInfo* label = widget.Label.get())
        readLabel(properties, *label);
}

void readLabel(DictionaryType& properties, const WidgetLabelInfo& label)
{
    properties.set(WIDGET_LABEL_FONT, 0, Common::fontWithFallback(label.FontDescription));
    properties.set(WIDGET_LABEL_VISIBLE, 0, label.Visible);
    properties.set(WIDGET_LABEL_TEXT, 0, label.Text);
    if (label.TextColor)
        properties.set(WIDGET_LABEL_COLOR, 0, colorInfoToDictionary(*label.TextColor));
    properties.set(WIDGET_LABEL_VALIGNMENT, 0, label.getVerticalAlignment());
    properties.set(WIDGET_LABEL_HALIGNMENT, 0, label.getHorizontalAlignment());
    properties.set(WIDGET_LABEL_POSITION, 0, label.getPosition());
    properties.set(WIDGET_LABEL_MARGIN, 0, int(label.Margin));
}

void readScale(DictionaryType& properties, const ScaleInfo& scale, DictionaryType::Key typeKey)
{
    properties.set(WIDGET_SCALE_POSITION, 0, scale.getPosition());
    properties.set(WIDGET_SCALE_WIDTH, 0, int(scale.Width));
    if (scale.Color)
        properties.set(WIDGET_SCALE_COLOR, 0, colorInfoToDictionary(*scale.Color));
    properties.set(WIDGET_SCALE_VALUEVISIBLE, 0, scale.ValueVisible);
    properties.set(WIDGET_SCALE_VALUEFONTDESCRIPTION, 0, Common::monoFontWithFallback(scale.ValueFont));
    if (scale.ValueColor)
        properties.set(WIDGET_SCALE_VALUEFONTCOLOR, 0, colorInfoToDictionary(*scale.ValueColor));
    properties.set(WIDGET_SCALE_IMAGEVISIBLE, 0, true);
    if (const ImageInfoRef* image = scale.Image.get())
        properties.set(WIDGET_SCALE_IMAGE, 0, std::make_pair(image->getImageType(), int(image->ImageId)));
    properties.set(typeKey, 0, scale.getType());
}

} // namespace WidgetRecordFields
