/*
 * Ties the contact-list design record to its control through the list-button template; the
 * constructor is private, so callers get the object from instance.
 */
#pragma once

#include "Model/Designs/ContactListButtonWidgetInfo.h"
#include "View/Widgets/ButtonControlContactList.h"
#include "View/Widgets/ButtonFactoryListOf.h"

// The factory of the contact-list button ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON").
class ButtonFactoryContactList : public ButtonFactoryListOf<ContactListButtonWidgetInfo, ButtonControlContactList>
{
public:
    static ButtonFactoryContactList& instance();

private:
    ButtonFactoryContactList();
};
