#include "View/Widgets/ControlParameter.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/ControllerLink.h"
#include "View/Widgets/IControlParameterDelegate.h"
#include "View/Widgets/NotificationDictionaries.h"

#include <QMetaObject>

namespace {

const char* const textBehavior = "Text";
// The event code of a reply to a text get.
constexpr int textReplyCode = 2;

} // namespace

ControlParameter::ControlParameter(IControlParameterDelegate* delegate, bool viewStepMode,
                                   const DictionaryType& parameter, int index)
    : m_link(ControllerLink::current())
    , m_delegate(delegate)
    , m_index(index)
    , m_viewStepMode(viewStepMode)
{
    DictionaryMetaType::registerType();
    StdStringMetaType::registerType();
    m_deviceId = deviceIdFromPropertyValue(parameter.get(WIDGET_CONTROL_DEVICEID));
    m_address = anyCastStringOrEmpty(parameter.get(WIDGET_CONTROL_PARAMETERADDRESS));
    m_parameterId = anyCastStringOrEmpty(parameter.get(WIDGET_CONTROL_PARAMETERID));
    m_modelName = m_link.deviceModelText(m_deviceId);
    m_behavior = m_link.behavior(m_modelName, m_parameterId);
    m_commForm = m_link.commForm(m_modelName, m_parameterId);
    m_link.registerParameter(m_deviceId, m_address, m_behavior, this);
    sendInitialValue();
}

ControlParameter::~ControlParameter()
{
    // First of all: once this returns, no controller thread calls in.
    m_link.unregisterParameter(m_deviceId, m_address, m_behavior, this);
}

// Until the device reports, the widget shows the lowest value of its
// parameter.
void ControlParameter::sendInitialValue()
{
    if (m_behavior == textBehavior)
        return;
    const ControllerLink& link = m_link;
    if (link.physicalValues(m_modelName, m_parameterId).empty())
        return;
    const std::string text = link.minimumValue(m_modelName, m_parameterId);
    if (m_viewStepMode)
        queueViewStep(link.parameterValueIndex(m_modelName, m_parameterId, text));
    else
        queueRawValue(link.contactValueForPhysical(m_modelName, m_parameterId, text), text);
}

void ControlParameter::setValue(int value)
{
    if (m_viewStepMode)
        m_link.setParameterValueByStep(value, m_commForm, m_deviceId, m_address, m_parameterId, m_modelName);
    else
        m_link.setParameterValue(value, m_commForm, m_deviceId, m_address);
}

void ControlParameter::directPlay(const std::string& text1, const std::string& text2)
{
    m_link.directPlay(text2, m_commForm, m_behavior, m_deviceId, text1);
}

void ControlParameter::sendCallControl(const std::string& text, int action)
{
    m_link.sendCallControl(text, action, m_deviceId, m_address);
}

void ControlParameter::requestListInfo(int operation, int argument)
{
    m_link.requestListInfo(operation, argument, m_deviceId);
}

void ControlParameter::sendTransport(int operation)
{
    m_link.sendTransport(operation, m_deviceId);
}

void ControlParameter::recall(const std::string& text)
{
    m_link.recall(text, m_commForm, m_deviceId, m_address);
}

void ControlParameter::notifyListData(const std::vector<TRLN_Communications::ZKListData>& rows)
{
    if (!m_viewStepMode)
        queueDictionary(NotificationDictionaries::listData(rows));
}

void ControlParameter::notifyListInfo(std::int32_t status, std::int32_t value1, std::int32_t value2,
                                      std::int32_t value3, std::int32_t value4, const std::string& text,
                                      const std::vector<TRLN_Communications::ListInfoItem>& entries)
{
    if (!m_viewStepMode)
        queueDictionary(NotificationDictionaries::listInfo(status, value1, value2, value3, value4, text, entries));
}

void ControlParameter::notifyTransport(std::int32_t transportTemplate, const TransportFlags& flags)
{
    if (!m_viewStepMode)
        queueDictionary(NotificationDictionaries::transport(transportTemplate, flags));
}

void ControlParameter::notifyPlayInfo(std::int32_t playInfoTemplate, bool flag1, bool flag2,
                                      std::int32_t playbackStatus, const PlayInfoTexts& texts)
{
    if (!m_viewStepMode)
        queueDictionary(NotificationDictionaries::playInfo(playInfoTemplate, flag1, flag2, playbackStatus, texts));
}

void ControlParameter::notifyRawValue(int eventCode, std::int32_t rawValue, const std::string& text)
{
    // A text reply updates only a control that shows text, and not one of a
    // text parameter, whose own replies carry the text already.
    if (m_viewStepMode
        || (eventCode == textReplyCode && (m_behavior == textBehavior || !m_delegate->showsValueText())))
        return;
    queueRawValue(rawValue, text);
}

void ControlParameter::notifyOnline(std::uint32_t)
{
    m_delegate->parameterOnline(this);
}

void ControlParameter::notifyOffline(std::uint32_t)
{
    m_delegate->parameterOffline(this);
}

void ControlParameter::notifyEmergency(std::uint32_t)
{
    m_delegate->parameterEmergency(this);
}

void ControlParameter::notifyEmergencyCleared(std::uint32_t)
{
    m_delegate->parameterEmergencyCleared(this);
}

void ControlParameter::notifyViewStepValue(int index)
{
    if (m_viewStepMode)
        queueViewStep(index);
}

void ControlParameter::valueChanged(int rawValue, std::string rawValueString)
{
    m_delegate->rawValueChanged(this, m_index, rawValue, rawValueString);
}

void ControlParameter::valueChanged(int viewStepValue)
{
    m_delegate->viewStepValueChanged(this, m_index, viewStepValue);
}

void ControlParameter::valueChanged(DictionaryType inValue)
{
    m_delegate->dictionaryValueChanged(this, m_index, inValue);
}

void ControlParameter::queueRawValue(int rawValue, const std::string& text)
{
    QMetaObject::invokeMethod(this, "valueChanged", Qt::QueuedConnection, Q_ARG(int, rawValue),
                              Q_ARG(std::string, text));
}

void ControlParameter::queueViewStep(int viewStepValue)
{
    QMetaObject::invokeMethod(this, "valueChanged", Qt::QueuedConnection, Q_ARG(int, viewStepValue));
}

void ControlParameter::queueDictionary(const DictionaryType& value)
{
    QMetaObject::invokeMethod(this, "valueChanged", Qt::QueuedConnection, Q_ARG(DictionaryType, value));
}
