/*
 * Spreads the slots of one widget dictionary over separate parameter bindings and forwards each
 * request to the binding at the given index. Every access by index goes through parameter(), whose
 * null result turns a wrong index into an empty text, false or no action. The bindings are made in
 * index order, and each registers itself while it is being built.
 */
#include "View/Widgets/ControlParameterHolder.h"

#include "Model/PropertyKeys.h"
#include "View/Widgets/ControlParameter.h"

ControlParameterHolder::ControlParameterHolder(IControlParameterDelegate* delegate, bool viewStepMode,
                                               const DictionaryType& widget, int count)
{
    // A count of 0 or less makes no bindings, and then every index is out of range.
    for (int i = 0; i < count; ++i) {
        DictionaryType parameter;
        // A binding reads slot 0 only, so slot i of the widget is moved there: for i = 2, the
        // device id, address and parameter id in slot 2 become slot 0 of a fresh dictionary. The
        // index passed along keeps the original place for the delegate.
        for (const DictionaryType::Key key : {WIDGET_CONTROL_DEVICEID, WIDGET_CONTROL_PARAMETERADDRESS,
                                              WIDGET_CONTROL_PARAMETERID})
            parameter.set(key, 0, widget.get(key, static_cast<unsigned>(i)));
        m_parameters.push_back(std::make_unique<ControlParameter>(delegate, viewStepMode, parameter, i));
    }
}

ControlParameterHolder::~ControlParameterHolder()
{
    // Reset one by one because the standard leaves open in which order a vector destroys its
    // elements. The emptied places stay in the vector, so count() does not change during the loop.
    for (auto& parameter : m_parameters)
        parameter.reset();
}

ControlParameter* ControlParameterHolder::parameter(int index) const
{
    // The test is made on the signed index; after the cast below, -1 would be a huge position.
    if (index < 0 || index >= count())
        return nullptr;
    return m_parameters[static_cast<std::size_t>(index)].get();
}

std::string ControlParameterHolder::address(int index) const
{
    const ControlParameter* bound = parameter(index);
    return bound ? bound->address() : std::string();
}

std::string ControlParameterHolder::parameterId(int index) const
{
    const ControlParameter* bound = parameter(index);
    return bound ? bound->parameterId() : std::string();
}

std::string ControlParameterHolder::modelName(int index) const
{
    const ControlParameter* bound = parameter(index);
    return bound ? bound->modelName() : std::string();
}

void ControlParameterHolder::setValue(int value, int index)
{
    if (ControlParameter* bound = parameter(index))
        bound->setValue(value);
}

void ControlParameterHolder::directPlay(const std::string& text1, const std::string& text2, int index)
{
    if (ControlParameter* bound = parameter(index))
        bound->directPlay(text1, text2);
}

void ControlParameterHolder::sendCallControl(const std::string& text, int action, int index)
{
    if (ControlParameter* bound = parameter(index))
        bound->sendCallControl(text, action);
}

bool ControlParameterHolder::requestListInfo(int operation, int argument, int index)
{
    ControlParameter* bound = parameter(index);
    // Without a binding the right side is not evaluated, and the answer is false.
    return bound && bound->requestListInfo(operation, argument);
}

void ControlParameterHolder::sendTransport(int operation, int index)
{
    if (ControlParameter* bound = parameter(index))
        bound->sendTransport(operation);
}

void ControlParameterHolder::recall(const std::string& text, int index)
{
    if (ControlParameter* bound = parameter(index))
        bound->recall(text);
}
