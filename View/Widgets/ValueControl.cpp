/*
 * Forwards each reported raw value to the widget. Whether a parameter is assigned is decided once,
 * at construction, and governs both the first status shown and the later binding.
 */
#include "View/Widgets/ValueControl.h"

#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetKeys.h"

ValueControl::ValueControl(IWidget* widget, StatusIndicator* statusIndicator)
    : WidgetControlBase(widget, statusIndicator, false)
    , m_assigned(widget && isParameterAssigned(*widget))
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
}

void ValueControl::bindParameters()
{
    if (m_assigned)
        WidgetControlBase::bindParameters();
}

void ValueControl::rawValueChanged(ControlParameter*, int index, int rawValue, const std::string& text)
{
    // ValueBox takes this number for "Standard" parameters and the text below for "Text" ones.
    widget()->propertyChanged(WidgetKey::Value, index, rawValue);
    widget()->propertyChanged(WIDGET_RAWVALUETEXT, index, text);
}
