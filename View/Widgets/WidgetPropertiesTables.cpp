/*
 * Finds or builds the default dictionary for a widget's kind, controller type and page size, then
 * rebuilds the caller's dictionary onto it.
 */
#include "View/Widgets/WidgetPropertiesTables.h"

#include "View/Utility/Geometry/MeasurementUnits.h"
#include "View/Widgets/IWidgetFactory.h"
#include "View/Widgets/WidgetFactoryRegistry.h"

WidgetPropertiesTables& WidgetPropertiesTables::instance()
{
    static WidgetPropertiesTables tables;
    return tables;
}

void WidgetPropertiesTables::share(const std::string& typeId, int controllerType, DictionaryType& properties)
{
    // The defaults hold lengths in pixels of the current page, so a table
    // is kept per page size.
    TableKey key(typeId, controllerType, Common::currentDisplaySizeText().toStdString(),
                 Common::currentAspectRatioText().toStdString());
    auto found = m_tables.find(key);
    if (found == m_tables.end()) {
        // Without a factory nothing is stored, so the next request for that type looks for one
        // again.
        IWidgetFactory* factory = exactWidgetFactory(typeId);
        if (!factory)
            return;
        // The key may be moved from because it is not used again.
        found = m_tables.emplace(std::move(key), DictionaryType::sharedTableOf(factory->defaultProperties(controllerType)))
                    .first;
    }
    properties.shareTableOf(found->second);
}
