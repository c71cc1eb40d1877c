/*
 * Sends one slider value to every bound parameter and folds their reports into a single shown
 * value. Whether the widget is assigned is settled once, in the constructor, and bindParameters()
 * does nothing without it. Binding also sizes the per-index memory on which rawValueChanged()
 * depends.
 */
#include "View/Widgets/SliderControl.h"

#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetKeys.h"

#include <algorithm>

SliderControl::SliderControl(IWidget* widget, StatusIndicator* statusIndicator)
    : WidgetControlBase(widget, statusIndicator, false)
    , m_assigned(widget && isParameterAssigned(*widget))
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
}

void SliderControl::bindParameters()
{
    if (!m_assigned)
        return;
    WidgetControlBase::bindParameters();
    if (parameters())
        m_lastValues.assign(static_cast<std::size_t>(parameters()->count()), std::nullopt);
}

void SliderControl::setValue(int value)
{
    ControlParameterHolder* holder = parameters();
    if (!holder)
        return;
    // A count of 0 still makes one call, with index 0.
    for (int i = 0; i < std::max(holder->count(), 1); ++i)
        holder->setValue(value, i);
}

void SliderControl::rawValueChanged(ControlParameter*, int index, int rawValue, const std::string&)
{
    if (m_lastValues.size() < 2) {
        widget()->propertyChanged(WidgetKey::Value, index, rawValue);
        return;
    }
    if (index >= 0 && static_cast<std::size_t>(index) < m_lastValues.size())
        m_lastValues[static_cast<std::size_t>(index)] = rawValue;
    // With reports 40 and 25 the slider shows 25; when the second then becomes 60, it shows 40.
    int shown = rawValue;
    for (const auto& value : m_lastValues) {
        if (value)
            shown = std::min(shown, *value);
    }
    widget()->propertyChanged(WidgetKey::Value, index, shown);
}
