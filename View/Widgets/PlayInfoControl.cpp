/*
 * Settles at construction whether the widget has a complete parameter assignment, and uses that
 * one answer to pick the first status icon and to decide whether bindParameters binds at all.
 */
#include "View/Widgets/PlayInfoControl.h"

#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"
#include "View/Widgets/WidgetKeys.h"

// The pointer is tested before isParameterAssigned dereferences it, so a null widget counts as
// unassigned.
PlayInfoControl::PlayInfoControl(IWidget* widget, StatusIndicator* statusIndicator)
    : WidgetControlBase(widget, statusIndicator, false)
    , m_assigned(widget && isParameterAssigned(*widget))
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
}

void PlayInfoControl::bindParameters()
{
    if (m_assigned)
        WidgetControlBase::bindParameters();
}

void PlayInfoControl::dictionaryValueChanged(ControlParameter*, int index, const DictionaryType& value)
{
    widget()->propertyChanged(WidgetKey::Value, index, value);
}
