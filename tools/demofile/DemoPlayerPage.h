#pragma once

#include "Model/PageInfo.h"

#include <memory>

// The "Player" page: the three card players, each with its zone 1 switch
// and level and a direct-play button for a file of its card.
class DemoPlayerPage
{
public:
    static std::unique_ptr<PageInfo> build();

    // The widgets that work the players, one column each. The lower part of
    // the page is left for their play information, transport and track
    // lists.
    static void addPlayerWidgets(PageInfo& page);
};
