#pragma once

#include "Model/WidgetDesign.h"

#include <memory>

// The design records of each family of widget types, created with their
// defaults. Each returns null for a type outside its family.
std::unique_ptr<WidgetDesign> createButtonDesign(int widgetType);
std::unique_ptr<WidgetDesign> createValueDesign(int widgetType);
std::unique_ptr<WidgetDesign> createIndicatorDesign(int widgetType);
