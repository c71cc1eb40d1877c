#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <string>

// The design of a button that opens the list of recent calls of a phone device.
class RecentListButtonWidgetInfo
    : public DesignRecord<RecentListButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_RECENTLISTBUTTON>
{
public:
    bool Confirmation = false;
    std::string ConfirmationText;

    static const XmlSchema<RecentListButtonWidgetInfo>& schema();
};
