/*
 * Turns the device reports of a widget's parameters into one status. Each of the four report calls
 * goes through setParameterState, which stores the parameter's new state, picks the code to show
 * and passes it to the icon and then to the derived control. The slots for those states are laid
 * out by bindParameters, so a report that comes before the first bind changes nothing.
 */
#include "View/Widgets/WidgetControlBase.h"

#include "View/Widgets/ControlParameter.h"
#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/IWidget.h"
#include "View/Widgets/StatusIndicator.h"

#include <algorithm>

WidgetControlBase::WidgetControlBase(IWidget* widget, StatusIndicator* statusIndicator, bool viewStepMode)
    : m_widget(widget)
    , m_statusIndicator(statusIndicator)
    , m_viewStepMode(viewStepMode)
    , m_status(StatusIndicator::NotAssigned)
{
}

WidgetControlBase::~WidgetControlBase()
{
    // Normally done by the owner's WidgetControlPtr already.
    unbindParameters();
}

void WidgetControlBase::bindParameters()
{
    // A second call while bound keeps the existing bindings; after unbindParameters a new call
    // binds afresh with all states Unknown.
    if (m_parameters || !m_widget)
        return;
    const int count = m_widget->parameterCount();
    {
        // The slots must exist before the holder does, or a report made while it binds would be
        // dropped.
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_states.assign(static_cast<std::size_t>(std::max(count, 0)), ParameterState::Unknown);
    }
    m_parameters = std::make_unique<ControlParameterHolder>(this, m_viewStepMode, m_widget->getProperties(), count);
}

void WidgetControlBase::unbindParameters()
{
    m_parameters.reset();
}

void WidgetControlBase::parameterOnline(ControlParameter* parameter)
{
    setParameterState(parameter, ParameterState::Online, StatusIndicator::Normal, true);
}

void WidgetControlBase::parameterOffline(ControlParameter* parameter)
{
    setParameterState(parameter, ParameterState::Offline, StatusIndicator::Offline, false);
}

void WidgetControlBase::parameterEmergency(ControlParameter* parameter)
{
    setParameterState(parameter, ParameterState::Emergency, StatusIndicator::Emergency, false);
}

void WidgetControlBase::parameterEmergencyCleared(ControlParameter* parameter)
{
    setParameterState(parameter, ParameterState::Online, StatusIndicator::Normal, false);
}

int WidgetControlBase::deviceStatus() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_status;
}

void WidgetControlBase::setParameterState(const ControlParameter* parameter, ParameterState state, int status,
                                          bool offlineWins)
{
    // The icon and the control are told under the lock, so two threads
    // reporting states of the widget's devices cannot cross: the status
    // decided last is the one shown last.
    std::lock_guard<std::mutex> lock(m_stateLock);
    const int index = parameter ? parameter->index() : -1;
    // A report without a parameter, or with an index outside the slots, is ignored.
    if (index < 0 || static_cast<std::size_t>(index) >= m_states.size())
        return;
    m_states[static_cast<std::size_t>(index)] = state;
    int shown = status;
    // The new state is already stored, so the parameter's own earlier Offline no longer counts.
    // With two offline parameters, the first to come online leaves one Offline and the icon stays
    // offline; the second leaves none and gives normal.
    if (offlineWins && std::count(m_states.begin(), m_states.end(), ParameterState::Offline) > 0)
        shown = StatusIndicator::Offline;
    m_status = shown;
    if (m_statusIndicator)
        m_statusIndicator->setDeviceStatus(shown);
    deviceStatusChanged(shown);
}
