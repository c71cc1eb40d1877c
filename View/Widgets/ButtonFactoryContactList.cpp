/*
 * Passes the contact list's type id and widget type to the list-button template and builds the
 * shared object on first use.
 */
#include "View/Widgets/ButtonFactoryContactList.h"

ButtonFactoryContactList::ButtonFactoryContactList() : ButtonFactoryListOf("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_CONTACTLISTBUTTON", WIDGETTYPE_CONTACTLISTBUTTON, "Contact List") {}

ButtonFactoryContactList& ButtonFactoryContactList::instance()
{
    static ButtonFactoryContactList factory;
    return factory;
}
