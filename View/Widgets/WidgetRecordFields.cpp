/*
 * Moves widget settings between typed project records and the keys of a property dictionary,
 * setting values at index 0. The read functions fill the dictionary; write() and writeOutline()
 * turn it back into records, for the basic fields and for the outline with its background. Shape
 * and gradation travel as text, sizes and positions as int, and colours as dictionaries of their
 * own. The read functions add to the dictionary they are given, so a key they skip keeps what it
 * held before.
 */
#include "View/Widgets/WidgetRecordFields.h"

#include "Model/PropertyKeys.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/BackgroundInfo.h"
#include "Model/Designs/OutlinedDesign.h"
#include "Model/Enumerations.h"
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
    // The casts decide the type that is stored: a boost::any gives its value back only as the
    // exact type put in, and write() asks for these keys as int.
    properties.set(WIDGET_APPEARANCE_POSITIONX, 0, int(widget.Left));
    properties.set(WIDGET_APPEARANCE_POSITIONY, 0, int(widget.Top));
    properties.set(WIDGET_GENERAL_ZORDER, 0, int(widget.ZOrder));
    // Without the size, the width, height and aspect lock keys stay as they were, so defaults
    // placed there earlier survive.
    if (!withSize)
        return;
    properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, int(widget.Width));
    properties.set(WIDGET_APPEARANCE_SIZEHEIGHT, 0, int(widget.Height));
    properties.set(WIDGET_APPEARANCE_LOCKASPECTRATIO, 0, widget.LockAspectRatio);
}

// Reverses read(). Pass the same withSize to both, or the size fields are filled from keys that
// read() did not set.
void write(WidgetInfo& widget, const DictionaryType& properties, bool withSize)
{
    const auto intOf = [&properties](DictionaryType::Key key) { return anyCastIntOrZero(properties.get(key)); };
    widget.Group = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_GROUP));
    widget.Name = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_NAME));
    widget.Visible = anyCastBoolOrFalse(properties.get(WIDGET_GENERAL_VISIBLE));
    widget.Left = intOf(WIDGET_APPEARANCE_POSITIONX);
    widget.Top = intOf(WIDGET_APPEARANCE_POSITIONY);
    widget.ZOrder = intOf(WIDGET_GENERAL_ZORDER);
    // The record keeps its own size and lock when the size is left out.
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
    // The colour record can be missing, and then the key is left alone rather than set to an empty
    // colour.
    if (label.TextColor)
        properties.set(WIDGET_LABEL_COLOR, 0, colorInfoToDictionary(*label.TextColor));
    properties.set(WIDGET_LABEL_VALIGNMENT, 0, label.getVerticalAlignment());
    properties.set(WIDGET_LABEL_HALIGNMENT, 0, label.getHorizontalAlignment());
    properties.set(WIDGET_LABEL_POSITION, 0, label.getPosition());
    properties.set(WIDGET_LABEL_MARGIN, 0, int(label.Margin));
}

// The caller picks the key for the scale's type, while the other keys are fixed.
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
    // Set even when the scale has no picture, in which case only the picture key below is skipped.
    properties.set(WIDGET_SCALE_IMAGEVISIBLE, 0, true);
    if (const ImageInfoRef* image = scale.Image.get())
        properties.set(WIDGET_SCALE_IMAGE, 0, std::make_pair(image->getImageType(), int(image->ImageId)));
    properties.set(typeKey, 0, scale.getType());
}

void readValueLabel(DictionaryType& properties, const WidgetInfo& widget)
{
    const WidgetValueLabelInfo* value = widget.ValueLabel.get();
    if (!value)
        return;
    properties.set(WIDGET_VALUELABEL_FONT, 0, Common::monoFontWithFallback(value->FontDescription));
    properties.set(WIDGET_VALUELABEL_VISIBLE, 0, value->Visible);
    if (value->TextColor)
        properties.set(WIDGET_VALUELABEL_COLOR, 0, colorInfoToDictionary(*value->TextColor));
    properties.set(WIDGET_VALUELABEL_VALIGNMENT, 0, value->getVerticalAlignment());
    properties.set(WIDGET_VALUELABEL_HALIGNMENT, 0, value->getHorizontalAlignment());
    properties.set(WIDGET_VALUELABEL_POSITION, 0, value->getPosition());
    properties.set(WIDGET_VALUELABEL_MARGIN, 0, int(value->Margin));
}

void readOutline(DictionaryType& properties, const OutlinedDesign& design)
{
    properties.set(WIDGET_APPEARANCE_SHAPE, 0, design.getShapeType());
    properties.set(WIDGET_APPEARANCE_SHAPEPOINTS, 0, design.ShapePolygonPoints);
    properties.set(WIDGET_APPEARANCE_CORNERRADIUS, 0, int(design.CornerRadius));
    // Style, colour and width depend on the border record: without one, all three keys keep their
    // earlier values; with a border that lacks a colour, only the colour key does.
    if (design.Border) {
        properties.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, design.Border->getType());
        if (design.Border->Color)
            properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorInfoToDictionary(*design.Border->Color));
        properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(design.Border->Size));
    }
    properties.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, design.getGradation());
}

void readOutline(DictionaryType& properties, const OutlinedDesign& design, const BackgroundInfo* background)
{
    readOutline(properties, design);
    if (background) {
        if (background->Color)
            properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorInfoToDictionary(*background->Color));
        if (const ImageInfoRef* image = background->Image.get()) {
            // Stored as (type, id) with the id as int, the string and int pair that
            // WidgetSurfaceDelegate::backgroundImage() reads from this key.
            properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0,
                           std::make_pair(image->getImageType(), int(image->ImageId)));
            properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, 0, image->getExpansionMode());
        }
    }
    // Outside the background check, so the flag is set even for a design without a background.
    properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE, 0, true);
}

// The background is a separate argument because it is not taken from the design; being a reference
// to its owner, it can be replaced here.
void writeOutline(OutlinedDesign& design, Owned<BackgroundInfo>& background, const DictionaryType& properties)
{
    const auto textOf = [&properties](DictionaryType::Key key) { return anyCastStringOrEmpty(properties.get(key)); };
    design.ShapeType = shapeFromString(textOf(WIDGET_APPEARANCE_SHAPE));
    design.ShapePolygonPoints = textOf(WIDGET_APPEARANCE_SHAPEPOINTS);
    design.CornerRadius = anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_CORNERRADIUS));
    design.Gradation = gradientFromString(textOf(WIDGET_APPEARANCE_GRADIENTSTYLE));
    // Border and background are replaced as whole records built from their keys, so anything else
    // the old records held is not carried over.
    design.Border.reset(borderInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERWIDTH,
                                                 WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR));
    background.reset(backgroundInfoFromDictionary(properties, WIDGET_APPEARANCE_ONCOLOR,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                                                  WIDGET_APPEARANCE_BUTTON_ONIMAGE));
}

} // namespace WidgetRecordFields
