#pragma once

// Lock order of the controller, outermost first; a thread that holds one of
// these locks takes only locks further down the list:
//   1. the discovery-observer list lock: held while discovery observers are
//      called, so that a removed observer is never called; an observer may
//      ask for removeLostDevice, which calls the device manager;
//   2. the device-status lock (the device-status list, connect handling);
//   3. the project lock (the project and its devices' run-time flags);
//   4. the parameter-registry lock: innermost; only IParamObserver
//      operations are called under it, and they take no controller lock.
// The global- and file-observer list locks are held only while a list is
// copied or changed, never during a call.
// The device manager's locks (removal, list, registry, a device's own) are
// never taken while the controller holds lock 2, 3 or 4: the controller
// collects what it sends under its locks and calls the device manager after
// releasing them. onDeviceManagerEvent may be called with device-manager or
// device locks held (a device reporting from inside its own request or
// receive handling); it takes only locks 2 to 4 and never calls the device
// manager: the requests an event causes (the refresh after a connect or a
// preset or scene report) are sent from the worker thread, which holds no
// device lock.

#include "Controller/ControllerMode.h"
#include "Controller/NetworkSettingMatch.h"
#include "Controller/ObserverList.h"
#include "Controller/ParameterRegistry.h"
#include "Controller/WorkerStrand.h"
#include "Controller/Communications/Discovery/ModelData.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/Manager/IDeviceManagerDelegate.h"
#include "Model/DictionaryType.h"
#include "Platform/INetworkAddress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class DeviceInfo;
class IDiscoveryObserver;
class IFileObserver;
class IGlobalObserver;
class ProjectRoot;
class QObject;
class SubController;

namespace Device {
class CExtract;
}

namespace TRLN_Communications {
class DeviceManager;
class DeviceManagerForControl;
class DeviceManagerForDesign;
class ListInfoReceiveData;
class PlayInfoReceiveData;
class TransportReceiveData;
class ZKListReceiveData;
} // namespace TRLN_Communications

// The controller core: the open project, the device managers, the observer
// lists and modes, the registry that hands device values to the widgets'
// parameter observers, and the worker strand on which device events are
// handled. One object per process, created and owned by the facade; its
// operations run on the GUI thread unless stated otherwise.
class QZCController : public TRLN_Communications::IDeviceManagerDelegate
{
public:
    static constexpr const char* kKioskApplication = "ID_RESSTR_APPLICATION_DODAZEVUVKIOSK";
    static constexpr const char* kEditorApplication = "ID_RESSTR_APPLICATION_DODAZEVUV";

    // One entry of the device-status list: a connected device.
    struct DeviceStatusEntry
    {
        std::uint32_t deviceId = 0;
        std::string modelName;
    };

    // The device registry must outlive the controller.
    explicit QZCController(TRLN_Communications::DataManager& deviceRegistry =
                               TRLN_Communications::DataManager::instance());
    QZCController(const QZCController&) = delete;
    QZCController& operator=(const QZCController&) = delete;
    ~QZCController() override;

    // ---- Lifecycle ----
    // Creates the network watcher (unless one was given) and the device
    // manager of the role the application name selects: the kiosk id the
    // control manager, the editor id the design manager, any other none.
    void initialize(const std::string& applicationName);
    // The same with QCoreApplication's application name.
    void initialize();
    // Gives the controller its network watcher; before initialize only.
    void setNetworkAddress(std::unique_ptr<Network::INetworkAddress> networkAddress);
    // Wraps the specification's query front end and builds the model table.
    // The controller keeps the front end alive (and with it whatever the
    // pointer's owner ties to it) until its own teardown has finished.
    void setDeviceSpec(std::shared_ptr<const Device::CExtract> deviceSpec);

    // ---- Observers ----
    void addGlobalObserver(IGlobalObserver* observer);
    void removeGlobalObserver(IGlobalObserver* observer);
    void addFileObserver(IFileObserver* observer);
    void removeFileObserver(IFileObserver* observer);
    void addDiscoveryObserver(IDiscoveryObserver* observer);
    void removeDiscoveryObserver(IDiscoveryObserver* observer);
    // Calls `call` on every global observer of a copy of the list (for the
    // facade's own global notifications).
    void forEachGlobalObserver(const std::function<void(IGlobalObserver&)>& call) const;

    // ---- Notifications ----
    void notifySetupApplied();
    void notifyProjectSavedAs(const std::string& path);
    void notifyModeChanged();
    // Skips observers removed during the walk.
    void notifyProjectPathChanged(int value);
    void notifyFileError(int code);
    void notifyError(int code);
    void requestExit();
    void notifyScreenUnlocked();
    void notifyIncorrectPassCode();
    void notifyShowNetworkSettingForNewFile();
    // Also resets the page counter.
    void notifyPageChanged(int panelId, int pageId);
    void notifyCurrentPageUpdated(int value);
    void notifyDeviceAdded(std::uint32_t deviceId, const std::string& model);
    void notifyDeviceRemoved(std::uint32_t deviceId, const std::string& model);
    void notifyDeviceIdChanged(std::uint32_t oldId, const std::string& oldModel, std::uint32_t newId,
                               const std::string& newModel);
    // Any thread; see IDiscoveryObserver.
    void notifyDeviceFound(std::uint32_t deviceId, const std::string& name);
    void notifyDeviceLost(std::uint32_t deviceId, const std::string& name);

    // ---- Modes and the project ----
    void setMode(int mode);
    int getMode() const { return m_mode.load(); }
    // In mode 1 deletes the open project; true when one was deleted. Only
    // here (or by a successful save, or when another project replaces this
    // one) is the modified flag cleared: a change to mode 1 keeps it, so
    // whoever closes can still ask whether there is anything to save.
    bool closeProject();
    bool isModified() const { return m_modified.load(); }
    void setModified() { m_modified = true; }
    // Set by an open from memory: the next change to mode 1 ends the program.
    void setExitAfterClose(bool exitAfterClose) { m_exitAfterClose = exitAfterClose; }
    bool isExitAfterClose() const { return m_exitAfterClose.load(); }
    // Set around every open, import and save, for the crash handler.
    void setFileOperationInProgress(bool inProgress) { m_fileOperationInProgress = inProgress; }
    bool isFileOperationInProgress() const { return m_fileOperationInProgress.load(); }
    // Makes `project` the open project under the project lock and takes its
    // path and access level; the previous project is deleted and the
    // modified flag cleared. Communication must be stopped by the caller
    // (the opens do so). Null closes nothing and changes nothing.
    void replaceProject(std::unique_ptr<ProjectRoot> project, const std::string& path, int openType);
    bool hasProject() const;
    std::string getProjectPath() const { return m_projectPath; }
    int getOpenType() const { return m_openType; }
    void setOpenType(int openType) { m_openType = openType; }
    // The open project, null when none; GUI thread, or with projectLock().
    ProjectRoot* project() const { return m_project.get(); }
    std::recursive_mutex& projectLock() const { return m_projectLock; }
    SubController* subController() const { return m_subController.get(); }
    // The control device manager, or the design one when there is none.
    TRLN_Communications::DeviceManager* deviceManager() const;
    const std::vector<TRLN_Communications::ModelData>& modelTable() const { return m_modelTable; }

    // ---- Pages and the parameter registry ----
    // Modes 3 and 4: holds back value notifications while the file observers
    // rebuild the page; mode 2: tells the file observers first. Ends with a
    // refresh of every project device.
    void jumpToPage(int panelId, int pageId);
    std::pair<int, int> getCurrentPanelAndPage() const { return {m_currentPanelId, m_currentPageId}; }
    bool isPageChangeInProgress() const { return m_pageChangeInProgress.load(); }
    void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                           IParamObserver* observer);
    void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                             IParamObserver* observer);
    const ParameterRegistry& parameterRegistry() const { return m_parameterRegistry; }
    // Hands a value to the observers of the address (dropped during a page
    // rebuild). Worker thread, or the caller's for a local echo.
    void notifyParameterObservers(int eventCode, std::int32_t value, const std::string& text, std::uint32_t deviceId,
                                  const std::string& address);
    void notifyDeviceState(std::uint32_t deviceId, int state);
    // Tells the device's observers its current state when it is connected.
    void getDeviceState(std::uint32_t deviceId);
    // Asks a connected project device for the values of its registered
    // addresses and its current preset and scene. Any thread but a device's.
    void refreshDeviceValues(std::uint32_t deviceId, const std::string& modelName);
    void refreshAllDevices();

    // ---- Device events (device threads) ----
    void onDeviceManagerEvent(TRLN_Communications::ReceiveData* data) override;
    void setDeviceConnected(std::uint32_t deviceId, bool connected);
    void setDeviceEmergency(std::uint32_t deviceId, bool emergency);
    bool isDeviceConnected(std::uint32_t deviceId) const;

    // ---- Communication ----
    void startCommunication();
    // `full`: the project is being closed or replaced.
    void terminateCommunication(bool full);
    void stopCommunication();
    void retryConnection();
    void setCommunicationSettings(int unused, const std::string& ipAddress, const std::string& subnetMask,
                                  const std::string& macAddress);
    void addNetworkIPAddress(const std::string& text);
    void addNetworkSubnet(const std::string& text);
    void addNetworkMACAddress(const std::string& text);
    // Sets the watcher's callback to a call of onNetworkAddressChanged on
    // this (the constructing) thread, and starts the watcher.
    void startNetworkWatcher();
    // After an address change of the PC, on the thread that owns the
    // controller: retries communication in mode 4 or while a setting still
    // matches; otherwise stops communication and asks for a network card.
    // The project's network settings are never changed here.
    void onNetworkAddressChanged();
    // The subnet mask of setting `index`: the one found earlier, else the
    // mask of the adapter with the setting's address and MAC (kept for
    // later); empty when there is none.
    std::string getNetworkSubnetText(std::size_t index);
    // The device leaves the device-status list and the device manager
    // deletes its connection and looks for it again; only while
    // communication runs. Any thread.
    void removeLostDevice(std::uint32_t deviceId);
    bool isCommunicating() const { return m_communicating.load(); }
    std::vector<DeviceStatusEntry> deviceStatusEntries() const;

    // ---- Device ids, address texts and the device-status list ----
    std::uint32_t makeDeviceId(const std::string& model, const std::string& unitIdText) const;
    std::uint32_t checkAddressText(const std::string& model, const std::string& text, int kind) const;
    bool isAddressInProject(const std::string& model, const std::string& text, int kind) const;
    bool isDeviceInProject(std::uint32_t deviceId) const;
    bool isDeviceModel(const std::string& model, std::uint32_t deviceId) const;
    bool isDeviceEmergency(std::uint32_t deviceId) const;
    bool isKnownModel(const std::string& model) const;
    // Appends one entry per project device, then one per connected device
    // outside the project whose model has an automatic id range holding it.
    void getDeviceStatusList(DictionaryTypeList& entries) const;
    // Editor role: gives a project device a new id and updates every
    // reference; false when the device is missing or the text gives no id.
    bool changeDeviceId(std::uint32_t deviceId, int kind, const std::string& text);
    static std::uint32_t parseIPAddress(const std::string& text);
    static std::string getUnitIdText(std::uint32_t deviceId);
    static int classifyUnitId(std::uint32_t deviceId);
    static bool isManualIpDeviceId(std::uint32_t deviceId);
    static std::uint32_t getUnitIdLow16(std::uint32_t deviceId);

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    // Device-event handling.
    void dispatchOperating(const TRLN_Communications::ReceiveData& data);
    void dispatchEditing(const TRLN_Communications::ReceiveData& data);
    void handleConnected(const TRLN_Communications::ReceiveData& data, bool operating);
    void postDeviceState(std::uint32_t deviceId, int state);
    // After a connect: the device's registered values and its current
    // preset and scene. Worker thread.
    void requestCurrentValues(std::uint32_t deviceId, const std::string& name);
    void notifyRecallState(int eventCode, std::uint32_t deviceId, const std::string& address);
    void notifyPlayInfo(const TRLN_Communications::PlayInfoReceiveData& data);
    void notifyTransport(const TRLN_Communications::TransportReceiveData& data);
    void notifyListInfo(const TRLN_Communications::ListInfoReceiveData& data);
    void notifyListData(const TRLN_Communications::ZKListReceiveData& data);
    void sendToDevice(std::uint32_t deviceId, int requestKind, const std::string& address, const std::string& value);

    // Project access (project lock taken inside).
    DeviceInfo* findProjectDevice(std::uint32_t deviceId) const;
    std::vector<NetworkSetting> networkSettings();
    std::vector<Network::AdapterEntry> listAdapters() const;
    void retireDeviceStatusList();

    // Declared in teardown order reversed: what is declared last goes first.
    ObserverList<IGlobalObserver> m_globalObservers;
    ObserverList<IFileObserver> m_fileObservers;
    ObserverList<IDiscoveryObserver> m_discoveryObservers;
    ParameterRegistry m_parameterRegistry;
    mutable std::recursive_mutex m_projectLock;
    mutable std::recursive_mutex m_deviceStatusLock;
    WorkerStrand m_worker;
    std::atomic<int> m_mode{ControllerMode::Initial};
    std::atomic<bool> m_exitAfterClose{false};
    std::atomic<bool> m_modified{false};
    std::atomic<bool> m_pageChangeInProgress{false};
    std::atomic<bool> m_fileOperationInProgress{false};
    std::shared_ptr<const Device::CExtract> m_deviceSpec;
    std::unique_ptr<SubController> m_subController;
    std::unique_ptr<ProjectRoot> m_project;
    TRLN_Communications::DataManager& m_deviceRegistry;
    std::unique_ptr<Network::INetworkAddress> m_networkAddress;
    std::unique_ptr<TRLN_Communications::DeviceManagerForControl> m_controlDeviceManager;
    std::unique_ptr<TRLN_Communications::DeviceManagerForDesign> m_designDeviceManager;
    std::vector<TRLN_Communications::ModelData> m_modelTable;
    std::vector<DeviceStatusEntry> m_deviceStatusList;
    int m_currentPanelId = 0;
    int m_currentPageId = 0;
    int m_counter = 0;
    std::string m_projectPath;
    int m_openType = 0;
    std::atomic<bool> m_communicating{false};
    // Lives on the constructing thread; the watcher's reports are queued to it.
    std::unique_ptr<QObject> m_ownerContext;
};
