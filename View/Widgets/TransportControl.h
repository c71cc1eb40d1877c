#pragma once

#include "View/Widgets/WidgetControlBase.h"

#include <QObject>

#include <memory>

class ITransportControlDelegate;

// Binds a transport panel to its player's parameter: the player's transport
// records reach the panel, the device's reachability switches the panel
// between its buttons and its offline face (and sets its status icon), and
// a tapped button's command goes to the device. A cancelled tap (-1) sends
// nothing. GUI thread, apart from the device-state calls, which hand the face
// switch to the GUI thread in the order they came.
class TransportControl : public WidgetControlBase
{
public:
    TransportControl(IWidget* widget, StatusIndicator* statusIndicator, ITransportControlDelegate* transport);
    ~TransportControl() override;

    // Binds only a widget with a complete assignment.
    void bindParameters() override;

    void handlePress(const QPointF&) override {}
    void handleMove(const QPointF&) override {}
    void handleRelease(const QPointF&) override {}
    // Sends the transport command to the device of parameter 0.
    void setValue(int command) override;

    void dictionaryValueChanged(ControlParameter* parameter, int index, const DictionaryType& value) override;
    void viewStepValueChanged(ControlParameter*, int, int) override {}
    void rawValueChanged(ControlParameter*, int, int, const std::string&) override {}

protected:
    void deviceStatusChanged(int status) override;

private:
    const bool m_assigned;
    ITransportControlDelegate* const m_transport;
    // Receives the queued face switches on the GUI thread; switches still
    // queued when the control goes are dropped with it.
    std::unique_ptr<QObject> m_guiContext;
};
