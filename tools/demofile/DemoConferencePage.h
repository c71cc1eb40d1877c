#pragma once

#include "Model/PageInfo.h"

#include <memory>

// The "Conference" page: the conference unit's microphones, its call mute,
// do-not-disturb, volume and Bluetooth pairing, and the call on its first
// SIP line: its state, answer, hang up and hold.
class DemoConferencePage
{
public:
    static std::unique_ptr<PageInfo> build();

    // The widgets that work the conference unit. The lower part of the page
    // is left for its contact list, recent calls and dialer.
    static void addConferenceWidgets(PageInfo& page);
};
