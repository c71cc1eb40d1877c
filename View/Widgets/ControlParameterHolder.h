#pragma once

#include "Model/DictionaryType.h"

#include <memory>
#include <string>
#include <vector>

class ControlParameter;
class IControlParameterDelegate;

// The parameter bindings of one widget control, parameter i at place i. A
// control owns one; destroying it unregisters every binding, first to last.
// GUI thread.
class ControlParameterHolder
{
public:
    // Binds `count` parameters, parameter i from slot i of the widget's
    // WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS and
    // WIDGET_CONTROL_PARAMETERID.
    ControlParameterHolder(IControlParameterDelegate* delegate, bool viewStepMode, const DictionaryType& widget,
                           int count);
    virtual ~ControlParameterHolder();

    int count() const { return static_cast<int>(m_parameters.size()); }
    // Null for an index outside 0..count - 1.
    ControlParameter* parameter(int index) const;

    // The texts of parameter i; empty for an index outside 0..count - 1.
    std::string address(int index) const;
    std::string parameterId(int index) const;
    std::string modelName(int index) const;

    // The senders of parameter i; nothing for an index outside 0..count - 1.
    void setValue(int value, int index);
    void directPlay(const std::string& text1, const std::string& text2, int index);
    void sendCallControl(const std::string& text, int action, int index);
    // True when an answer is to come; false without the parameter.
    bool requestListInfo(int operation, int argument, int index);
    void sendTransport(int operation, int index);
    void recall(const std::string& text, int index);

private:
    std::vector<std::unique_ptr<ControlParameter>> m_parameters;
};
