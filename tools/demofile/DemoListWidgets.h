#pragma once

#include "tools/demofile/DemoWidgets.h"

#include <cstdint>
#include <memory>
#include <string>

class PageInfo;
class WidgetInfo;

// The demo's list buttons: the conference unit's contact list, recent calls
// and dialer, and a card player's track list.
class DemoListWidgets
{
public:
    // The three call-list buttons of SIP line 1 in a row from (20, top).
    static void addConferenceLists(PageInfo& page, std::uint32_t deviceId, std::int32_t top);
    // The player's folder and track list.
    static std::unique_ptr<WidgetInfo> trackList(const std::string& model, std::uint32_t deviceId,
                                                 const DemoWidgets::Placement& place, std::int32_t zOrder);
};
