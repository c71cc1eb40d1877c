#pragma once

#include "Model/DictionaryType.h"

#include <memory>
#include <string>

class WidgetInfo;

// Converts one whole widget (geometry, name, design) to and from its property
// dictionary. The widget layer's factories know the contents of each type's
// dictionary; the page conversions reach them through this interface, which
// the application installs in ConverterServices at start.
class IWidgetPropertiesConverter
{
public:
    virtual ~IWidgetPropertiesConverter() = default;

    // The properties of the widget for the given controller type; typeId is
    // the widget's type id (see widgetTypeToString). An empty dictionary
    // means the widget has nothing to show.
    virtual DictionaryType widgetInfoToProperties(const WidgetInfo& widget, int controllerType,
                                                  const std::string& typeId) const = 0;

    // A new widget made from its properties, or null when they describe none.
    virtual std::unique_ptr<WidgetInfo> propertiesToWidgetInfo(const DictionaryType& properties) const = 0;
};
