/*
 * Builds the property dictionaries that widgets start from. Most keys take their default from the
 * property-key table; lengths and font sizes are converted from centimetres for the current
 * display, and a few values are fixed here. The block builders fill a fresh dictionary through the
 * set helpers, and completedProperties() lays given values over such a block.
 * defaultWidgetProperties() goes the other way in: it finds the factory of a type and asks it for
 * the finished dictionary.
 */
#include "View/Widgets/DefaultWidgetProperties.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeyTable.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <algorithm>

namespace DefaultWidgetProperties {

namespace {

// The unit handed to the measurement conversion, which makes it read the lengths of this file as
// centimetres.
const char* const centimetresUnit = "ID_RESSTR_SETUP_LABELUNITCENTIMETERS";

// True for the three ids that name a shape and not a widget type; a new shape kind must be added
// here, or its id is looked up as a widget type.
bool isShapeKind(const std::string& id)
{
    return id == "ID_RESSTR_LISTS_SHAPE_RECTANGLE" || id == "ID_RESSTR_LISTS_SHAPE_ELLIPSE" ||
           id == "ID_RESSTR_LISTS_SHAPE_POLYGON";
}

} // namespace

std::string fontDescription(const std::string& family, double centimetres)
{
    // The size depends on the current display size and aspect ratio, so a description made before
    // either changes keeps the old size.
    const int size = Common::centimetersToPixels(centimetres, Common::currentDisplaySizeText(),
                                                 Common::currentAspectRatioText());
    // Only the family and the size vary. A size of 9 gives the family followed by
    // ",9,-1,5,50,0,0,0,0,0".
    return family + "," + std::to_string(size) + ",-1,5,50,0,0,0,0,0";
}

std::string defaultFontDescription()
{
    return fontDescription("Noto Sans CJK JP Regular", 0.23);
}

DictionaryType generalProperties(const std::string& widgetType)
{
    DictionaryType properties;
    properties.set(WIDGET_GENERAL_TYPE, 0, widgetType);
    // All but the type come from the key table, so a caller can overwrite them afterwards with its
    // own values.
    setDefaultValues({WIDGET_GENERAL_GROUP, WIDGET_GENERAL_NAME, WIDGET_GENERAL_VISIBLE, WIDGET_APPEARANCE_POSITIONX,
                      WIDGET_APPEARANCE_POSITIONY, WIDGET_GENERAL_ZORDER},
                     properties);
    return properties;
}

DictionaryType buttonProperties()
{
    DictionaryType properties;
    setDefaultValues({WIDGET_GENERAL_GROUP, WIDGET_GENERAL_NAME, WIDGET_GENERAL_VISIBLE, WIDGET_GENERAL_PARAMREADONLY,
                      WIDGET_GENERAL_READONLY, WIDGET_APPEARANCE_POSITIONX, WIDGET_APPEARANCE_POSITIONY,
                      WIDGET_GENERAL_ZORDER},
                     properties);
    // Width and height get the same length, so a button starts out square; the table's defaults
    // for these two keys are not used.
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 1.59);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 1.59);
    setDefaultValues({WIDGET_APPEARANCE_LOCKASPECTRATIO, WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_SHAPEPOINTS,
                      WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
                      WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_ONCOLOR,
                      WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                      WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_OFFCOLOR,
                      WIDGET_APPEARANCE_BUTTON_OFFIMAGE, WIDGET_APPEARANCE_BUTTON_OFFIMAGEVISIBLE,
                      WIDGET_APPEARANCE_BUTTON_OFFIMAGEEXPANSIONMODE, WIDGET_APPEARANCE_EFFECTTYPE},
                     properties);
    // Converted once and used for both the button text and the label, so the two start with the
    // same font.
    const std::string font = defaultFontDescription();
    properties.set(WIDGET_TEXT_FONT, 0, font);
    setDefaultValues({WIDGET_TEXT_OFFVISIBLE, WIDGET_TEXT_OFFTEXT, WIDGET_TEXT_OFFCOLOR, WIDGET_TEXT_ONVISIBLE,
                      WIDGET_TEXT_ONTEXT, WIDGET_TEXT_ONCOLOR, WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT,
                      WIDGET_APPEARANCE_DIRECTION_2},
                     properties);
    properties.set(WIDGET_LABEL_FONT, 0, font);
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_LABEL_MARGIN, properties, 0.04);
    properties.set(WIDGET_BUTTONSTATE, 0, std::string("OnReleased"));
    return properties;
}

DictionaryType completedProperties(const DictionaryType& defaults, const DictionaryType& given,
                                   const std::function<bool(Key)>& keepDefault)
{
    DictionaryType complete = defaults;
    // The loop runs over the defaults, so a key found only in the given dictionary is dropped.
    // With defaults A and B and given B and C, the result holds A and B, with B taken from the
    // given one. Changes go into the copy, which leaves the dictionary being walked untouched.
    // keepDefault is asked only about keys that are present in both.
    defaults.forEachFirstValue([&](Key key, const boost::any&) {
        if (given.contains(key) && !keepDefault(key))
            complete.set(key, 0, given.get(key));
    });
    return complete;
}

DictionaryType colorProperties(int red, int green, int blue, int alpha)
{
    return colorInfoToDictionary(ColorInfo(red, green, blue, alpha));
}

void setLengthProperty(Key key, DictionaryType& dictionary, double centimetres)
{
    int pixels = Common::measurementValueToPixels(key, centimetres, QString::fromLatin1(centimetresUnit));
    // A short length can come out as 0 pixels; for the scale width this is raised to 1, while the
    // other keys keep the converted number.
    if (key == WIDGET_SCALE_WIDTH)
        pixels = std::max(pixels, 1);
    dictionary.set(key, 0, pixels);
}

void setDefaultValue(Key key, DictionaryType& dictionary)
{
    // Writes slot 0 whatever it held, so a value that differs from the table must be set after
    // this call.
    dictionary.set(key, 0, Common::propertyDefaultValue(key));
}

void setDefaultValues(std::initializer_list<Key> keys, DictionaryType& dictionary)
{
    for (const Key key : keys)
        setDefaultValue(key, dictionary);
}

const std::vector<std::string>& buttonBorderStyles()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const std::vector<std::string> styles = {
        "ID_RESSTR_LISTS_BORDERSTYLE_NONE", "ID_RESSTR_LISTS_BORDERSTYLE_THICK",
        "ID_RESSTR_LISTS_BORDERSTYLE_THINONBLACK", "ID_RESSTR_LISTS_BORDERSTYLE_THINONWHITE"};
    return styles;
}

const std::vector<std::string>& plainBorderStyles()
{
    // Kept for the whole run like the button styles.
    static const std::vector<std::string> styles = {"ID_RESSTR_LISTS_BORDERSTYLE_NONE",
                                                    "ID_RESSTR_LISTS_BORDERSTYLE_SOLID"};
    return styles;
}

DictionaryType defaultWidgetProperties(const std::string& typeOrShapeId)
{
    const bool shape = isShapeKind(typeOrShapeId);
    // The shape kinds share the factory of the shape widget, so their ids are replaced by its type
    // for the lookup. Any other id is looked up as it stands.
    IWidgetFactory* factory = widgetFactory(shape ? std::string("ID_RESSTR_WIDGETTYPE_SHAPE") : typeOrShapeId);
    if (!factory)
        return {};
    DictionaryType properties = factory->defaultProperties(0);
    // The factory was not told which shape was asked for, so the id is written over its default:
    // asking for the ellipse id gives the shape widget's dictionary with the ellipse as its shape.
    if (shape)
        properties.set(WIDGET_APPEARANCE_SHAPE, 0, typeOrShapeId);
    return properties;
}

} // namespace DefaultWidgetProperties
