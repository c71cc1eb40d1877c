#pragma once

#include "Model/PageInfo.h"

#include <memory>

// The "Switcher" page: the crosspoints of the two video switchers (inputs 1
// to 4 onto each output) and each output's freeze.
class DemoSwitcherPage
{
public:
    static std::unique_ptr<PageInfo> build();

    // The widgets that work the switchers.
    static void addSwitcherWidgets(PageInfo& page);
};
