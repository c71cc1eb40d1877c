/*
 * Describes the play information panel: its default properties, its rows in the property editor,
 * its widget and control, and its conversion to and from a stored record. Defaults, tree and
 * conversions start from helpers of PlayerPanelFactory and add what is particular to this panel,
 * chiefly the text font and text colour. Reading a record begins with the defaults and overwrites
 * them, so a border, background or text colour that the record lacks keeps its default.
 */
#include "View/Widgets/PlayInfoFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/PlayInfoWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Styles/FontFunctions.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/PlayInfo.h"
#include "View/Widgets/PlayInfoControl.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

namespace {

const char* const playInfoTypeId = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_PLAYINFO";

} // namespace

PlayInfoFactory& PlayInfoFactory::instance()
{
    // Built on the first call rather than at program start, so the object does not depend on the
    // order in which other files' statics are set up.
    static PlayInfoFactory factory;
    return factory;
}

// The controller type is ignored: a touch panel gets the caption defaults as well, though
// isKeyUnsupported rejects those keys there.
DictionaryType PlayInfoFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = panelProperties(playInfoTypeId);
    setDefaultValues({WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE}, properties);
    properties.set(WIDGET_APPEARANCE_BORDERCOLOR, 0, colorProperties(100, 100, 100, 255));
    properties.set(WIDGET_APPEARANCE_BORDERWIDTH, 0, 2);
    setDefaultValue(WIDGET_APPEARANCE_GRADIENTSTYLE, properties);
    properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorProperties(36, 37, 41, 255));
    setDefaultValues({WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
                      WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE},
                     properties);
    properties.set(WIDGET_TEXT_FONT, 0, defaultFontDescription());
    // Visibility, text and alignment get values here but have no row in createPropertyTree, which
    // offers the font and colour of the text.
    properties.set(WIDGET_TEXT_ONVISIBLE, 0, true);
    setDefaultValue(WIDGET_TEXT_ONTEXT, properties);
    properties.set(WIDGET_TEXT_ONCOLOR, 0, colorProperties(213, 213, 213, 255));
    setDefaultValues({WIDGET_TEXT_VALIGNMENT, WIDGET_TEXT_HALIGNMENT}, properties);
    setLabelDefaults(properties);
    setParameterDefaults(properties);
    return properties;
}

void PlayInfoFactory::completeOwnKeys(DictionaryType& properties)
{
    // Runs on the merged dictionary, so the default font passes through the same normalisation as
    // a given one.
    properties.set(WIDGET_TEXT_FONT, 0,
                   Common::normalizeFontString(anyCastStringOrEmpty(properties.get(WIDGET_TEXT_FONT))));
}

PropertyTreeLayout PlayInfoFactory::createPropertyTree(int controllerType, const DictionaryType&)
{
    PropertyTreeLayout tree = panelTree(controllerType, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_COLOR",
                                        "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGE",
                                        "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_IMAGEEXPANSIONMODE");
    // marked() acts on the item added last, so it has to follow the font directly;
    // PropertyModelCache::buildModel then gives that row the extra number 1.
    tree.group(GROUP_TEXT)
        .item(WIDGET_TEXT_FONT)
        .marked()
        .item(WIDGET_TEXT_ONCOLOR, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_TEXT_COLOR");
    if (controllerType != touchPanel)
        tree.labelGroup();
    return tree;
}

std::unique_ptr<IWidget> PlayInfoFactory::createWidget(const DictionaryType& properties, bool operate)
{
    return std::make_unique<PlayInfo>(properties, operate);
}

const IWidgetFactory::TextList& PlayInfoFactory::templateNames()
{
    static const TextList names = {"Play Info"};
    return names;
}

const IWidgetFactory::KeyList& PlayInfoFactory::styleKeys()
{
    static const KeyList keys = StyleKeyLists::withGroups(
        {WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
         WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_ONCOLOR,
         WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE,
         WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE, WIDGET_TEXT_FONT, WIDGET_TEXT_ONCOLOR},
        {&StyleKeyLists::labelStyleKeys()});
    return keys;
}

DictionaryType PlayInfoFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = recordProperties(controllerType, widget);
    // A record without a play information design skips this block and keeps the default frame,
    // font and text colour.
    if (const auto* design = widget.design<PlayInfoWidgetInfo>()) {
        readFrame(properties, design->Border.get(), int(design->CornerRadius), design->getGradation(),
                  design->Background.get());
        properties.set(WIDGET_TEXT_FONT, 0, Common::fontWithFallback(design->FontDescription));
        // Without a stored colour the default 213, 213, 213 from defaultProperties stays.
        if (design->TextColor)
            properties.set(WIDGET_TEXT_ONCOLOR, 0, colorInfoToDictionary(*design->TextColor));
    }
    return properties;
}

std::unique_ptr<WidgetInfo> PlayInfoFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = panelRecord(WIDGETTYPE_PLAYINFO, properties);
    auto design = std::make_unique<PlayInfoWidgetInfo>();
    // writeFrame covers gradation, corner radius, border and background; font and text colour are
    // set separately. All of this must precede setDesign, as the move leaves the local pointer
    // empty.
    writeFrame(*design, properties);
    design->FontDescription = anyCastStringOrEmpty(properties.get(WIDGET_TEXT_FONT));
    design->TextColor.reset(colorInfoFromDictionary(properties, WIDGET_TEXT_ONCOLOR));
    widget->setDesign(std::move(design));
    return widget;
}

WidgetControlPtr PlayInfoFactory::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    return makeWidgetControl<PlayInfoControl>(widget, statusIndicator);
}
