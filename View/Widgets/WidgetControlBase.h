#pragma once

#include "Model/DictionaryType.h"
#include "View/Widgets/IControlParameterDelegate.h"
#include "View/Widgets/IWidgetControl.h"

#include <memory>
#include <mutex>
#include <vector>

class ControlParameterHolder;
class IWidget;
class StatusIndicator;

// The base of the widget controls that bind device parameters: it owns the
// parameter bindings and turns the device states of the parameters into the
// widget's status icon. A concrete control implements the value calls and
// the touch handling.
//
// The bindings exist from bindParameters (after the control is complete) to
// unbindParameters (before any part of it is destroyed); build controls with
// makeWidgetControl and keep them in a WidgetControlPtr, which call both.
// The device-state calls may arrive on the controller's threads: the
// per-parameter states are guarded, and the status icon (through its
// thread-safe setDeviceStatus) and deviceStatusChanged are told under the
// same lock, in the order the states were decided.
class WidgetControlBase : public IWidgetControl, public IControlParameterDelegate
{
public:
    // The parameters come from the widget's properties at bind time.
    WidgetControlBase(IWidget* widget, StatusIndicator* statusIndicator, bool viewStepMode);
    ~WidgetControlBase() override;

    void bindParameters() override;
    void unbindParameters() override;

    // Online gives normal unless another parameter is still offline; offline
    // gives offline; emergency gives emergency; emergency cleared gives normal.
    void parameterOnline(ControlParameter* parameter) final;
    void parameterOffline(ControlParameter* parameter) final;
    void parameterEmergency(ControlParameter* parameter) final;
    void parameterEmergencyCleared(ControlParameter* parameter) final;

    // The widget's status as the parameters' states give it (StatusIndicator codes).
    int deviceStatus() const;

protected:
    // The widget's status changed (StatusIndicator codes). Called on the
    // thread that reports the device state, with the state lock held:
    // record, do no GUI work, take no other lock.
    virtual void deviceStatusChanged(int /*status*/) {}

    IWidget* widget() const { return m_widget; }
    // Null outside bindParameters .. unbindParameters.
    ControlParameterHolder* parameters() const { return m_parameters.get(); }

private:
    enum class ParameterState { Unknown, Online, Offline, Emergency };

    // `offlineWins`: another parameter still offline keeps the widget offline.
    void setParameterState(const ControlParameter* parameter, ParameterState state, int status, bool offlineWins);

    IWidget* const m_widget;
    StatusIndicator* const m_statusIndicator;
    const bool m_viewStepMode;
    std::unique_ptr<ControlParameterHolder> m_parameters;
    mutable std::mutex m_stateLock;
    std::vector<ParameterState> m_states;
    int m_status;
};
