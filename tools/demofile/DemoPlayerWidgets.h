#pragma once

#include "Model/PageInfo.h"

// The lower part of the "Player" page: each card player's play information
// and transport row under its column, and the system-monitor tile of the
// installation in the corner.
class DemoPlayerWidgets
{
public:
    static void add(PageInfo& page);
};
