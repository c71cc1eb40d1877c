/*
 * Supplies the type id, widget type and template name to the list template and holds the single
 * instance.
 */
#include "View/Widgets/ButtonFactoryRecentList.h"

ButtonFactoryRecentList::ButtonFactoryRecentList() : ButtonFactoryListOf("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON", WIDGETTYPE_RECENTLISTBUTTON, "Recent List") {}

ButtonFactoryRecentList& ButtonFactoryRecentList::instance()
{
    static ButtonFactoryRecentList factory;
    return factory;
}
