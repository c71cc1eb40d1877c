/*
 * Passes the dialer's type id and widget type to the list-button template.
 */
#include "View/Widgets/ButtonFactoryDialer.h"

ButtonFactoryDialer::ButtonFactoryDialer() : ButtonFactoryListOf("ID_RESSTR_WIDGETTYPE_DIALER", WIDGETTYPE_DIALER, "Dialer") {}

ButtonFactoryDialer& ButtonFactoryDialer::instance()
{
    static ButtonFactoryDialer factory;
    return factory;
}
