/*
 * Both conversions ignore their arguments and hold no state, so callers must cope with an empty
 * dictionary and a null widget.
 */
#include "Model/Converters/NoWidgetPropertiesConverter.h"

#include "Model/WidgetInfo.h"

DictionaryType NoWidgetPropertiesConverter::widgetInfoToProperties(const WidgetInfo&, int, const std::string&) const
{
    return {};
}

std::unique_ptr<WidgetInfo> NoWidgetPropertiesConverter::propertiesToWidgetInfo(const DictionaryType&) const
{
    return nullptr;
}
