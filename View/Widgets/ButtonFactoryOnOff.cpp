/*
 * Converts an on/off button between its design record and the property dictionary, and decides
 * which control items are shown. On and off values are paired lists, where the same index in both
 * belongs together. The switching mode shapes the tree: addControlItems reads it from the
 * dictionary, and propertyModelModes names it as the key, with the modes possible for the
 * controller type. Controller type 2, the touch panel, gets the shortest tree and a single mode.
 */
#include "View/Widgets/ButtonFactoryOnOff.h"

#include "Model/Designs/OnOffButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/ButtonControlOnOff.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

ButtonFactoryOnOff::ButtonFactoryOnOff()
    : ButtonFactory("ID_RESSTR_WIDGETTYPE_ONOFFBUTTON", WIDGETTYPE_ONOFFBUTTON, Looks::Two, true)
{
}

ButtonFactoryOnOff& ButtonFactoryOnOff::instance()
{
    static ButtonFactoryOnOff factory;
    return factory;
}

WidgetControlPtr ButtonFactoryOnOff::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    return makeWidgetControl<ButtonControlOnOff>(widget, statusIndicator);
}

void ButtonFactoryOnOff::addOwnDefaults(DictionaryType& properties) const
{
    DefaultWidgetProperties::setDefaultValues({WIDGET_CONTROL_ONVALUE, WIDGET_CONTROL_OFFVALUE,
                                               WIDGET_CONTROL_SWITCHINGMODE, WIDGET_CONTROL_CONFIRMATIONENABLE,
                                               WIDGET_CONTROL_CONFIRMATIONTEXT},
                                              properties);
}

void ButtonFactoryOnOff::readOwnDesign(DictionaryType& properties, const WidgetInfo& widget)
{
    const auto* design = widget.design<OnOffButtonWidgetInfo>();
    // A widget with no on/off record leaves the dictionary untouched, parameter keys included.
    if (!design)
        return;
    properties.set(WIDGET_CONTROL_CONFIRMATIONENABLE, 0, design->Confirmation);
    properties.set(WIDGET_CONTROL_CONFIRMATIONTEXT, 0, design->ConfirmationText);
    properties.set(WIDGET_CONTROL_SWITCHINGMODE, 0, switchingModeToString(design->SwitchingMode));
    int count = 0;
    // Index s selects the pair in the record and n the place in the dictionary, with the same n
    // for both keys so that on and off values stay paired. For s = 2 and n = 0, OnValue[2] and
    // OffValue[2] become value 0 of their keys. at() throws if s is out of range.
    readParameterPropertiesWithCallback(properties, widget, count, [design](DictionaryType& dictionary, int n, int s) {
        dictionary.set(WIDGET_CONTROL_ONVALUE, static_cast<unsigned>(n), design->OnValue.at(static_cast<std::size_t>(s)));
        dictionary.set(WIDGET_CONTROL_OFFVALUE, static_cast<unsigned>(n),
                       design->OffValue.at(static_cast<std::size_t>(s)));
    });
    properties.set(WIDGET_GENERAL_READONLY, 0, design->ReadOnly);
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactoryOnOff::writeOwnDesign(const DictionaryType& properties) const
{
    auto design = std::make_unique<OnOffButtonWidgetInfo>();
    design->ReadOnly = anyCastBoolOrFalse(properties.get(WIDGET_GENERAL_READONLY));
    design->Confirmation = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_CONFIRMATIONENABLE));
    design->ConfirmationText = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_CONFIRMATIONTEXT));
    // The number of on values governs both lists, up to 16. With 3 on values, indices 0 to 2 are
    // copied from both keys and later off values are not looked at; with 20, copying ends at index
    // 15.
    const unsigned count = std::min<unsigned>(properties.valueCount(WIDGET_CONTROL_ONVALUE), 16u);
    for (unsigned i = 0; i < count; ++i) {
        design->OnValue[i] = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_ONVALUE, i));
        design->OffValue[i] = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_OFFVALUE, i));
    }
    design->SwitchingMode = switchingModeFromString(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_SWITCHINGMODE)));
    return design;
}

bool ButtonFactoryOnOff::isOwnKeyUnsupported(Key key) const
{
    // Switching mode and confirmation are listed in step with addControlItems, which shows none of
    // them for controller type 2.
    return key == WIDGET_TEXT_OFFVISIBLE || key == WIDGET_TEXT_OFFTEXT || key == WIDGET_TEXT_OFFCOLOR ||
           key == WIDGET_CONTROL_SWITCHINGMODE || key == WIDGET_CONTROL_CONFIRMATIONENABLE ||
           key == WIDGET_CONTROL_CONFIRMATIONTEXT;
}

void ButtonFactoryOnOff::addControlItems(PropertyTreeLayout& tree, int controllerType,
                                         const DictionaryType& properties) const
{
    addParameterBlock(tree);
    if (controllerType == 2)
        return;
    tree.item(WIDGET_CONTROL_ONVALUE).item(WIDGET_CONTROL_OFFVALUE).item(WIDGET_CONTROL_SWITCHINGMODE);
    // Confirmation is offered only in alternate mode; in momentary mode the two items are missing
    // from the tree, though readOwnDesign and writeOwnDesign still carry their values.
    if (anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_SWITCHINGMODE)) == "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE")
        tree.item(WIDGET_CONTROL_CONFIRMATIONENABLE).item(WIDGET_CONTROL_CONFIRMATIONTEXT);
}

// The tree depends on the switching mode; a touch panel only knows the
// alternate one.
PropertyModelModes ButtonFactoryOnOff::propertyModelModes(int controllerType) const
{
    PropertyModelModes modes;
    modes.key = WIDGET_CONTROL_SWITCHINGMODE;
    if (controllerType == 2)
        modes.modes = {"ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE"};
    else
        modes.modes = {"ID_RESSTR_LISTS_SWITCHINGMODE_MOMENTARY", "ID_RESSTR_LISTS_SWITCHINGMODE_ALTERNATE"};
    modes.refilterSelection = true;
    return modes;
}
