#pragma once

#include "Model/PageInfo.h"

// The right half of the "Player" page: each card player's play information
// and transport row, and the system-monitor tile of the installation.
class DemoPlayerWidgets
{
public:
    static void add(PageInfo& page);
};
