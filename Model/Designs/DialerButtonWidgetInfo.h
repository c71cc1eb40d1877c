#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <string>

// The design of a button that opens the dial pad of a phone device.
class DialerButtonWidgetInfo : public DesignRecord<DialerButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_DIALER>
{
public:
    bool Confirmation = false;
    std::string ConfirmationText;

    static const XmlSchema<DialerButtonWidgetInfo>& schema();
};
