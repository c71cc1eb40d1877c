#pragma once

#include "Model/Designs/BaseButtonWidgetInfo.h"
#include "Model/EQZCWidgetType.h"

#include <string>

// The design of a button that opens the contact list of a phone device.
class ContactListButtonWidgetInfo
    : public DesignRecord<ContactListButtonWidgetInfo, BaseButtonWidgetInfo, WIDGETTYPE_CONTACTLISTBUTTON>
{
public:
    bool Confirmation = false;
    std::string ConfirmationText;

    static const XmlSchema<ContactListButtonWidgetInfo>& schema();
};
