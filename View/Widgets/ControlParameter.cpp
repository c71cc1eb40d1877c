/*
 * Carries values between one device parameter and one place of a widget control. Construction
 * resolves the model, behaviour and communication form, registers with the parameter link and
 * queues a first value. Later notifications become Pending entries that queue() merges under
 * m_pendingLock, and takeFrame() empties that list into the delegate. The view-step flag splits
 * the traffic: a step binding queues only list positions, another one only raw values and
 * dictionaries. Device states and the senders bypass the queue and go straight to the delegate or
 * the link.
 */
#include "View/Widgets/ControlParameter.h"

#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/PropertyKeys.h"
#include "View/Utility/Link/DeviceLink.h"
#include "View/Utility/Link/ParameterLink.h"
#include "View/Utility/Link/ValueTableLink.h"
#include "View/Widgets/DisplayFrame.h"
#include "View/Widgets/IControlParameterDelegate.h"
#include "View/Widgets/NotificationDictionaries.h"

#include <QPointer>

#include <algorithm>

namespace {

// The behaviour of a parameter whose value is a text; such a parameter gets no initial value and
// ignores text replies.
const char* const textBehavior = "Text";
// The event code of a reply to a text get.
constexpr int textReplyCode = 2;

} // namespace

ControlParameter::ControlParameter(IControlParameterDelegate* delegate, bool viewStepMode,
                                   const DictionaryType& parameter, int index)
    : m_link(ParameterLink::current())
    , m_delegate(delegate)
    , m_index(index)
    , m_viewStepMode(viewStepMode)
{
    // Made here, on the GUI thread, before any value can arrive.
    DisplayFrame::instance();
    m_deviceId = deviceIdFromPropertyValue(parameter.get(WIDGET_CONTROL_DEVICEID));
    m_address = anyCastStringOrEmpty(parameter.get(WIDGET_CONTROL_PARAMETERADDRESS));
    m_parameterId = anyCastStringOrEmpty(parameter.get(WIDGET_CONTROL_PARAMETERID));
    // The model name comes first because both table lookups below use it, together with the
    // parameter id, as their key.
    m_modelName = DeviceLink::current().deviceModelText(m_deviceId);
    const ValueTableLink& tables = ValueTableLink::current();
    m_behavior = tables.behavior(m_modelName, m_parameterId);
    m_commForm = tables.commForm(m_modelName, m_parameterId);
    // Notifications may arrive from here on, so every field they read is set above. The destructor
    // unregisters with the same device, address and behaviour, so these three must keep their
    // values for the whole life of the binding.
    m_link.registerParameter(m_deviceId, m_address, m_behavior, this);
    sendInitialValue();
}

ControlParameter::~ControlParameter()
{
    // First of all: once this returns, no controller thread calls in.
    m_link.unregisterParameter(m_deviceId, m_address, m_behavior, this);
    // Then nothing pending is handed over.
    DisplayFrame::instance().cancel(this);
}

// Until the device reports, the widget shows the lowest value of its
// parameter.
void ControlParameter::sendInitialValue()
{
    // A text parameter has no lowest value to start from.
    if (m_behavior == textBehavior)
        return;
    const ValueTableLink& link = ValueTableLink::current();
    // Without physical values in the table there is no minimum to look up, and the widget waits
    // for the device's first report.
    if (link.physicalValues(m_modelName, m_parameterId).empty())
        return;
    const std::string text = link.minimumValue(m_modelName, m_parameterId);
    // The same minimum is queued in the form the mode expects: its place in the value table for a
    // step binding, otherwise its raw value along with its text. Both go through the queue, so the
    // delegate is not called from within this constructor.
    if (m_viewStepMode)
        queueViewStep(link.parameterValueIndex(m_modelName, m_parameterId, text));
    else
        queueRawValue(link.contactValueForPhysical(m_modelName, m_parameterId, text), text);
}

void ControlParameter::setValue(int value)
{
    // In step mode the value is a step and not a raw value, so the parameter id and the model name
    // go along with it.
    if (m_viewStepMode)
        m_link.setParameterValueByStep(value, m_commForm, m_deviceId, m_address, m_parameterId, m_modelName);
    else
        m_link.setParameterValue(value, m_commForm, m_deviceId, m_address);
}

void ControlParameter::directPlay(const std::string& text1, const std::string& text2)
{
    // The two texts change places: text2 goes first and text1 last, after the device id.
    m_link.directPlay(text2, m_commForm, m_behavior, m_deviceId, text1);
}

void ControlParameter::sendCallControl(const std::string& text, int action)
{
    m_link.sendCallControl(text, action, m_deviceId, m_address);
}

bool ControlParameter::requestListInfo(int operation, int argument)
{
    // The request names only the device; neither the address nor the parameter id takes part.
    return m_link.requestListInfo(operation, argument, m_deviceId);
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
    // The dictionary is built during the call, so the queue keeps no reference to the caller's
    // rows.
    if (!m_viewStepMode)
        queueDictionary(Pending::ListData, NotificationDictionaries::listData(rows));
}

void ControlParameter::notifyListInfo(std::int32_t status, std::int32_t value1, std::int32_t value2,
                                      std::int32_t value3, std::int32_t value4, const std::string& text,
                                      const std::vector<TRLN_Communications::ListInfoItem>& entries)
{
    if (!m_viewStepMode)
        queueDictionary(Pending::ListInfo, NotificationDictionaries::listInfo(status, value1, value2, value3, value4, text, entries));
}

void ControlParameter::notifyTransport(std::int32_t transportTemplate, const TransportFlags& flags)
{
    if (!m_viewStepMode)
        queueDictionary(Pending::Transport, NotificationDictionaries::transport(transportTemplate, flags));
}

void ControlParameter::notifyPlayInfo(std::int32_t playInfoTemplate, bool flag1, bool flag2,
                                      std::int32_t playbackStatus, const PlayInfoTexts& texts)
{
    if (!m_viewStepMode)
        queueDictionary(Pending::PlayInfo, NotificationDictionaries::playInfo(playInfoTemplate, flag1, flag2, playbackStatus, texts));
}

void ControlParameter::notifyRawValue(int eventCode, std::int32_t rawValue, const std::string& text)
{
    // A text reply updates only a control that shows text, and not one of a
    // text parameter, whose own replies carry the text already.
    if (m_viewStepMode
        || (eventCode == textReplyCode && (m_behavior == textBehavior || !m_delegate->showsValueText())))
        return;
    // What gets here is any event but a text reply, or a text reply (code 2) for a parameter of
    // another behaviour whose delegate shows the value's text. The delegate is asked about that on
    // the notifying thread, so its answer must not depend on running on the GUI thread.
    queueRawValue(rawValue, text);
}

void ControlParameter::notifyOnline(std::uint32_t)
{
    // The state does not wait in the queue, so it can reach the delegate before a value that
    // arrived earlier and still waits for its frame.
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

// Called from the controller's threads and, for the initial value, from the GUI thread. The list
// and the scheduled flag change together under one lock, so a waiting value has a frame requested
// for it, and several values share a single request.
void ControlParameter::queue(Pending pending)
{
    bool schedule = false;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // A new state removes the waiting one of its kind and goes to the end. With raw value 5
        // and a transport entry waiting, raw value 7 leaves the transport entry first and 7 after
        // it. List entries skip this step, since dropping one would lose part of the list.
        if (pending.kind != Pending::ListInfo && pending.kind != Pending::ListData) {
            const auto kind = pending.kind;
            m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                           [kind](const Pending& waiting) { return waiting.kind == kind; }),
                            m_pending.end());
        }
        m_pending.push_back(std::move(pending));
        // Only the first value since the last takeFrame() asks for a frame; later ones find the
        // flag set and ride along.
        schedule = !m_scheduled;
        m_scheduled = true;
    }
    // Done after the lock is released, so the display frame's code does not run while
    // m_pendingLock is held.
    if (schedule)
        DisplayFrame::instance().schedule(this);
}

void ControlParameter::queueRawValue(int rawValue, const std::string& text)
{
    // The braces fill kind, value, text and dictionary in the order Pending declares them;
    // reordering its fields means changing the three queue helpers too.
    queue(Pending {Pending::RawValue, rawValue, text, {}});
}

void ControlParameter::queueViewStep(int viewStepValue)
{
    queue(Pending {Pending::ViewStep, viewStepValue, {}, {}});
}

void ControlParameter::queueDictionary(Pending::Kind kind, DictionaryType value)
{
    queue(Pending {kind, 0, {}, std::move(value)});
}

void ControlParameter::takeFrame()
{
    // A local list, so it outlives this binding if a delegate call destroys it.
    std::vector<Pending> values;
    {
        std::lock_guard<std::mutex> lock(m_pendingLock);
        // Swapping empties the queue in one step, and the delegate is then called without the
        // lock, so other threads can go on queuing meanwhile. The flag is cleared under the same
        // lock: a value queued from now on asks for a new frame instead of relying on this one.
        values.swap(m_pending);
        m_scheduled = false;
    }
    // A delegate may end the widget (and this binding) while it handles a
    // value: then the rest is dropped. Nothing of this binding is touched
    // after the last value, so a single value (the usual frame) needs no
    // watch.
    QPointer<ControlParameter> alive;
    if (values.size() > 1)
        alive = this;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The first value is exempt from the test because the pointer stays null when there is
        // only one.
        if (i > 0 && !alive)
            return;
        const Pending& value = values[i];
        switch (value.kind) {
        case Pending::RawValue:
            m_delegate->rawValueChanged(this, m_index, value.value, value.text);
            break;
        case Pending::ViewStep:
            m_delegate->viewStepValueChanged(this, m_index, value.value);
            break;
        // Transport, play information, list information and list data all arrive here. The kind is
        // not passed on, so the delegate has to tell them apart by the dictionary's contents.
        default:
            m_delegate->dictionaryValueChanged(this, m_index, value.dictionary);
            break;
        }
    }
}
