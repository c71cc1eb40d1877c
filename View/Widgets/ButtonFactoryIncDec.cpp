/*
 * Converts an increment/decrement button between its design record and the property dictionary.
 * Two parallel sets of keys hold step and bounds: the plain ones, with the bounds as text, and the
 * _2 ones, which are whole numbers. Both sets are read and written whatever the controller type;
 * addControlItems chooses which one is shown, the _2 set for type 2 and the plain set otherwise.
 */
#include "View/Widgets/ButtonFactoryIncDec.h"

#include "Model/BadCast.h"
#include "Model/Designs/IncDecButtonWidgetInfo.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/ButtonControlIncDec.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

#include <QtGlobal>

ButtonFactoryIncDec::ButtonFactoryIncDec()
    : ButtonFactory("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_INCDECBUTTON", WIDGETTYPE_INCDECBUTTON, Looks::One, true)
{
}

ButtonFactoryIncDec& ButtonFactoryIncDec::instance()
{
    static ButtonFactoryIncDec factory;
    return factory;
}

WidgetControlPtr ButtonFactoryIncDec::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    return makeWidgetControl<ButtonControlIncDec>(widget, statusIndicator);
}

void ButtonFactoryIncDec::addOwnDefaults(DictionaryType& properties) const
{
    DefaultWidgetProperties::setDefaultValues(
        {WIDGET_CONTROL_INCDECSTEP, WIDGET_CONTROL_REPEAT, WIDGET_CONTROL_ROTATION, WIDGET_CONTROL_LOWERBOUNDVALUE,
         WIDGET_CONTROL_UPPERBOUNDVALUE, WIDGET_CONTROL_INCDECSTEP_2, WIDGET_CONTROL_LOWERBOUNDVALUE_2,
         WIDGET_CONTROL_UPPERBOUNDVALUE_2},
        properties);
}

void ButtonFactoryIncDec::readOwnDesign(DictionaryType& properties, const WidgetInfo& widget)
{
    int count = 0;
    // Has to run first, since it fills count, which decides below whether the record's own fields
    // are used at all.
    readParameterProperties(properties, widget, count);
    const auto* design = widget.design<IncDecButtonWidgetInfo>();
    // The record counts only with exactly one parameter. With no record, or with a count of 0 or
    // 2, the keys get fixed fallbacks: step 1, no repeat or rotation, empty text bounds, and step
    // 1 with bounds 0 and 100 for the _2 keys.
    const bool single = design && count == 1;
    int step = 1;
    if (single) {
        // The step is stored as text: "5" gives 5, while "abc" throws BadCast and leaves step at
        // its initial 1. Catching it here lets the remaining keys still be set.
        try {
            step = design->getIncDecStepAsInt();
        } catch (const BadCast&) {
            qWarning("Increment/decrement button \"%s\": step \"%s\" is not a whole number; step 1 is used",
                     widget.Name.c_str(), design->IncDecStep.c_str());
        }
    }
    properties.set(WIDGET_CONTROL_INCDECSTEP, 0, step);
    properties.set(WIDGET_CONTROL_REPEAT, 0, single && design->Repeat);
    properties.set(WIDGET_CONTROL_ROTATION, 0, single && design->Rotation);
    properties.set(WIDGET_CONTROL_LOWERBOUNDVALUE, 0, single ? design->LowerBoundValue : std::string());
    properties.set(WIDGET_CONTROL_UPPERBOUNDVALUE, 0, single ? design->UpperBoundValue : std::string());
    properties.set(WIDGET_CONTROL_INCDECSTEP_2, 0, single ? int(design->QztIncDecStep) : 1);
    properties.set(WIDGET_CONTROL_LOWERBOUNDVALUE_2, 0, single ? int(design->QztLowerValue) : 0);
    properties.set(WIDGET_CONTROL_UPPERBOUNDVALUE_2, 0, single ? int(design->QztUpperValue) : 100);
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactoryIncDec::writeOwnDesign(const DictionaryType& properties) const
{
    auto design = std::make_unique<IncDecButtonWidgetInfo>();
    const auto intOf = [&properties](Key key) { return anyCastIntOrZero(properties.get(key)); };
    // The dictionary holds the step as a number and the record holds it as text, so 5 is written
    // as "5", which getIncDecStepAsInt can read back.
    design->IncDecStep = std::to_string(intOf(WIDGET_CONTROL_INCDECSTEP));
    design->Repeat = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_REPEAT));
    design->Rotation = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_ROTATION));
    design->LowerBoundValue = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_LOWERBOUNDVALUE));
    design->UpperBoundValue = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_UPPERBOUNDVALUE));
    design->QztIncDecStep = intOf(WIDGET_CONTROL_INCDECSTEP_2);
    design->QztLowerValue = intOf(WIDGET_CONTROL_LOWERBOUNDVALUE_2);
    design->QztUpperValue = intOf(WIDGET_CONTROL_UPPERBOUNDVALUE_2);
    return design;
}

bool ButtonFactoryIncDec::isOwnKeyUnsupported(Key key) const
{
    // The same two keys are the ones addControlItems leaves out for controller type 2.
    return key == WIDGET_CONTROL_REPEAT || key == WIDGET_CONTROL_ROTATION;
}

void ButtonFactoryIncDec::addControlItems(PropertyTreeLayout& tree, int controllerType, const DictionaryType&) const
{
    addParameterBlock(tree);
    if (controllerType == 2) {
        // The _2 keys are given the text ids of the plain keys, so both trees use the same
        // captions.
        tree.item(WIDGET_CONTROL_INCDECSTEP_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_INCDECSTEP")
            .item(WIDGET_CONTROL_UPPERBOUNDVALUE_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_UPPERBOUNDVALUE")
            .item(WIDGET_CONTROL_LOWERBOUNDVALUE_2, "ID_RESSTR_PROPERTIESEDITOR_WIDGET_CONTROL_LOWERBOUNDVALUE");
        return;
    }
    tree.item(WIDGET_CONTROL_INCDECSTEP)
        .item(WIDGET_CONTROL_REPEAT)
        .item(WIDGET_CONTROL_ROTATION)
        .item(WIDGET_CONTROL_UPPERBOUNDVALUE)
        .item(WIDGET_CONTROL_LOWERBOUNDVALUE);
}

PropertyModelModes ButtonFactoryIncDec::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    // No key or mode list is set, as this tree does not vary with a property value.
    modes.refilterSelection = true;
    return modes;
}
