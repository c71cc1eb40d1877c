/*
 * Supplies the two collaborators MasterStyle needs, reduced to a handful of keys so that tests can
 * predict every value. OnOffButtonConverter turns one widget type into a dictionary and back and
 * refuses the others, which limits what a project can store. ConverterInstalled swaps it into the
 * global converter slot for its own lifetime. fakeWidgetLayer provides the factory defaults, type
 * names and style keys from which the built-in styles are made.
 */
#pragma once

#include "Model/Converters/ConverterServices.h"
#include "Model/Converters/IWidgetPropertiesConverter.h"
#include "Model/Converters/WidgetTypeNames.h"
#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Styles/MasterStyle.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace DialogTest {

using ImagePair = std::pair<std::string, int>;
// An ImagePair is a source kind followed by an image id; with this kind the id refers to a picture
// of the project, and -1 means no picture.
const std::string projectImage = "ID_RESSTR_LISTS_IMAGETYPE_SETTINGS";
const std::string onOffType = "ID_RESSTR_WIDGETTYPE_ONOFFBUTTON";

// A widget converter that knows the on/off button: its name, width and
// picture travel between the widget record and the dictionary.
class OnOffButtonConverter : public IWidgetPropertiesConverter
{
public:
    DictionaryType widgetInfoToProperties(const WidgetInfo& widget, int, const std::string& typeId) const override
    {
        DictionaryType properties;
        // The design is null when the widget does not carry on/off data; the result is then an
        // empty dictionary, the same as for a foreign type.
        const auto* design = widget.design<OnOffButtonWidgetInfo>();
        if (typeId != onOffType || !design)
            return properties;
        properties.set(WIDGET_GENERAL_TYPE, 0, typeId);
        properties.set(WIDGET_GENERAL_NAME, 0, widget.Name);
        properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, static_cast<int>(widget.Width));
        properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0, ImagePair(projectImage, design->On->Image->ImageId));
        return properties;
    }

    std::unique_ptr<WidgetInfo> propertiesToWidgetInfo(const DictionaryType& properties) const override
    {
        // A null result tells the caller that this dictionary has no widget form, which is how
        // styles of other types stay out of a saved project.
        if (anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE)) != onOffType)
            return nullptr;
        auto widget = std::make_unique<WidgetInfo>(WIDGETTYPE_ONOFFBUTTON);
        widget->Name = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_NAME));
        // A missing width reads as 0 and a missing name as an empty text, so an incomplete
        // dictionary still gives a widget.
        widget->Width = anyCastIntOrZero(properties.get(WIDGET_APPEARANCE_SIZEWIDTH));
        // The design and its On image are used without a check: constructing the record with the
        // on/off type is expected to have created them. Only the id is kept, as the widget record
        // has no place here for the source kind.
        widget->design<OnOffButtonWidgetInfo>()->On->Image->ImageId =
            anyCastStringIntPairOrEmpty(properties.get(WIDGET_APPEARANCE_BUTTON_ONIMAGE)).second;
        return widget;
    }
};

// Installs the converter while it lives, then puts back the one installed
// before (the application object installs the widget layer's at start).
struct ConverterInstalled
{
    // The member initialiser of `before` runs ahead of this body, so the earlier converter is
    // already saved when the new one replaces it.
    ConverterInstalled() { ConverterServices::installWidgetPropertiesConverter(std::make_shared<OnOffButtonConverter>()); }
    ~ConverterInstalled() { ConverterServices::installWidgetPropertiesConverter(before); }
    // A copy would put the old converter back a second time, possibly while the first object is
    // still in use.
    ConverterInstalled(const ConverterInstalled&) = delete;
    ConverterInstalled& operator=(const ConverterInstalled&) = delete;

    const std::shared_ptr<const IWidgetPropertiesConverter> before = ConverterServices::widgetPropertiesConverter();
};

// An on/off-button style dictionary named `name` showing the image.
inline DictionaryType onOffStyle(const std::string& name, int imageId, int width = 120)
{
    DictionaryType style;
    style.set(WIDGET_GENERAL_TYPE, 0, onOffType);
    style.set(WIDGET_GENERAL_NAME, 0, name);
    style.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, width);
    style.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0, ImagePair(projectImage, imageId));
    return style;
}

// A widget layer whose factories all give the same few keys: a size, a
// scale width, a label font, a picture and an on text.
inline MasterStyle::WidgetLayer fakeWidgetLayer()
{
    MasterStyle::WidgetLayer layer;
    layer.defaultWidgetProperties = [](const std::string& styleType) {
        DictionaryType properties;
        // Tests for a prefix. "ID_RESSTR_LISTS_SHAPE_ELLIPSE" gets the general shape type, with
        // the ellipse kept under WIDGET_APPEARANCE_SHAPE; any other style type is used as the
        // widget type itself.
        const bool shape = styleType.rfind("ID_RESSTR_LISTS_SHAPE_", 0) == 0;
        properties.set(WIDGET_GENERAL_TYPE, 0, shape ? std::string("ID_RESSTR_WIDGETTYPE_SHAPE") : styleType);
        if (shape)
            properties.set(WIDGET_APPEARANCE_SHAPE, 0, styleType);
        properties.set(WIDGET_APPEARANCE_SIZEWIDTH, 0, 120);
        properties.set(WIDGET_SCALE_WIDTH, 0, 4);
        properties.set(WIDGET_LABEL_FONT, 0, std::string("Noto Sans,26,-1,5,50,0,0,0,0,0"));
        properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0, ImagePair(projectImage, -1));
        // There is an on text but deliberately no off or label text here, so a test can tell a
        // factory text from one that MasterStyle fills in.
        properties.set(WIDGET_TEXT_ONTEXT, 0, std::string("factory on"));
        return properties;
    };
    layer.widgetTypeName = [](const DictionaryType& properties) {
        const std::string type = anyCastStringOrEmpty(properties.get(WIDGET_GENERAL_TYPE));
        return type == onOffType ? std::string("On/Off Button") : "name of " + type;
    };
    // Appends to the caller's list and ignores the dictionary, so every type has the same style
    // keys. WIDGET_GENERAL_TYPE is not among them, and default properties must therefore come
    // without it.
    layer.collectStyleKeys = [](const DictionaryType&, std::vector<DictionaryType::Key>& keys) {
        keys.insert(keys.end(), {WIDGET_APPEARANCE_SIZEWIDTH, WIDGET_SCALE_WIDTH, WIDGET_LABEL_FONT,
                                 WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_TEXT_ONTEXT});
    };
    return layer;
}

} // namespace DialogTest
