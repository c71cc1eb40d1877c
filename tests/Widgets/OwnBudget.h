#pragma once

#include "View/Utility/Images/PixmapBudget.h"

#include <cstddef>

// A pixmap budget of its own for one test, installed while it lives: the
// test's layers and pictures start from empty books.
class OwnBudget
{
public:
    explicit OwnBudget(std::size_t bytes = 0) : budget(bytes), m_previous(&PixmapBudget::current())
    {
        PixmapBudget::install(&budget);
    }
    ~OwnBudget() { PixmapBudget::install(m_previous); }
    OwnBudget(const OwnBudget&) = delete;
    OwnBudget& operator=(const OwnBudget&) = delete;

    PixmapBudget budget;

private:
    PixmapBudget* const m_previous;
};
