#pragma once

#include "View/Utility/Images/PixmapBudget.h"

#include <cstddef>

// Sets the current pixmap budget's bytes for one test, and goes back to the
// screens' when it ends.
class BudgetOf
{
public:
    explicit BudgetOf(std::size_t bytes) { PixmapBudget::current().setBudget(bytes); }
    ~BudgetOf() { PixmapBudget::current().setBudget(0); }
    BudgetOf(const BudgetOf&) = delete;
    BudgetOf& operator=(const BudgetOf&) = delete;
};
