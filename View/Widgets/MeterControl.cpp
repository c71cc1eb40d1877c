/*
 * Hands raw device values on to the meter widget and sets the status icon's first state by whether
 * the widget has a complete parameter assignment.
 */
#include "View/Widgets/MeterControl.h"

#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetKeys.h"

// The assignment is tested once, here, and a null widget counts as unassigned. The icon's state
// and bindParameters both rest on this one answer.
MeterControl::MeterControl(IWidget* widget, StatusIndicator* statusIndicator)
    : WidgetControlBase(widget, statusIndicator, false)
    , m_assigned(widget && isParameterAssigned(*widget))
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
}

void MeterControl::bindParameters()
{
    if (m_assigned)
        WidgetControlBase::bindParameters();
}

void MeterControl::rawValueChanged(ControlParameter*, int index, int rawValue, const std::string&)
{
    // The status is written on the controller's threads; deviceStatus reads
    // it under the control's lock.
    if (deviceStatus() == StatusIndicator::Normal)
        m_lastValue = rawValue;
    widget()->propertyChanged(WidgetKey::Value, index, rawValue);
}
