/*
 * Binds the list-button template to the recent-list record and control; everything except
 * construction and access to the one instance is inherited.
 */
#pragma once

#include "Model/Designs/RecentListButtonWidgetInfo.h"
#include "View/Widgets/ButtonControlRecentList.h"
#include "View/Widgets/ButtonFactoryListOf.h"

// The factory of the recent-call button ("ID_RESSTR_PROPERTIESEDITOR_WIDGETTYPE_RECENTLISTBUTTON").
class ButtonFactoryRecentList : public ButtonFactoryListOf<RecentListButtonWidgetInfo, ButtonControlRecentList>
{
public:
    static ButtonFactoryRecentList& instance();

private:
    ButtonFactoryRecentList();
};
