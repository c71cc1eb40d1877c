/*
 * Ties the dialer's design record to its control through the list-button template, with instance
 * as the callers' way to the object.
 */
#pragma once

#include "Model/Designs/DialerButtonWidgetInfo.h"
#include "View/Widgets/ButtonControlDialer.h"
#include "View/Widgets/ButtonFactoryListOf.h"

// The factory of the dialer button ("ID_RESSTR_WIDGETTYPE_DIALER").
class ButtonFactoryDialer : public ButtonFactoryListOf<DialerButtonWidgetInfo, ButtonControlDialer>
{
public:
    static ButtonFactoryDialer& instance();

private:
    ButtonFactoryDialer();
};
