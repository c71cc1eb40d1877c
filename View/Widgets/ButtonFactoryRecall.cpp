/*
 * Converts a recall button between its design record and the property dictionary, and arranges its
 * tree by indicator mode. The confirmation pair and the mode go both ways; parameters are read
 * into the dictionary through readParameters and are not part of what writeOwnDesign fills in. The
 * mode text links treeLooks, propertyModelModes and the conversion by indicatorModeFromString, so
 * a mode added to one needs the others checked.
 */
#include "View/Widgets/ButtonFactoryRecall.h"

#include "Model/Designs/RecallButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Utility/Properties/PropertiesTreeItem.h"
#include "View/Widgets/ButtonControlRecall.h"
#include "View/Widgets/DefaultWidgetProperties.h"

ButtonFactoryRecall::ButtonFactoryRecall()
    : ButtonFactory("ID_RESSTR_WIDGETTYPE_RECALLBUTTON", WIDGETTYPE_RECALLBUTTON, Looks::Two, true)
{
}

ButtonFactoryRecall& ButtonFactoryRecall::instance()
{
    static ButtonFactoryRecall factory;
    return factory;
}

WidgetControlPtr ButtonFactoryRecall::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    return makeWidgetControl<ButtonControlRecall>(widget, statusIndicator);
}

void ButtonFactoryRecall::addOwnDefaults(DictionaryType& properties) const
{
    DefaultWidgetProperties::setDefaultValues(
        {WIDGET_CONTROL_INDICATORMODE, WIDGET_CONTROL_CONFIRMATIONENABLE, WIDGET_CONTROL_CONFIRMATIONTEXT}, properties);
}

void ButtonFactoryRecall::readOwnDesign(DictionaryType& properties, const WidgetInfo& widget)
{
    const auto* design = widget.design<RecallButtonWidgetInfo>();
    // Returning here skips readParameters as well, so a widget without a recall record leaves the
    // dictionary entirely unchanged.
    if (!design)
        return;
    properties.set(WIDGET_CONTROL_CONFIRMATIONENABLE, 0, design->Confirmation);
    properties.set(WIDGET_CONTROL_CONFIRMATIONTEXT, 0, design->ConfirmationText);
    properties.set(WIDGET_CONTROL_INDICATORMODE, 0, design->getIndicatorMode());
    readParameters(properties, widget);
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactoryRecall::writeOwnDesign(const DictionaryType& properties) const
{
    auto design = std::make_unique<RecallButtonWidgetInfo>();
    design->Confirmation = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_CONFIRMATIONENABLE));
    design->ConfirmationText = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_CONFIRMATIONTEXT));
    design->IndicatorMode = indicatorModeFromString(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_INDICATORMODE)));
    return design;
}

bool ButtonFactoryRecall::isOwnKeyUnsupported(Key key) const
{
    // Matches addControlItems, which leaves this pair out for controller type 2.
    return key == WIDGET_CONTROL_CONFIRMATIONENABLE || key == WIDGET_CONTROL_CONFIRMATIONTEXT;
}

int ButtonFactoryRecall::treeLooks(const DictionaryType& properties) const
{
    // Stateful gives 2 and press gives 1; a mode that is neither gives 0.
    const std::string mode = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_INDICATORMODE));
    if (mode == "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL")
        return 2;
    return mode == "ID_RESSTR_LISTS_INDICATORMODE_PRESS" ? 1 : 0;
}

void ButtonFactoryRecall::addControlItems(PropertyTreeLayout& tree, int controllerType, const DictionaryType&) const
{
    tree.item(WIDGET_CONTROL_MODEL).item(WIDGET_CONTROL_DEVICEIDENTIFIER).item(WIDGET_CONTROL_INDICATORMODE);
    if (controllerType != 2)
        tree.item(WIDGET_CONTROL_CONFIRMATIONENABLE).item(WIDGET_CONTROL_CONFIRMATIONTEXT);
    // Runs for each controller type and comes last, so the items from addChildrenForKeyRange
    // follow the fixed ones.
    tree.itemsOf(PropertiesTreeItem::addChildrenForKeyRange);
}

PropertyModelModes ButtonFactoryRecall::propertyModelModes(int /*controllerType*/) const
{
    PropertyModelModes modes;
    // The listed modes are the two that treeLooks tells apart; the controller type has no part in
    // the choice.
    modes.key = WIDGET_CONTROL_INDICATORMODE;
    modes.modes = {"ID_RESSTR_LISTS_INDICATORMODE_PRESS", "ID_RESSTR_LISTS_INDICATORMODE_STATEFUL"};
    modes.refilterSelection = true;
    return modes;
}
