#pragma once

#include "View/Widgets/SharedLayerPixmaps.h"

#include <cstddef>

// Sets the pixmap budget for one test, and goes back to the screens' when
// it ends.
class BudgetOf
{
public:
    explicit BudgetOf(std::size_t bytes) { SharedLayerPixmaps::setBudget(bytes); }
    ~BudgetOf() { SharedLayerPixmaps::setBudget(0); }
    BudgetOf(const BudgetOf&) = delete;
    BudgetOf& operator=(const BudgetOf&) = delete;
};
