#pragma once

#include "Model/PageInfo.h"

#include <memory>

// The "Wireless" page: the battery state of the wireless microphones the
// access point serves, one lamp per microphone slot.
class DemoWirelessPage
{
public:
    static std::unique_ptr<PageInfo> build();

    // The widgets that show the access point's state. The lower part of the
    // page is left for the link-quality meters.
    static void addWirelessWidgets(PageInfo& page);
};
