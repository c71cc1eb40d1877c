/*
 * Makes transport panels and their controls, and converts their settings between the property
 * dictionary and the WidgetInfo record. The helpers for the general panel settings, the frame and
 * the device parameter are inherited from PlayerPanelFactory; the methods here add the transport
 * type and the button colour. fromWidgetInfo and toWidgetInfo mirror each other, so a property
 * added to one needs its counterpart in the other.
 */
#include "View/Widgets/TransportFactory.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Designs/TransportControlsWidgetInfo.h"
#include "Model/EQZCWidgetType.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/StyleKeyLists.h"
#include "View/Widgets/Transport.h"
#include "View/Widgets/TransportControl.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetRecordFields.h"

namespace {

const char* const transportTypeId = "ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_TRANSPORT";

} // namespace

// The private constructor makes this local static the one object; it is built on the first call.
TransportFactory& TransportFactory::instance()
{
    static TransportFactory factory;
    return factory;
}

DictionaryType TransportFactory::defaultProperties(int)
{
    using namespace DefaultWidgetProperties;
    DictionaryType properties = panelProperties(transportTypeId);
    setDefaultValues({WIDGET_GENERAL_PARAMREADONLY, WIDGET_GENERAL_READONLY, WIDGET_APPEARANCE_GRADIENTSTYLE,
                      WIDGET_APPEARANCE_SHAPE, WIDGET_APPEARANCE_SHAPEPOINTS, WIDGET_APPEARANCE_BORDERCOLOR,
                      WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_CORNERRADIUS},
                     properties);
    setLabelDefaults(properties);
    setDefaultValue(WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR, properties);
    // Given as explicit components instead of through setDefaultValue(), so this panel's starting
    // colour does not follow the shared default.
    properties.set(WIDGET_APPEARANCE_ONCOLOR, 0, colorProperties(36, 37, 41, 255));
    setDefaultValues({WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
                      WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE},
                     properties);
    setParameterDefaults(properties);
    return properties;
}

PropertyTreeLayout TransportFactory::createPropertyTree(int controllerType, const DictionaryType&)
{
    // The three text ids give the shared colour and image rows captions that speak of the
    // transport panel.
    PropertyTreeLayout tree =
        panelTree(controllerType, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_BACKGROUNDCOLOR",
                  "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_BACKGROUNDIMAGE",
                  "ID_RESSTR_PROPERTIESEDITOR_WIDGET_APPEARANCE_TRANSPORT_BACKGROUNDIMAGEEXPANSION");
    tree.item(WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR);
    // On a touch panel the caption rows are left out of the tree, though defaultProperties still
    // sets the caption's values.
    if (controllerType != touchPanel)
        tree.labelGroup();
    return tree;
}

std::unique_ptr<IWidget> TransportFactory::createWidget(const DictionaryType& properties, bool operate)
{
    return std::make_unique<Transport>(properties, operate);
}

const IWidgetFactory::TextList& TransportFactory::templateNames()
{
    static const TextList names = {"Transport"};
    return names;
}

// Built once and then shared. Device, name and position keys are not in the list given here, so a
// style does not carry a panel's assignment along.
const IWidgetFactory::KeyList& TransportFactory::styleKeys()
{
    static const KeyList keys = StyleKeyLists::withGroups(
        {WIDGET_APPEARANCE_CORNERRADIUS, WIDGET_APPEARANCE_BORDERSTYLE, WIDGET_APPEARANCE_BORDERCOLOR,
         WIDGET_APPEARANCE_BORDERWIDTH, WIDGET_APPEARANCE_GRADIENTSTYLE, WIDGET_APPEARANCE_ONCOLOR,
         WIDGET_APPEARANCE_BUTTON_ONIMAGE, WIDGET_APPEARANCE_BUTTON_ONIMAGEEXPANSIONMODE,
         WIDGET_APPEARANCE_BUTTON_ONIMAGEVISIBLE, WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR},
        {&StyleKeyLists::labelStyleKeys()});
    return keys;
}

DictionaryType TransportFactory::fromWidgetInfo(int controllerType, const WidgetInfo& widget)
{
    DictionaryType properties = recordProperties(controllerType, widget);
    // Without a design of this type the dictionary stays as recordProperties made it. Border and
    // background are handed over as plain pointers: the design keeps ownership.
    if (const auto* design = widget.design<TransportControlsWidgetInfo>()) {
        readFrame(properties, design->Border.get(), int(design->CornerRadius), design->getGradation(),
                  design->Background.get());
        // A design without a button colour leaves the value already in the dictionary.
        if (design->Buttons)
            properties.set(WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR, 0, colorInfoToDictionary(*design->Buttons));
    }
    return properties;
}

std::unique_ptr<WidgetInfo> TransportFactory::toWidgetInfo(const DictionaryType& properties)
{
    auto widget = panelRecord(WIDGETTYPE_TRANSPORT, properties);
    auto design = std::make_unique<TransportControlsWidgetInfo>();
    writeFrame(*design, properties);
    // The design takes ownership of the returned colour. It must be set before the move below,
    // which empties the local pointer.
    design->Buttons.reset(colorInfoFromDictionary(properties, WIDGET_APPEARANCE_TRANSPORT_BUTTONCOLOR));
    widget->setDesign(std::move(design));
    return widget;
}

WidgetControlPtr TransportFactory::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    // The cast also gives null for a null widget. On success the same object is passed twice, as
    // the widget to bind and as the delegate that receives records and offline switches.
    auto* transport = dynamic_cast<Transport*>(widget);
    if (!transport)
        return nullptr;
    return makeWidgetControl<TransportControl>(widget, statusIndicator, transport);
}
