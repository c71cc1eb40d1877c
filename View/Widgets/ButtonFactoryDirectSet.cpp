/*
 * Converts a direct-set button between its design record and the keyed property dictionary, and
 * lays out its part of the property tree. readOwnDesign and writeOwnDesign are the two directions
 * and must cover the same fields, or a value is lost on the way back. Press values are indexed,
 * while the other own keys sit at index 0. The indicator mode also shapes the tree, through
 * treeLooks and propertyModelModes.
 */
#include "View/Widgets/ButtonFactoryDirectSet.h"

#include "Model/Designs/DirectSetButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/ButtonControlDirectSet.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

ButtonFactoryDirectSet::ButtonFactoryDirectSet()
    : ButtonFactory("ID_RESSTR_WIDGETTYPE_DIRECTSETBUTTON", WIDGETTYPE_DIRECTSETBUTTON, Looks::Two, true)
{
}

ButtonFactoryDirectSet& ButtonFactoryDirectSet::instance()
{
    // Built on the first call and shared afterwards; the language runs this initialisation once
    // even with several threads.
    static ButtonFactoryDirectSet factory;
    return factory;
}

WidgetControlPtr ButtonFactoryDirectSet::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    return makeWidgetControl<ButtonControlDirectSet>(widget, statusIndicator);
}

void ButtonFactoryDirectSet::addOwnDefaults(DictionaryType& properties) const
{
    DefaultWidgetProperties::setDefaultValues({WIDGET_CONTROL_PRESSVALUE, WIDGET_CONTROL_INDICATORMODE,
                                               WIDGET_CONTROL_CONFIRMATIONENABLE, WIDGET_CONTROL_CONFIRMATIONTEXT},
                                              properties);
}

void ButtonFactoryDirectSet::readOwnDesign(DictionaryType& properties, const WidgetInfo& widget)
{
    const auto* design = widget.design<DirectSetButtonWidgetInfo>();
    // Without a direct-set record nothing is overwritten, so the values already in the dictionary
    // stay.
    if (!design)
        return;
    properties.set(WIDGET_CONTROL_CONFIRMATIONENABLE, 0, design->Confirmation);
    properties.set(WIDGET_CONTROL_CONFIRMATIONTEXT, 0, design->ConfirmationText);
    properties.set(WIDGET_CONTROL_INDICATORMODE, 0, indicatorModeToString(design->IndicatorMode));
    int count = 0;
    // The callback gets two indices: s picks the press value in the record and n is the index it
    // takes in the dictionary. With s = 3 and n = 1, PressValue[3] becomes value 1 of the key.
    // at() throws when s is outside the record's list.
    readParameterPropertiesWithCallback(properties, widget, count, [design](DictionaryType& dictionary, int n, int s) {
        dictionary.set(WIDGET_CONTROL_PRESSVALUE, static_cast<unsigned>(n),
                       design->PressValue.at(static_cast<std::size_t>(s)));
    });
    properties.set(WIDGET_GENERAL_READONLY, 0, design->ReadOnly);
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactoryDirectSet::writeOwnDesign(const DictionaryType& properties) const
{
    auto design = std::make_unique<DirectSetButtonWidgetInfo>();
    design->ReadOnly = anyCastBoolOrFalse(properties.get(WIDGET_GENERAL_READONLY));
    design->Confirmation = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_CONFIRMATIONENABLE));
    design->ConfirmationText = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_CONFIRMATIONTEXT));
    // The cap keeps the write index in 0 to 15: of 20 press values the last four are dropped,
    // while 3 values leave the slots from 3 on as the new record made them.
    const auto count = std::min<std::size_t>(properties.valueCount(WIDGET_CONTROL_PRESSVALUE), 16);
    for (std::size_t i = 0; i < count; ++i)
        design->PressValue[i] = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_PRESSVALUE, unsigned(i)));
    design->IndicatorMode = indicatorModeFromString(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_INDICATORMODE)));
    return design;
}

bool ButtonFactoryDirectSet::isKeyUnsupported(int, Key) const
{
    return false;
}

bool ButtonFactoryDirectSet::isKeyHidden(int, Key) const
{
    return false;
}

DictionaryType ButtonFactoryDirectSet::completeProperties(const DictionaryType& given)
{
    return given;
}

bool ButtonFactoryDirectSet::isOwnKeyUnsupported(Key) const
{
    return false;
}

int ButtonFactoryDirectSet::treeLooks(const DictionaryType& properties) const
{
    // Stateful gives 2, press gives 1, and a text that is neither gives 0.
    const std::string mode = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_INDICATORMODE));
    if (mode == "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL")
        return 2;
    return mode == "ID_RESSTR_LISTS_INDICATORMODE_PRESS" ? 1 : 0;
}

void ButtonFactoryDirectSet::addControlItems(PropertyTreeLayout& tree, int, const DictionaryType&) const
{
    addParameterBlock(tree);
    tree.item(WIDGET_CONTROL_PRESSVALUE)
        .item(WIDGET_CONTROL_INDICATORMODE)
        .item(WIDGET_CONTROL_CONFIRMATIONENABLE)
        .item(WIDGET_CONTROL_CONFIRMATIONTEXT);
}

// One tree for every controller type, by indicator mode.
PropertyModelModes ButtonFactoryDirectSet::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    modes.key = WIDGET_CONTROL_INDICATORMODE;
    // These ids must match the ones treeLooks compares, otherwise it would return 0 for a listed
    // mode.
    modes.modes = {"ID_RESSTR_LISTS_INDICATORMODE_PRESS", "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL"};
    modes.perControllerKind = false;
    modes.refilterSelection = true;
    return modes;
}
