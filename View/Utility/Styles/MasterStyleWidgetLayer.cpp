#include "View/Utility/Styles/MasterStyle.h"

// The widget factories are a separate part of the view; the master style
// binds to them when they are built into the program.
#if __has_include("View/Widgets/WidgetFactoryRegistry.h") && __has_include("View/Widgets/DefaultWidgetProperties.h")
#define KIOSK_HAS_WIDGET_FACTORIES 1
#include "View/Widgets/DefaultWidgetProperties.h"
#include "View/Widgets/WidgetFactoryRegistry.h"
#endif

MasterStyle::WidgetLayer MasterStyle::programWidgetLayer()
{
    WidgetLayer layer;
#ifdef KIOSK_HAS_WIDGET_FACTORIES
    layer.defaultWidgetProperties = [](const std::string& styleType) {
        return DefaultWidgetProperties::defaultWidgetProperties(styleType);
    };
    layer.widgetTypeName = [](const DictionaryType& properties) { return ::widgetTypeName(properties); };
    layer.collectStyleKeys = [](const DictionaryType& properties, std::vector<Key>& keys) {
        ::collectStyleKeys(properties, keys);
    };
#endif
    return layer;
}
