/*
 * Carries values both ways between a dial and its device parameter, with the assignment tested
 * once at construction deciding both the first status shown and whether binding takes place.
 */
#include "View/Widgets/DialControl.h"

#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetKeys.h"

DialControl::DialControl(IWidget* widget, StatusIndicator* statusIndicator)
    : WidgetControlBase(widget, statusIndicator, false)
    , m_assigned(widget && isParameterAssigned(*widget))
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
}

void DialControl::bindParameters()
{
    if (m_assigned)
        WidgetControlBase::bindParameters();
}

void DialControl::setValue(int value)
{
    if (ControlParameterHolder* holder = parameters())
        holder->setValue(value, 0);
}

void DialControl::rawValueChanged(ControlParameter*, int index, int rawValue, const std::string&)
{
    // The status decides only what m_lastValue keeps; the widget is told of the value in any
    // status.
    if (deviceStatus() == StatusIndicator::Normal)
        m_lastValue = rawValue;
    widget()->propertyChanged(WidgetKey::Value, index, rawValue);
}
