/*
 * Links a transport panel to its device: commands go out through the parameter holder, while
 * records and status changes come back to the panel. Records are passed on directly, but face
 * switches are queued to the thread that created the control.
 */
#include "View/Widgets/TransportControl.h"

#include "View/Widgets/ControlParameterHolder.h"
#include "View/Widgets/ITransportControlDelegate.h"
#include "View/Widgets/StatusIndicator.h"
#include "View/Widgets/WidgetBase.h"

#include <QMetaObject>

TransportControl::TransportControl(IWidget* widget, StatusIndicator* statusIndicator,
                                   ITransportControlDelegate* transport)
    : WidgetControlBase(widget, statusIndicator, false)
    , m_assigned(widget && isParameterAssigned(*widget))
    , m_transport(transport)
    , m_guiContext(std::make_unique<QObject>())
{
    if (statusIndicator)
        statusIndicator->setDeviceStatus(m_assigned ? StatusIndicator::Offline : StatusIndicator::NotAssigned);
}

// Unbinds while this class's members still exist, since they are destroyed after this body.
TransportControl::~TransportControl()
{
    unbindParameters();
}

void TransportControl::bindParameters()
{
    if (m_assigned)
        WidgetControlBase::bindParameters();
}

void TransportControl::setValue(int command)
{
    // -1 is a tap that ended off its button, or between buttons.
    ControlParameterHolder* holder = parameters();
    // Command 0 is valid; only negative ids are dropped.
    if (holder && command >= 0)
        holder->sendTransport(command, 0);
}

void TransportControl::dictionaryValueChanged(ControlParameter*, int index, const DictionaryType& value)
{
    if (m_transport)
        m_transport->transportInfoChanged(index, value);
}

void TransportControl::deviceStatusChanged(int status)
{
    if (!m_transport)
        return;
    // Each status other than Normal counts as offline.
    const bool offline = status != StatusIndicator::Normal;
    ITransportControlDelegate* transport = m_transport;
    // Captures the panel pointer by value, not the control. Destroying m_guiContext discards calls
    // still waiting.
    QMetaObject::invokeMethod(
        m_guiContext.get(), [transport, offline] { transport->setOffline(offline); }, Qt::QueuedConnection);
}
