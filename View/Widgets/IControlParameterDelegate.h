#pragma once

#include "Model/DictionaryType.h"

#include <string>

class ControlParameter;

// What a widget's control hears from its parameter bindings. The value calls
// arrive on the GUI thread; the four device-state calls arrive at once on the
// thread that reports the state (the controller's worker, or the thread that
// stops communication), so a delegate only records state there and does no
// GUI work. The device-state calls carry no index: read the parameter's.
class IControlParameterDelegate
{
public:
    virtual ~IControlParameterDelegate() = default;
    virtual void dictionaryValueChanged(ControlParameter* parameter, int index, const DictionaryType& value) = 0;
    virtual void viewStepValueChanged(ControlParameter* parameter, int index, int viewStepValue) = 0;
    virtual void rawValueChanged(ControlParameter* parameter, int index, int rawValue,
                                 const std::string& rawValueString) = 0;
    virtual void parameterOnline(ControlParameter* parameter) = 0;
    virtual void parameterOffline(ControlParameter* parameter) = 0;
    virtual void parameterEmergency(ControlParameter* parameter) = 0;
    virtual void parameterEmergencyCleared(ControlParameter* parameter) = 0;
    // Whether the control shows the device's text of a value (a value
    // display, a line edit) rather than the raw value. Only such controls
    // hear replies to a text read: those carry the raw value 0, which a
    // control that shows raw values would take for the value itself. Read
    // on the controller's threads; the answer never changes.
    virtual bool showsValueText() const { return false; }
};
