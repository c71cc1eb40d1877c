#include "Model/Designs/DesignCatalogue.h"

std::unique_ptr<WidgetDesign> createButtonDesign(int widgetType)
{
    switch (widgetType) {
    default:
        return nullptr;
    }
}
