#include "Model/Designs/DesignCatalogue.h"

std::unique_ptr<WidgetDesign> createIndicatorDesign(int widgetType)
{
    switch (widgetType) {
    default:
        return nullptr;
    }
}
