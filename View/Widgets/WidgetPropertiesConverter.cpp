#include "View/Widgets/WidgetPropertiesConverter.h"

#include "Model/WidgetInfo.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

DictionaryType WidgetPropertiesConverter::widgetInfoToProperties(const WidgetInfo& widget, int controllerType,
                                                                 const std::string& typeId) const
{
    return ::widgetInfoToProperties(typeId, controllerType, widget);
}

std::unique_ptr<WidgetInfo> WidgetPropertiesConverter::propertiesToWidgetInfo(const DictionaryType& properties) const
{
    return ::propertiesToWidgetInfo(properties);
}
