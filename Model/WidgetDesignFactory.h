#pragma once

#include "Model/WidgetDesign.h"

#include <memory>

// Creates the design record of a widget type with its defaults.
class WidgetDesignFactory
{
public:
    // Null for a type that is not a number below WIDGETTYPE_COUNT.
    static std::unique_ptr<WidgetDesign> create(int widgetType);
};
