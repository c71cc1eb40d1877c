#pragma once

#include "Model/Converters/IWidgetPropertiesConverter.h"

// The model's page conversions reach the widget factories through this:
// a project widget converts through the factory of its type id, a
// dictionary through the factory of its WIDGET_GENERAL_TYPE. A type without
// a factory gives an empty dictionary and no widget. A project widget's
// dictionary shares its kind's table of defaults (WidgetPropertiesTables).
class WidgetPropertiesConverter : public IWidgetPropertiesConverter
{
public:
    DictionaryType widgetInfoToProperties(const WidgetInfo& widget, int controllerType,
                                          const std::string& typeId) const override;
    std::unique_ptr<WidgetInfo> propertiesToWidgetInfo(const DictionaryType& properties) const override;
};
