/*
 * Sends chosen values to parameter 0; without a holder nothing is sent.
 */
#include "View/Widgets/LineEditControl.h"

#include "View/Widgets/ControlParameterHolder.h"

void LineEditControl::setValue(int value)
{
    if (ControlParameterHolder* holder = parameters())
        holder->setValue(value, 0);
}
