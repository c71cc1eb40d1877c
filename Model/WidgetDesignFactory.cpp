/*
 * Asks the button, value and indicator creators in turn; the first design found is returned.
 */
#include "Model/WidgetDesignFactory.h"

#include "Model/Designs/DesignCatalogue.h"

std::unique_ptr<WidgetDesign> WidgetDesignFactory::create(int widgetType)
{
    if (auto design = createButtonDesign(widgetType))
        return design;
    if (auto design = createValueDesign(widgetType))
        return design;
    return createIndicatorDesign(widgetType);
}
