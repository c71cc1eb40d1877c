/*
 * Implements the common part of the list-button factories: the constructor passes the kind's
 * identity on to ButtonFactory, and the hooks fill or lay out the few shared keys, leaving
 * writeOwnDesign to derived classes.
 */
#include "View/Widgets/ButtonFactoryList.h"

#include "Model/PropertyKeys.h"
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/PropertyTreeLayout.h"

ButtonFactoryList::ButtonFactoryList(std::string typeId, int widgetType, std::string templateName)
    : ButtonFactory(std::move(typeId), widgetType, Looks::One, true), m_templateNames {std::move(templateName)}
{
}

void ButtonFactoryList::addOwnDefaults(DictionaryType& properties) const
{
    DefaultWidgetProperties::setDefaultValues({WIDGET_CONTROL_CONFIRMATIONENABLE, WIDGET_CONTROL_CONFIRMATIONTEXT},
                                              properties);
}

void ButtonFactoryList::readOwnDesign(DictionaryType& properties, const WidgetInfo& widget)
{
    // Reads no design fields itself, so a list kind needs no record type here.
    readParameters(properties, widget);
}

void ButtonFactoryList::addControlItems(PropertyTreeLayout& tree, int, const DictionaryType&) const
{
    tree.item(WIDGET_CONTROL_MODEL).item(WIDGET_CONTROL_DEVICEIDENTIFIER);
}
