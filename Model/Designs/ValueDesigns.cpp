#include "Model/Designs/DesignCatalogue.h"

std::unique_ptr<WidgetDesign> createValueDesign(int widgetType)
{
    switch (widgetType) {
    default:
        return nullptr;
    }
}
