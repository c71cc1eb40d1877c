/*
 * Creates the record for the one indicator type; a further type would need its own case.
 */
#include "Model/Designs/DesignCatalogue.h"
#include "Model/Designs/IndicatorWidgetInfo.h"

std::unique_ptr<WidgetDesign> createIndicatorDesign(int widgetType)
{
    switch (widgetType) {
    case WIDGETTYPE_INDICATOR:
        return std::make_unique<IndicatorWidgetInfo>();
    default:
        return nullptr;
    }
}
