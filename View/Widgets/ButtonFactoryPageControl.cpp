/*
 * Converts a page-control button between its design record and the property dictionary, and forces
 * the page-jump action when properties are completed. The action is text in the dictionary and is
 * translated by pageControlActionFromString on its way into the record. The target page travels as
 * a numeric id, while the tree shows the page name instead. Nothing here reads parameters or adds
 * a parameter block.
 */
#include "View/Widgets/ButtonFactoryPageControl.h"

#include "Model/Designs/PageControlButtonWidgetInfo.h"
#include "Model/Enumerations.h"
#include "Model/PropertyKeys.h"
#include "Model/WidgetInfo.h"
#include "View/Widgets/ButtonControlPageControl.h"
#include "View/Widgets/DefaultWidgetProperties.h"

namespace {

// completeProperties both tests for this text id and writes it; writeOwnDesign later passes the
// stored text to pageControlActionFromString, so the two must agree on the spelling.
const char* const pageJump = "ID_RESSTR_LISTS_PAGECONTROLACTION_PAGEJUMP";

} // namespace

ButtonFactoryPageControl::ButtonFactoryPageControl()
    : ButtonFactory("ID_RESSTR_WIDGETTYPE_PAGECONTROLBUTTON", WIDGETTYPE_PAGECONTROLBUTTON, Looks::One, false)
{
}

ButtonFactoryPageControl& ButtonFactoryPageControl::instance()
{
    static ButtonFactoryPageControl factory;
    return factory;
}

WidgetControlPtr ButtonFactoryPageControl::createControl(IWidget* widget, StatusIndicator* statusIndicator)
{
    return makeWidgetControl<ButtonControlPageControl>(widget, statusIndicator);
}

DictionaryType ButtonFactoryPageControl::completeProperties(const DictionaryType& given)
{
    // The base class completes first, so that the check below sees the final action and no later
    // step here can replace it.
    DictionaryType complete = ButtonFactory::completeProperties(given);
    // An action text other than page jump is overwritten, and one that already matches is left
    // alone. The explicit std::string keeps a raw char pointer from being passed as the value.
    if (anyCastStringOrEmpty(complete.get(WIDGET_CONTROL_PAGECONTROLACTION)) != pageJump)
        complete.set(WIDGET_CONTROL_PAGECONTROLACTION, 0, std::string(pageJump));
    return complete;
}

void ButtonFactoryPageControl::addOwnDefaults(DictionaryType& properties) const
{
    DefaultWidgetProperties::setDefaultValues({WIDGET_CONTROL_PAGECONTROLACTION, WIDGET_CONTROL_PAGEID,
                                               WIDGET_CONTROL_PAGENAME, WIDGET_CONTROL_CONFIRMATIONENABLE,
                                               WIDGET_CONTROL_CONFIRMATIONTEXT},
                                              properties);
}

void ButtonFactoryPageControl::readOwnDesign(DictionaryType& properties, const WidgetInfo& widget)
{
    const auto* design = widget.design<PageControlButtonWidgetInfo>();
    // With no page-control record the incoming values stay as they are.
    if (!design)
        return;
    properties.set(WIDGET_CONTROL_CONFIRMATIONENABLE, 0, design->Confirmation);
    properties.set(WIDGET_CONTROL_CONFIRMATIONTEXT, 0, design->ConfirmationText);
    properties.set(WIDGET_CONTROL_PAGECONTROLACTION, 0, design->getPageControlAction());
    properties.set(WIDGET_CONTROL_PAGEID, 0, int(design->PageId));
}

std::unique_ptr<BaseButtonWidgetInfo> ButtonFactoryPageControl::writeOwnDesign(const DictionaryType& properties) const
{
    auto design = std::make_unique<PageControlButtonWidgetInfo>();
    design->Confirmation = anyCastBoolOrFalse(properties.get(WIDGET_CONTROL_CONFIRMATIONENABLE));
    design->ConfirmationText = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_CONFIRMATIONTEXT));
    design->PageControlAction =
        pageControlActionFromString(anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_PAGECONTROLACTION)));
    // The id alone identifies the page in the record; the page name from the dictionary is not
    // copied here.
    design->PageId = anyCastIntOrZero(properties.get(WIDGET_CONTROL_PAGEID));
    return design;
}

bool ButtonFactoryPageControl::isOwnKeyUnsupported(Key key) const
{
    return key == WIDGET_CONTROL_CONFIRMATIONENABLE || key == WIDGET_CONTROL_CONFIRMATIONTEXT;
}

void ButtonFactoryPageControl::addControlItems(PropertyTreeLayout& tree, int controllerType,
                                               const DictionaryType&) const
{
    tree.item(WIDGET_CONTROL_PAGECONTROLACTION).item(WIDGET_CONTROL_PAGENAME);
    // Type 2 leaves out the same two keys that isOwnKeyUnsupported reports, so the two lists
    // should change together.
    if (controllerType != 2)
        tree.item(WIDGET_CONTROL_CONFIRMATIONENABLE).item(WIDGET_CONTROL_CONFIRMATIONTEXT);
}
