/*
 * Passes both conversions between a project widget and its property dictionary to free functions
 * of the same names, and puts a newly read dictionary onto its kind's shared table before handing
 * it out.
 */
#include "View/Widgets/WidgetPropertiesConverter.h"

#include "Model/WidgetInfo.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#include "View/Widgets/WidgetPropertiesTables.h"

DictionaryType WidgetPropertiesConverter::widgetInfoToProperties(const WidgetInfo& widget, int controllerType,
                                                                 const std::string& typeId) const
{
    // Without the leading :: the name would find this member function instead.
    DictionaryType properties = ::widgetInfoToProperties(typeId, controllerType, widget);
    WidgetPropertiesTables::instance().share(typeId, controllerType, properties);
    return properties;
}

std::unique_ptr<WidgetInfo> WidgetPropertiesConverter::propertiesToWidgetInfo(const DictionaryType& properties) const
{
    return ::propertiesToWidgetInfo(properties);
}
