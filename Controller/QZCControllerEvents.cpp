// Device events, the parameter registry and page jumps of QZCController.

#include "Controller/QZCController.h"

#include "Controller/IFileObserver.h"
#include "Controller/Communications/Manager/DeviceManagerForControl.h"
#include "Controller/Communications/ReceiveData/ListInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/NormalReceiveData.h"
#include "Controller/Communications/ReceiveData/PlayInfoReceiveData.h"
#include "Controller/Communications/ReceiveData/TransportReceiveData.h"
#include "Controller/Communications/ReceiveData/ZKListReceiveData.h"
#include "DeviceSpec/SubController.h"
#include "Model/ProjectRoot.h"

#include <algorithm>

using TRLN_Communications::ListInfoReceiveData;
using TRLN_Communications::NormalReceiveData;
using TRLN_Communications::PlayInfoReceiveData;
using TRLN_Communications::ReceiveData;
using TRLN_Communications::TransportReceiveData;
using TRLN_Communications::ZKListReceiveData;

namespace {

// Request kinds the controller sends on its own.
constexpr int kGetValue = 1;
// refreshAllDevices sends this before the value requests and the start request after them.
constexpr int kDropMeters = 2;
constexpr int kStartMetersNow = 3;
constexpr int kCurrentPreset = 7;
constexpr int kCurrentScene = 8;
constexpr int kCurrentSceneText = 9;

// Sent in place of an address with the preset and scene requests of refreshDeviceValues;
// requestCurrentValues sends the same request kinds without these texts.
const char* const kPresetWithoutSend = "GET_PRESET_WITHOUT_SEND";
const char* const kSnapshotWithoutSend = "GET_SNAPSHOT_WITHOUT_SEND";
const char* const kSceneAddress = "MIXER:Lib/Scene";

bool isOperating(int mode)
{
    return mode == ControllerMode::OperateWindow || mode == ControllerMode::OperateFullScreen;
}

} // namespace

// ---- Device events ----------------------------------------------------------

void QZCController::onDeviceManagerEvent(ReceiveData* data)
{
    // A null event is ignored, and so is any event that arrives in a mode other than editing or
    // operating.
    if (!data)
        return;
    const int mode = getMode();
    if (isOperating(mode))
        dispatchOperating(*data);
    else if (mode == ControllerMode::Edit)
        dispatchEditing(*data);
}

// Updates the device flags at once but leaves telling observers to the worker. The event is
// borrowed for the duration of the call, so whatever a posted task needs is copied into it first.
void QZCController::dispatchOperating(const ReceiveData& data)
{
    const std::uint32_t deviceId = data.deviceId;
    const int kind = data.kind;
    switch (kind) {
    case ReceiveData::Connected:
        handleConnected(data, true);
        return;
    case ReceiveData::Disconnected: {
        // The flag changes before the tasks are queued, so a refresh still waiting on the worker
        // finds the device unconnected and sends nothing.
        setDeviceConnected(deviceId, false);
        const std::string name = data.modelName;
        m_worker.post([this, deviceId, name] { notifyDeviceLost(deviceId, name); });
        postDeviceState(deviceId, ParameterRegistry::Offline);
        return;
    }
    case ReceiveData::StatusEmergency:
    case ReceiveData::StatusNormal: {
        const bool emergency = kind == ReceiveData::StatusEmergency;
        setDeviceEmergency(deviceId, emergency);
        postDeviceState(deviceId, emergency ? ParameterRegistry::Emergency : ParameterRegistry::EmergencyCleared);
        return;
    }
    default:
        break;
    }
    // The range tests rely on the order of the kinds: values up to SetGetReply, then the reports
    // up to SceneReport. A new kind placed between them would be handled here too.
    if (kind >= ReceiveData::ValueStream && kind <= ReceiveData::SceneReport) {
        const auto* value = dynamic_cast<const NormalReceiveData*>(&data);
        // The kind alone does not prove the object's type; an event of another class is dropped.
        if (!value)
            return;
        const std::string address = value->address;
        if (kind <= ReceiveData::SetGetReply) {
            const std::int32_t raw = value->value;
            const std::string text = value->text;
            m_worker.post([this, kind, raw, text, deviceId, address] {
                // The event code handed to the registry is the kind less 2, so a kind of 3 would
                // arrive as 1. Renumbering the kinds would shift these codes.
                notifyParameterObservers(kind - 2, raw, text, deviceId, address);
            });
            return;
        }
        // The refresh is queued ahead of the recall state, so the value requests go out before the
        // recall is told.
        if (value->flag)
            m_worker.post([this, deviceId] { refreshDeviceValues(deviceId, std::string()); });
        m_worker.post([this, kind, deviceId, address] { notifyRecallState(kind, deviceId, address); });
        return;
    }
    switch (kind) {
    case ReceiveData::PlayInfo:
        if (const auto* playInfo = dynamic_cast<const PlayInfoReceiveData*>(&data)) {
            // The whole event is copied into the task, since the original may be gone when the
            // worker gets to it.
            m_worker.post([this, copy = *playInfo] { notifyPlayInfo(copy); });
        }
        return;
    // Every kind goes through the worker, as values do, so that no event
    // overtakes a value the device sent before it.
    case ReceiveData::TransportState:
        if (const auto* transport = dynamic_cast<const TransportReceiveData*>(&data))
            m_worker.post([this, copy = *transport] { notifyTransport(copy); });
        return;
    case ReceiveData::ListInfo:
        if (const auto* listInfo = dynamic_cast<const ListInfoReceiveData*>(&data))
            m_worker.post([this, copy = *listInfo] { notifyListInfo(copy); });
        return;
    case ReceiveData::ZKContactList:
    case ReceiveData::ZKRecentList:
        // Both list kinds take the same path; the observers are picked by device and address, not
        // by kind.
        if (const auto* list = dynamic_cast<const ZKListReceiveData*>(&data))
            m_worker.post([this, copy = *list] { notifyListData(copy); });
        return;
    // An address the device has no value for shows as its offline device's
    // widgets do, until the device connects again; a page rebuilt meanwhile
    // is told so with the device's state.
    case ReceiveData::ValueUnavailable: {
        const std::string address = data.address;
        m_worker.post([this, deviceId, address] { m_parameterRegistry.markUnavailable(deviceId, address); });
        return;
    }
    default:
        return;
    }
}

void QZCController::dispatchEditing(const ReceiveData& data)
{
    if (data.kind == ReceiveData::Connected) {
        handleConnected(data, false);
        return;
    }
    // While editing, only connecting and disconnecting matter; values and states are left
    // unhandled.
    if (data.kind != ReceiveData::Disconnected)
        return;
    const std::uint32_t deviceId = data.deviceId;
    setDeviceConnected(deviceId, false);
    Guard lock(m_deviceStatusLock);
    // Moves the lost device's entries to the end and keeps the others in order: with devices 1, 2,
    // 3 and 2 lost, the list becomes 1, 3, 2 and `lost` points at the last.
    const auto lost = std::stable_partition(m_deviceStatusList.begin(), m_deviceStatusList.end(),
                                            [deviceId](const DeviceStatusEntry& entry) { return entry.deviceId != deviceId; });
    for (auto entry = lost; entry != m_deviceStatusList.end(); ++entry) {
        // The name comes from the list, not from the event, so a device that was never listed is
        // not reported as lost.
        const std::string name = entry->modelName;
        m_worker.post([this, deviceId, name] { notifyDeviceLost(deviceId, name); });
    }
    // Erased after the loop, which still reads the names from these entries.
    m_deviceStatusList.erase(lost, m_deviceStatusList.end());
}

void QZCController::handleConnected(const ReceiveData& data, bool operating)
{
    const std::string name = data.modelName;
    // Without a model name the connection is ignored altogether: no flag, no list entry and no
    // notification.
    if (name.empty())
        return;
    const std::uint32_t deviceId = data.deviceId;
    {
        // setDeviceConnected takes the project lock while this one is held. Code that holds the
        // project lock must therefore not wait for the device status lock, or two threads could
        // block each other.
        Guard lock(m_deviceStatusLock);
        setDeviceConnected(deviceId, true);
        // A reconnect replaces the device's entry: one entry per device.
        const auto entry = std::find_if(m_deviceStatusList.begin(), m_deviceStatusList.end(),
                                        [deviceId](const DeviceStatusEntry& item) { return item.deviceId == deviceId; });
        if (entry == m_deviceStatusList.end())
            m_deviceStatusList.push_back(DeviceStatusEntry{deviceId, name});
        else
            entry->modelName = name;
        // Queued under the status lock, as the loss in dispatchEditing is, so found and lost
        // notices reach the worker in the order of the list changes.
        m_worker.post([this, deviceId, name] { notifyDeviceFound(deviceId, name); });
        if (operating) {
            // A new connection may be to another unit: what the last one
            // had no value for is told again by this one.
            m_worker.post([this, deviceId] { m_parameterRegistry.forgetUnavailable(deviceId); });
            // Queued after the unavailable marks are dropped, so the online state is told without
            // marks left by the previous connection.
            postDeviceState(deviceId, ParameterRegistry::Online);
        }
    }
    // Comes last in the queue, so the widgets are online before the values are requested. The
    // connected flag set above is what lets refreshDeviceValues go ahead.
    if (operating)
        m_worker.post([this, deviceId, name] { requestCurrentValues(deviceId, name); });
}

void QZCController::requestCurrentValues(std::uint32_t deviceId, const std::string& name)
{
    // The empty name makes refreshDeviceValues rely on the model name stored in the project.
    refreshDeviceValues(deviceId, std::string());
    if (!m_controlDeviceManager)
        return;
    // The gets named the shown page's meters; they stream from now on, as
    // after a page change, not from the device's next keep-alive.
    sendToDevice(deviceId, kStartMetersNow, std::string(), std::string());
    // Without a sub-controller the second branch is taken. Models with the special recall node get
    // one scene text request, the others one for the preset and one for the scene.
    if (m_subController && m_subController->usesRecalltExNode(name)) {
        sendToDevice(deviceId, kCurrentSceneText, std::string(), std::string());
    } else {
        sendToDevice(deviceId, kCurrentPreset, std::string(), std::string());
        sendToDevice(deviceId, kCurrentScene, kSceneAddress, std::string());
    }
}

void QZCController::postDeviceState(std::uint32_t deviceId, int state)
{
    // The worker queue keeps states in the order they were posted, along with the values posted
    // between them.
    m_worker.post([this, deviceId, state] { notifyDeviceState(deviceId, state); });
}

void QZCController::sendToDevice(std::uint32_t deviceId, int requestKind, const std::string& address,
                                 const std::string& value)
{
    // Without a device manager the request is dropped silently, so callers need no check of their
    // own to be correct.
    if (m_controlDeviceManager)
        m_controlDeviceManager->sendMessage(deviceId, requestKind, address, value);
}

void QZCController::setDeviceConnected(std::uint32_t deviceId, bool connected)
{
    Guard lock(m_projectLock);
    // A device that is not in the project is passed over. The pointer is used under the lock, as
    // the project could change once it is released.
    if (DeviceInfo* device = findProjectDevice(deviceId))
        device->connected = connected;
}

void QZCController::setDeviceEmergency(std::uint32_t deviceId, bool emergency)
{
    Guard lock(m_projectLock);
    if (DeviceInfo* device = findProjectDevice(deviceId))
        device->emergency = emergency;
}

bool QZCController::isDeviceConnected(std::uint32_t deviceId) const
{
    Guard lock(m_projectLock);
    const DeviceInfo* device = findProjectDevice(deviceId);
    // False means either not connected or not in the project. The answer is a snapshot, since the
    // lock is released on return.
    return device && device->connected;
}

// ---- Handlers ---------------------------------------------------------------

void QZCController::notifyRecallState(int eventCode, std::uint32_t deviceId, const std::string& address)
{
    // Only preset and scene reports have a prefix; the other kinds that dispatchOperating sends
    // here end at the test below.
    const char* prefix = eventCode == ReceiveData::PresetReport ? "@PRESET:"
                         : eventCode == ReceiveData::SceneReport ? "@SCENE:"
                                                                 : nullptr;
    if (!prefix)
        return;
    // Asked before the registry lock: the device manager is never called
    // under it.
    const bool ownRecallMarks = isDeviceInProject(deviceId) && m_controlDeviceManager
                                && m_controlDeviceManager->hasModelOption(deviceId);
    // The last argument is inverted: it is true for a device outside the project, without a
    // manager or without the model option.
    m_parameterRegistry.notifyRecall(prefix, deviceId, address, !ownRecallMarks);
}

void QZCController::notifyPlayInfo(const PlayInfoReceiveData& data)
{
    // Dropped, not postponed, while a page is being exchanged. The other event notifiers below do
    // the same.
    if (isPageChangeInProgress())
        return;
    // The texts are matched by position, so their order must follow that of PlayInfoTexts. They
    // are built once and shared by all observers of the address.
    const IParamObserver::PlayInfoTexts texts{data.repeatText, data.shuffleText, data.sourceText, data.extraText,
                                              data.titleText,  data.subtitleText, data.timeText};
    m_parameterRegistry.forEachObserver(data.deviceId, data.address, [&](IParamObserver& observer) {
        observer.notifyPlayInfo(data.playInfoTemplate, data.repeat, data.shuffle, data.playbackStatus, texts);
    });
}

void QZCController::notifyTransport(const TransportReceiveData& data)
{
    if (isPageChangeInProgress())
        return;
    // The first seven flags are named here and matched by position.
    IParamObserver::TransportFlags flags{data.hasPlay,   data.hasPause,  data.hasStop,   data.hasPrevious,
                                         data.hasNext,   data.hasRepeat, data.hasShuffle};
    // The extra flags follow at index 7, so with three of them indexes 7 to 9 are filled. The
    // array must have room for seven plus all extra flags; std::copy does not check it.
    std::copy(data.extraFlags.begin(), data.extraFlags.end(), flags.begin() + 7);
    m_parameterRegistry.forEachObserver(data.deviceId, data.address, [&](IParamObserver& observer) {
        observer.notifyTransport(data.transportTemplate, flags);
    });
}

void QZCController::notifyListInfo(const ListInfoReceiveData& data)
{
    if (isPageChangeInProgress())
        return;
    // The lambda refers to the event instead of copying it, so it has to run before this method
    // returns.
    m_parameterRegistry.forEachObserver(data.deviceId, data.address, [&](IParamObserver& observer) {
        observer.notifyListInfo(data.listStatus, data.layer, data.totalRows, data.startRow, data.playingRow, data.title,
                                data.items);
    });
}

void QZCController::notifyListData(const ZKListReceiveData& data)
{
    if (isPageChangeInProgress())
        return;
    m_parameterRegistry.forEachObserver(data.deviceId, data.address,
                                        [&](IParamObserver& observer) { observer.notifyListData(data.rows); });
}

// ---- The parameter registry -------------------------------------------------

void QZCController::registerParameter(std::uint32_t deviceId, const std::string& address,
                                      const std::string& behavior, IParamObserver* observer)
{
    m_parameterRegistry.registerParameter(deviceId, address, behavior, observer);
}

void QZCController::unregisterParameter(std::uint32_t deviceId, const std::string& address,
                                        const std::string& behavior, IParamObserver* observer)
{
    // Takes the same four values as registerParameter, so an observer has to remember the address
    // and behavior it registered with.
    m_parameterRegistry.unregisterParameter(deviceId, address, behavior, observer);
}

void QZCController::notifyParameterObservers(int eventCode, std::int32_t value, const std::string& text,
                                             std::uint32_t deviceId, const std::string& address)
{
    // A value that arrives during a page change is discarded. jumpToPage makes up for it by
    // requesting the values again once the change is over.
    if (isPageChangeInProgress())
        return;
    m_parameterRegistry.notifyValue(eventCode, value, text, deviceId, address, m_subController.get());
}

void QZCController::notifyDeviceState(std::uint32_t deviceId, int state)
{
    // Has no page change test, unlike the value notifiers: a lost connection is not requested
    // again later, so it must get through.
    m_parameterRegistry.notifyDeviceState(deviceId, state);
}

// Read and told on the worker, in line with the states the device events
// post there: a state read here cannot land after a newer one.
void QZCController::getDeviceState(std::uint32_t deviceId)
{
    m_worker.post([this, deviceId] { tellDeviceState(deviceId); });
}

// A project device that has not completed its opening exchange (or has been
// lost since) shows offline, so that its widgets never look live.
void QZCController::tellDeviceState(std::uint32_t deviceId)
{
    // The flags are copied out under the lock so that the registry is called without holding it.
    bool known = false;
    bool connected = false;
    bool emergency = false;
    {
        Guard lock(m_projectLock);
        if (const DeviceInfo* device = findProjectDevice(deviceId)) {
            known = true;
            connected = device->connected;
            emergency = device->emergency;
        }
    }
    // An unknown device gets no state at all, which differs from the offline state of a known but
    // unconnected one.
    if (!known)
        return;
    // The connection outranks the emergency flag: an unconnected device whose flag is still set is
    // shown offline, not in emergency.
    if (!connected)
        notifyDeviceState(deviceId, ParameterRegistry::Offline);
    else
        notifyDeviceState(deviceId, emergency ? ParameterRegistry::Emergency : ParameterRegistry::Online);
}

void QZCController::refreshDeviceValues(std::uint32_t deviceId, const std::string& modelName)
{
    {
        Guard lock(m_projectLock);
        const DeviceInfo* device = findProjectDevice(deviceId);
        // The model name is tested just for being present, and either the given or the stored one
        // will do. An unknown or unconnected device gets no requests.
        if (!device || !device->connected || (modelName.empty() && device->ModelName.empty()))
            return;
    }
    if (!m_controlDeviceManager)
        return;
    // Collected under the registry lock, sent after it is released.
    for (const std::string& address : m_parameterRegistry.addressesToRefresh(deviceId))
        sendToDevice(deviceId, kGetValue, address, std::string());
    // These two are sent even if the registry names no address.
    sendToDevice(deviceId, kCurrentPreset, kPresetWithoutSend, std::string());
    sendToDevice(deviceId, kCurrentScene, kSnapshotWithoutSend, std::string());
}

void QZCController::refreshAllDevices()
{
    // The ids and names are copied so that the project lock is not held while messages are sent.
    std::vector<std::pair<std::uint32_t, std::string>> devices;
    {
        Guard lock(m_projectLock);
        if (m_project && m_project->Config && m_project->Config->Devices) {
            for (const auto& device : m_project->Config->Devices->devices)
                devices.emplace_back(device->DevId, device->ModelName);
        }
    }
    for (const auto& [deviceId, modelName] : devices) {
        // The order counts: the old meters are dropped, the value requests name those of the page
        // now shown, and then streaming starts. Starting before the requests would leave the new
        // meters unnamed.
        sendToDevice(deviceId, kDropMeters, std::string(), std::string());
        refreshDeviceValues(deviceId, modelName);
        sendToDevice(deviceId, kStartMetersNow, std::string(), std::string());
    }
}

void QZCController::jumpToPage(int panelId, int pageId)
{
    const int mode = getMode();
    // Told before the current page changes, and only while editing; operating a page does not
    // change the document.
    if (mode == ControllerMode::Edit)
        m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    const bool operating = isOperating(mode);
    // Raised before the current ids change, so values arriving while observers switch pages are
    // dropped by the notifiers above.
    if (operating)
        m_pageChangeInProgress = true;
    m_currentPanelId = panelId;
    m_currentPageId = pageId;
    notifyPageChanged(panelId, pageId);
    // Lowered before the refresh, because answers that came in with the flag still set would be
    // thrown away and the new page would stay without values.
    if (operating)
        m_pageChangeInProgress = false;
    refreshAllDevices();
}
