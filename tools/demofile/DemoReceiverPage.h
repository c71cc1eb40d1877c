#pragma once

#include "Model/PageInfo.h"

#include <memory>

// The "Receiver" page: the KXC receiver's power and volume in its main zone
// and zone 2, and the KNC receiver's disc-player keys.
class DemoReceiverPage
{
public:
    static std::unique_ptr<PageInfo> build();

    // The widgets that work the receivers.
    static void addReceiverWidgets(PageInfo& page);
};
