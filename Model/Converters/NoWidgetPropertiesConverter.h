#pragma once

#include "Model/Converters/IWidgetPropertiesConverter.h"

// The widget converter in place until the widget layer installs its own: it
// knows no widget type, so every widget converts to an empty dictionary and
// every dictionary to no widget. Page conversions then carry no widgets.
class NoWidgetPropertiesConverter : public IWidgetPropertiesConverter
{
public:
    DictionaryType widgetInfoToProperties(const WidgetInfo& widget, int controllerType,
                                          const std::string& typeId) const override;
    std::unique_ptr<WidgetInfo> propertiesToWidgetInfo(const DictionaryType& properties) const override;
};
