/*
 * Holds the steps that player panels have in common, for derived factories to combine. A given
 * dictionary is completed by laying it over the kind's defaults and then letting completeOwnKeys
 * adjust the result. A record is read by recordProperties followed by readFrame, and written by
 * panelRecord together with writeFrame, with the derived factory supplying the design. The
 * defaults come from the virtual defaultProperties, so a kind starts from its own values.
 */
#include "View/Widgets/PlayerPanelFactory.h"

#include "Model/BackgroundInfo.h"
#include "Model/BorderInfo.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

#include <algorithm>

DictionaryType PlayerPanelFactory::completeProperties(const DictionaryType& given)
{
    // The touch panel's rules apply whatever controller the widget is for, so a given
    // WIDGET_LABEL_TEXT is passed over and the default caption text stays, while a given
    // WIDGET_APPEARANCE_BORDERWIDTH replaces the default.
    DictionaryType complete = DefaultWidgetProperties::completedProperties(
        defaultProperties(touchPanel), given, [this](Key key) { return isKeyUnsupported(touchPanel, key); });
    // Comes after the overlay so that it sees the given values; run earlier, its changes could be
    // overwritten.
    completeOwnKeys(complete);
    return complete;
}

bool PlayerPanelFactory::isKeyUnsupported(int controllerType, Key key) const
{
    static const KeyList unsupported = {WIDGET_GENERAL_TYPE,     WIDGET_GENERAL_VISIBLE,  WIDGET_GENERAL_READONLY,
                                        WIDGET_LABEL_FONT,       WIDGET_LABEL_VISIBLE,    WIDGET_LABEL_TEXT,
                                        WIDGET_LABEL_COLOR,      WIDGET_LABEL_VALIGNMENT, WIDGET_LABEL_HALIGNMENT,
                                        WIDGET_LABEL_POSITION,   WIDGET_LABEL_MARGIN};
    // With controller type 2 WIDGET_LABEL_TEXT gives true; with type 3 the first test fails and
    // the same key gives false without a search.
    return controllerType == touchPanel && std::find(unsupported.begin(), unsupported.end(), key) != unsupported.end();
}

bool PlayerPanelFactory::isKeyHidden(int controllerType, Key key) const
{
    // Hidden and unsupported are one rule here, so a key added to the list above changes both
    // answers.
    return isKeyUnsupported(controllerType, key);
}

const IWidgetFactory::TextList& PlayerPanelFactory::borderStyles()
{
    return DefaultWidgetProperties::buttonBorderStyles();
}

std::string PlayerPanelFactory::widgetTypeName(const DictionaryType& properties)
{
    return widgetTypeOf(properties);
}

DictionaryType PlayerPanelFactory::panelProperties(const std::string& typeId)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = generalProperties(typeId);
    setLengthProperty(WIDGET_APPEARANCE_SIZEWIDTH, properties, 11.26);
    setLengthProperty(WIDGET_APPEARANCE_SIZEHEIGHT, properties, 2.25);
    properties.set(WIDGET_APPEARANCE_LOCKASPECTRATIO, 0, true);
    return properties;
}

void PlayerPanelFactory::setLabelDefaults(DictionaryType& properties)
{
    using namespace DefaultWidgetProperties;
    setDefaultValues({WIDGET_LABEL_VISIBLE, WIDGET_LABEL_TEXT, WIDGET_LABEL_COLOR, WIDGET_LABEL_VALIGNMENT,
                      WIDGET_LABEL_HALIGNMENT, WIDGET_LABEL_POSITION},
                     properties);
    setLengthProperty(WIDGET_LABEL_MARGIN, properties, 0.04);
    properties.set(WIDGET_LABEL_FONT, 0, defaultFontDescription());
}

void PlayerPanelFactory::setParameterDefaults(DictionaryType& properties)
{
    DefaultWidgetProperties::setDefaultValues({WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS,
                                               WIDGET_CONTROL_COMPONENTLABEL, WIDGET_CONTROL_BEHAVIOR,
                                               WIDGET_CONTROL_PARAMETERID},
                                              properties);
}

// Expects a dictionary that already holds defaults: a null border, a border or background without
// colour, and a background without image leave the matching keys as they were. Corner radius,
// gradation and image visibility are overwritten in every case.
void PlayerPanelFactory::readFrame(DictionaryType& properties, const BorderInfo* border, int cornerRadius,
                                   const std::string& gradation, const BackgroundInfo* background)
{
    properties.set(WIDGET_APPEARANCE_CORNERRADIUS, 0, cornerRadius);
    if (border) {
        properties.set(WIDGET_APPEARANCE_BORDERSTYLE, 0, border->getType());
        if (border->Color)
            properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorInfoToDictionary(*border->Color));
        // Dictionary values are read back by exact type, as the any_cast in
        // PropertyModelCache::sharedMode shows, so the size is stored as int whatever its type in
        // the record.
        properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, int(border->Size));
    }
    properties.set(WIDGET_APPEARANCE_GRADIENTSTYLE, 0, gradation);
    if (background) {
        if (background->Color)
            properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorInfoToDictionary(*background->Color));
        if (const ImageInfoRef* image = background->Image.get()) {
            properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGE, 0,
                           std::make_pair(image->getImageType(), int(image->ImageId)));
            properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, 0, image->getExpansionMode());
        }
    }
    properties.set(WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE, 0, true);
}

DictionaryType PlayerPanelFactory::recordProperties(int controllerType, const WidgetInfo& widget)
{
    // The defaults have to come first, since the reads below write over them. The design is left
    // to the caller, which reads it with readFrame and its own code.
    DictionaryType properties = defaultProperties(controllerType);
    WidgetRecordFields::read(properties, widget, true);
    WidgetRecordFields::readLabel(properties, widget);
    int count = 0;
    readParameterProperties(properties, widget, count);
    return properties;
}

std::unique_ptr<WidgetInfo> PlayerPanelFactory::panelRecord(int type, const DictionaryType& properties)
{
    // The record leaves here without a design; the derived factory builds one and attaches it with
    // setDesign.
    auto widget = std::make_unique<WidgetInfo>(type);
    WidgetRecordFields::write(*widget, properties, true);
    widget->setWidgetLabelInfo(widgetLabelInfoFromDictionary(properties));
    widget->Parameter.reset(widgetParamInfoFromDictionary(properties));
    return widget;
}

int PlayerPanelFactory::gradation(const DictionaryType& properties)
{
    // The dictionary holds the gradation as text, the form readFrame is given, while the design
    // takes a number, so this is the way back.
    return gradientFromString(anyCastStringOrEmpty(properties.get(WIDGET_APPEARANCE_GRADIENTSTYLE)));
}

std::unique_ptr<BorderInfo> PlayerPanelFactory::borderOf(const DictionaryType& properties)
{
    return borderInfoFromDictionary(properties, WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_BORDERSTYLE,
                                    WIDGET_APPEARANCE_BORDERCOLOR);
}

std::unique_ptr<BackgroundInfo> PlayerPanelFactory::backgroundOf(const DictionaryType& properties)
{
    return backgroundInfoFromDictionary(properties, WIDGET_APPEARANCE_ONCOLOR, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                                        WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                                        WIDGET_APPEARANCE_BUTTON_ONIMAGE);
}

PropertyTreeLayout PlayerPanelFactory::panelTree(int controllerType, const std::string& colorName,
                                                 const std::string& imageName, const std::string& expansionName)
{
    PropertyTreeLayout tree;
    tree.group(GROUP_GENERAL).item(WIDGET_GENERAL_NAME).item(WIDGET_GENERAL_TYPE);
    // item() appends to the group opened last, so this row has to be added before the Control
    // group is opened.
    if (controllerType != touchPanel)
        tree.item(WIDGET_GENERAL_VISIBLE);
    tree.group(GROUP_CONTROL).item(WIDGET_CONTROL_MODEL).item(WIDGET_CONTROL_DEVICEIDENTIFIER);
    // Appearance stays the open group on return: a derived factory that calls item() without
    // group() adds its row there.
    tree.group(GROUP_APPEARANCE)
        .item(WIDGET_APPEARANCE_POSITIONX)
        .item(WIDGET_APPEARANCE_POSITIONY)
        .item(WIDGET_APPEARANCE_SIZEWIDTH)
        .item(WIDGET_APPEARANCE_SIZEHEIGHT)
        .item(WIDGET_APPEARANCE_LOCKASPECTRATIO)
        .item(WIDGET_APPEARANCE_CORNERRADIUS)
        .item(WIDGET_APPEARANCE_BORDERSTYLE)
        .item(WIDGET_APPEARANCE_BORDERCOLOR)
        .item(WIDGET_APPEARANCE_BORDERWIDTH)
        .item(WIDGET_APPEARANCE_GRADIENTSTYLE)
        .item(WIDGET_APPEARANCE_ONCOLOR, colorName)
        .item(WIDGET_APPEARANCE_BUTTON_ONIMAGE, imageName)
        .item(WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, expansionName);
    return tree;
}
