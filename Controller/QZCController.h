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

#include "Controller/ControllerHooks.h"
#include "Controller/ControllerMode.h"
#include "Controller/NetworkSettingMatch.h"
#include "Controller/ObserverList.h"
#include "Controller/ParameterRegistry.h"
#include "Controller/RepairedBindings.h"
#include "Controller/UnlockGuard.h"
#include "Controller/WorkerStrand.h"
#include "Controller/Communications/Discovery/ModelData.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/Manager/IDeviceManagerDelegate.h"
#include "DeviceSpec/ParamQuery.h"
#include "DeviceSpec/SpecTypes.h"
#include "DeviceSpec/SubController.h"
#include "Model/DictionaryType.h"
#include "Platform/INetworkAddress.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DeviceInfo;
class DevicesInfo;
class IDeviceRequestSender;
class IDiscoveryObserver;
class IFileObserver;
class IGlobalObserver;
class ImageInfo;
class ImageInfoRef;
class ImagesInfo;
class MasterStyleInfo;
class PageInfo;
class PagesInfo;
class PanelGlobal;
class PanelInfo;
class PanelsInfo;
class ProjectConfig;
class ProjectGlobal;
class ProjectRoot;
class QObject;
class ScreenLockInfo;
class WidgetInfo;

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
    // Tells the project device's observers its current state, on the worker
    // after the events queued before it: offline until its opening exchange
    // has completed (or since it was lost), and to the observers of an
    // address it has no value for (ParameterRegistry). Any thread.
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
    // Starts the worker and device discovery on the project's network
    // settings. False, with a warning in the log, when a thread it needs
    // could not be started: without the worker nothing starts; a part of
    // discovery that could not start is left out and the rest runs.
    bool startCommunication();
    // Where an opened project's communication start goes: without a gate it
    // runs at once; with one, the gate is handed the start and runs it when
    // its owner is ready (the kiosk: once the page's first frame is on the
    // screen, so that the devices' connections do not compete with building
    // and painting it). A start handed on does nothing once communication
    // was terminated or started in between, or another project opened.
    // GUI thread.
    void setCommunicationStartGate(ControllerHooks::CommunicationStartGate gate);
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
    // The single interface setting's subnet: the kept one, else the one of
    // the adapter with the setting's address and MAC, then kept.
    std::string getNetworkInterfaceSubnetText();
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

    // ---- Opening, importing and saving (GUI thread) ----
    // Opens a kiosk controller file: level 1 with the administrator code,
    // level 2 with the power-user code. Every failure reports one code to
    // errorOccurred and leaves the open project, its path and its level as
    // they were.
    bool openProjectFile(const std::string& passCode, int accessLevel, const std::string& path, int formatVersion);
    // A whole controller file held in memory; only in mode 1. The program
    // ends when this project is closed. Reports nothing.
    bool openProjectFromData(const unsigned char* data, std::size_t length);
    // Editor role: the editor's open of a project file (import kind 0).
    bool importProjectGuarded(int importKind, const std::string& passCode, int accessLevel, const std::string& path,
                              int formatVersion);
    // Editor role: reads a project file into `target`; the open project
    // stays.
    bool importProjectForDesign(const std::string& passCode, int accessLevel, const std::string& path,
                                ProjectRoot& target);
    int checkProjectFile(const std::string& path);
    int checkProjectFileBasic(const std::string& path);
    // Writes the open project to `path` as a kiosk controller file holding
    // every controller and page of the project, each widget parameter as it
    // was read (repairs made at the open are not written). `panelId` must
    // name a controller of the project.
    bool saveControllerFile(int panelId, const std::string& path, int formatVersion);
    // Editor role; the kiosk reports 102.
    bool saveProjectAs(const std::string& path, int formatVersion);
    // Editor role: one controller as a controller file (mode 2 only).
    bool exportPanel(int panelId, const std::string& path, int formatVersion);
    // Editor role: one controller as the bytes of a controller file or a
    // touch-panel export (mode 2 only).
    bool transferFiles(int panelId, std::vector<unsigned char>& bytes, int formatVersion);
    bool transferFile(int panelId, std::vector<unsigned char>& bytes, int formatVersion);
    // The touch-panel export lives above the controller; the export layer
    // installs it. Without one a touch-panel export fails. It is called with
    // the project lock held and must not change the project.
    using TouchPanelExport = std::function<bool(int panelId, ProjectConfig& config, int formatVersion,
                                                const std::string* path, std::vector<unsigned char>* bytes)>;
    void setTouchPanelExport(TouchPanelExport exporter);
    ProjectConfig* prepareTouchPanelExport(int panelId);
    int countWidgets(int panelId) const;
    int countAllWidgets() const;

    // ---- Format upgrade and open-time repair ----
    // The kiosk chain: 1 -> 2 -> 3 -> 4 -> 5 -> 7 -> 10; a version-6 file
    // takes the editor's step to 7 and goes on.
    void upgradeProjectForKiosk(ProjectRoot* project) const;
    // The editor chain: 1 -> 2 -> 3 -> 4 -> 5 -> 6 -> 7 -> 10.
    void upgradeProject(ProjectRoot* project) const;
    // Clears every widget parameter slot whose device is not in the project
    // or whose parameter the specification gives no behaviour; returns the
    // slots as they were, so that a save can write them unchanged.
    std::vector<RepairedBindings::Slot> repairWidgetParameters(PanelsInfo* panels, const DevicesInfo* devices) const;
    void upgradeDeviceKinds(ProjectConfig& config) const;
    void upgradeModelCodes(ProjectConfig& config) const;
    void rebuildRecallAddresses(ProjectConfig& config, bool always) const;
    void setStatelessRecallIndicators(ProjectConfig& config) const;
    void upgradeDeviceStep5(ProjectConfig& config) const;
    void repairDeviceOrder(ProjectConfig& config) const;
    void upgradeLegacyValueTexts(ProjectConfig& config) const;
    // The rewrites the steps apply; each answers 0x80000000 without lists,
    // widgets or devices, else 0.
    int convertSdpDeviceIds(DevicesInfo* devices, const std::vector<WidgetInfo*>& widgets) const;
    static void replaceDeviceIdInWidget(WidgetInfo& widget, std::uint32_t oldId, std::uint32_t newId);
    int swapTrailingChannelFields(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const;
    int clearComponentLabels(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const;
    int fitButtonValues(const std::vector<WidgetInfo*>& widgets, const DevicesInfo* devices) const;
    static std::string replaceFilterSlopeText(const std::string& text);
    static bool hasTrailingMinusOne(const std::vector<std::string>& fields);
    static std::string swapLastTwoFields(const std::vector<std::string>& fields);
    static void remapImageId(ImageInfoRef* reference, const std::vector<std::pair<int, int>>& idPairs);
    static bool convertLegacyValueText(std::string& converted, const std::string& text);

    // ---- Value sending and device commands (GUI thread) ----
    void setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                           const std::string& address);
    // A list position outside the parameter's values sends nothing.
    void setParameterValueByStep(int listIndex, const std::string& commForm, std::uint32_t deviceId,
                                 const std::string& address, const std::string& paramKey, const std::string& model);
    void recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                const std::string& address);
    void directPlay(const std::string& value, const std::string& commForm, const std::string& behavior,
                    std::uint32_t deviceId, const std::string& address);
    void sendCallControl(const std::string& value, int action, std::uint32_t deviceId, const std::string& address);
    // A track list's request to its device; true when the device is
    // connected and its family acts on the request, so that an answer is to
    // come.
    bool requestListInfo(int operation, int argument, std::uint32_t deviceId);
    void sendTransport(int operation, std::uint32_t deviceId);
    // Hands a request to the device layer unchanged.
    void sendDeviceRequest(std::uint32_t deviceId, int requestKind, const std::string& address,
                           const std::string& value);
    static std::string getDirectPlayBehaviorCommand(const std::string& behaviorId);
    static std::string playDirect(const std::string& targetId, const std::string& path, const std::string& modeId,
                                  bool fromTop, const std::string& interval);
    // Where requests go; by default the device manager. Tests record them.
    void setRequestSender(std::shared_ptr<IDeviceRequestSender> sender);

    // ---- Screen lock ----
    // Modes 3 and 4: an entered code equal to the project's unlock code (an
    // empty one only when that code is empty) unlocks; any other code, and
    // any code while attempts are refused after repeated wrong ones, is a
    // wrong code. Codes are never logged.
    void unlockScreen(const std::string& code);
    UnlockGuard& unlockGuard() { return m_unlockGuard; }

    // ---- Project-wide settings ----
    std::string getProjectAdminCode() const;
    std::string getProjectPowerUserCode() const;
    std::string getScreenUnlockCode() const;
    void getScreenLockColor(int& red, int& green, int& blue, int& alpha) const;
    std::string getScreenLockImageText() const;
    bool isScreenLockEnabled() const;
    int getScreenLockTime() const;
    int getScreenLockImageId() const;
    std::string getMonitoringServiceDestinationText() const;
    std::string getMonitoringServiceIPAddress() const;
    int getMonitoringServicePortNo() const;
    const MasterStyleInfo* getMasterStyleInfo() const;
    ScreenLockInfo* getScreenLockInfo() const;
    ProjectGlobal* getProjectGlobal() const;
    ProjectConfig* getProjectConfig() const;
    static ProjectConfig* getProjectConfig(const ProjectRoot* project);
    static std::string getNotAvailableText();
    void setProjectAdminCode(const std::string& code);
    void setProjectPowerUserCode(const std::string& code);
    void setScreenUnlockCode(const std::string& code);
    void setScreenLockEnabled(bool enabled);
    void setScreenLockTime(int seconds);
    void setScreenLockColor(int red, int green, int blue, int alpha);
    void setScreenLockImageId(int imageId);
    void setScreenLockImageText(const std::string& expansionMode);
    void setMonitoringServiceDestinationText(const std::string& destination);
    void setMonitoringServiceIPAddress(const std::string& address);
    void setMonitoringServicePortNo(int portNo);
    void setMasterStyle(std::unique_ptr<MasterStyleInfo> style);

    // ---- Controllers (panels) ----
    std::vector<int> getPanelIds() const;
    int getFirstPanelId() const;
    std::string getPanelName(int panelId) const;
    std::string getControllerTypeText(int panelId) const;
    int getControllerType(int panelId) const;
    bool isFullScreenStyle(int panelId) const;
    bool isNoAssignIndicatorEnabled(int panelId) const;
    bool isOfflineIndicatorEnabled(int panelId) const;
    bool isWidgetSelectionBorderEnabled(int panelId) const;
    std::string getPanelAdminCode(int panelId) const;
    std::string getPanelPowerUserCode(int panelId) const;
    std::string getPanelScreenUnlockCode(int panelId) const;
    std::string getPanelMonitoringServiceIPAddress(int panelId) const;
    int getPanelMonitoringServicePortNo(int panelId) const;
    std::string getPanelMonitoringServiceDestinationText(int panelId) const;
    std::string getPanelMonitoringServiceIPSettingText(int panelId) const;
    std::string getPanelAspectRatioText(int panelId) const;
    std::string getPanelDisplaySize(int panelId) const;
    int getPanelWidth(int panelId) const;
    int getPanelHeight(int panelId) const;
    std::string getPanelInheritSetupPasswordText(int panelId) const;
    bool isPanelInheritSetupScreenlock(int panelId) const;
    bool isPanelMenuAutoClose(int panelId) const;
    int getPanelAutoCloseTime(int panelId) const;
    bool isPanelFileOperationsEnabled(int panelId) const;
    std::string getPanelComment(int panelId) const;
    std::string getPanelAdminComment(int panelId) const;
    int getPanelHomePage(int panelId) const;
    int getPanelFallbackPage(int panelId) const;
    PanelInfo* getPanelInfo(int panelId) const;
    PanelGlobal* getPanelGlobal(int panelId) const;
    PagesInfo* getPagesInfo(int panelId) const;
    PanelsInfo* getPanelsInfo() const;
    void setPanelAdminCode(int panelId, const std::string& code);
    void setPanelPowerUserCode(int panelId, const std::string& code);
    void setPanelScreenUnlockCode(int panelId, const std::string& code);
    void setPanelFullScreenStyle(int panelId, bool fullScreen);
    void setPanelMonitoringServiceIPAddress(int panelId, const std::string& address);
    void setPanelMonitoringServicePortNo(int panelId, int portNo);
    void setPanelMonitoringServiceDestinationText(int panelId, const std::string& destination);
    void setPanelMonitoringServiceIPSettingText(int panelId, const std::string& setting);
    void setPanelAspectRatioText(int panelId, const std::string& aspectRatio);
    void setPanelDisplaySize(int panelId, const std::string& displaySize);
    void setPanelWidth(int panelId, int width);
    void setPanelHeight(int panelId, int height);
    void setPanelInheritSetupPasswordText(int panelId, const std::string& setting);
    void setPanelInheritSetupScreenlock(int panelId, bool inherit);
    void setPanelMenuAutoClose(int panelId, bool autoClose);
    void setPanelAutoCloseTime(int panelId, int seconds);
    void setPanelFileOperations(int panelId, bool enabled);
    void setPanelNoAssignIndicator(int panelId, bool enabled);
    void setPanelOfflineIndicator(int panelId, bool enabled);
    void setPanelWidgetSelectionBorder(int panelId, bool enabled);
    void setPanelComment(int panelId, const std::string& comment);
    void setPanelAdminComment(int panelId, const std::string& comment);
    // Editor role; each tells the file observers.
    void setPanelName(int panelId, const std::string& title);
    void setPanelOrder(const std::vector<int>& panelIds);
    bool isPanelNameUnused(const std::string& title) const;
    bool isPanelTitleUsed(const std::string& title) const;

    // ---- Pages ----
    std::vector<int> getPageIds(int panelId) const;
    std::string getPageTitle(int panelId, int pageId) const;
    PageInfo* getPageInfo(int panelId, int pageId) const;
    bool isPagePowerUserCodeEnabled(int panelId, int pageId) const;
    int getPageWidgetCount(int panelId, int pageId) const;
    // The page's properties for the widgets; empty for an unknown page.
    DictionaryType getPageProperties(int panelId, int pageId) const;
    void applyPageProperties(int panelId, int pageId, const DictionaryType& properties);
    void setPagePowerUserCodeEnabled(int panelId, int pageId, bool enabled);
    // Editor role; each tells the file observers.
    void setPageTitle(int panelId, int pageId, const std::string& title);
    void setPageOrder(int panelId, const std::vector<int>& pageIds);
    void setPanelHomePage(int panelId, int pageId);
    void copyPage(int panelId, int pageId);
    void copyPanel(int panelId);
    // Puts `page` under the page id (no notice, not modified).
    void replacePage(int panelId, std::unique_ptr<PageInfo> page, int pageId);
    bool isPageTitleUnused(int panelId, const std::string& title) const;
    bool isPageTitleUsed(int panelId, const std::string& title) const;
    std::string makeUniquePageTitle(int panelId, const std::string& title) const;
    std::string makeUniquePanelTitle(const std::string& title) const;
    int findFreePageId(int panelId) const;
    int findFreePanelId() const;

    // ---- Devices ----
    std::vector<std::uint32_t> getDeviceIds() const;
    int getDeviceCount() const;
    std::string getDeviceModelText(std::uint32_t deviceId) const;
    std::string getDeviceFriendlyName(std::uint32_t deviceId) const;
    void setDeviceFriendlyName(std::uint32_t deviceId, const std::string& name);
    void setDeviceOrder(const std::vector<std::uint32_t>& deviceIds);
    DeviceInfo* findDeviceInfo(std::uint32_t deviceId) const;
    // The device at a position of the device list; null outside it.
    DeviceInfo* getDeviceInfoAt(std::size_t position) const;
    DevicesInfo* getDevicesInfo() const;
    // The device ids the widgets of the panel's pages use, ascending, once.
    std::vector<std::uint32_t> getPanelDeviceIds(int panelId) const;
    std::unique_ptr<DevicesInfo> makePanelDevicesInfo(int panelId) const;
    std::uint32_t addDevice(const std::string& model, const std::string& idText, int kind);
    bool addDeviceWithId(const std::string& model, std::uint32_t deviceId);
    void removeDevice(std::uint32_t deviceId);
    bool isDeviceInUseByPanel(int panelId, std::uint32_t deviceId) const;
    bool isDeviceInUse(std::uint32_t deviceId) const;

    // ---- Images ----
    std::vector<int> getImageIds() const;
    std::string getImageName(int imageId) const;
    void setImageName(int imageId, const std::string& name);
    // Pointer to and length of the image's bytes; untouched when unknown.
    void getImageData(int imageId, const unsigned char*& data, std::size_t& length) const;
    ImageInfo* findImageInfo(int imageId) const;
    ImagesInfo* getImagesInfo() const;
    std::int64_t getTotalImageSize() const;
    int findFreeImageId() const;
    // Decodes the bytes first: -1, with nothing stored and nothing marked,
    // for bytes that are no image, without an images section or without a
    // free id.
    int addImage(const unsigned char* data, std::size_t length);
    // Adds every image under a free id, or none (false) when there are not
    // enough free ids or no images section. `newIds` maps each image's old
    // id to its new one (the images' ids are changed too). Marks the project
    // modified and tells the file observers that the images changed.
    bool addImages(std::vector<std::unique_ptr<ImageInfo>>& images, std::map<int, int>& newIds);
    // The number of ids 0..999 that no project image uses; 0 without an
    // images section.
    int countFreeImageIds() const;
    void removeImage(int imageId);
    bool isImageInUseByPanel(int panelId, int imageId) const;
    // True when the project's settings or any controller (its settings and
    // pages) refers to the image.
    bool isImageInUse(int imageId) const;

    // ---- Network settings ----
    int getNetworkAddressCount() const;
    std::string getNetworkIPAddress(std::size_t index) const;
    std::string getNetworkMACAddress(std::size_t index) const;
    bool getNetworkAdapters(std::vector<Network::AdapterEntry>& adapters) const;
    bool hasNetworkSetting() const;
    bool networkSettingsMatchAdapters() const;
    static bool hasAdapter(const std::vector<Network::AdapterEntry>& adapters, const std::string& address,
                           const std::string& subnet);
    // Empties the three lists (no lock, not modified).
    void clearNetworkLists();

    // ---- Editing (editor role, and the kiosk's image and network dialogs) ----
    std::unique_ptr<PanelInfo> createPanel(const std::string& title, const std::string& typeText, int panelId) const;
    std::unique_ptr<PageInfo> createPage(int panelId, const std::string& title, int pageId) const;
    void addPanel(const std::string& title, const std::string& typeText, const std::string& aspectRatioText,
                  const std::string& displaySize);
    void addPage(int panelId, const std::string& title);
    // The controllers are moved into the project.
    void importPanels(PanelsInfo& panels);
    void removePanel(int panelId);
    void removePage(int panelId, int pageId);
    void setHomePage(int panelId, int pageId);
    void duplicatePages(int panelId, const std::vector<int>& pageIds);
    void duplicatePanels(const std::vector<int>& panelIds);
    // False, changing nothing, when any of the three is missing or the
    // project has too few free image ids for the images.
    bool importSections(PanelsInfo* panels, DevicesInfo* devices, ImagesInfo* images);
    std::string getEffectiveWidgetType(const std::string& typeText) const;
    bool isPaletteItemAllowed(const std::string& itemText) const;
    bool isWidgetTypeSupported(const std::string& typeText) const;
    void notifyPageContentChanged(int value);

    // ---- Device-specification queries ----
    const Device::TextList& getPhysicalValues(const std::string& model, const std::string& paramKey) const;
    const Device::TextList& getPhysicalValuesByNode(const std::string& model, const std::string& node) const;
    const Device::IntegerList& getParameterValueTexts(const std::string& model, const std::string& paramKey) const;
    std::string getPhysicalValueAt(const std::string& model, const std::string& paramKey, std::uint32_t index) const;
    std::string getPhysicalValueAtByNode(const std::string& model, const std::string& node,
                                         std::uint32_t index) const;
    std::string physicalValueForContact(const std::string& model, const std::string& paramKey,
                                        std::int32_t value) const;
    std::int32_t contactValueForPhysical(const std::string& model, const std::string& paramKey,
                                         const std::string& text) const;
    std::optional<std::int32_t> contactValueFromText(const std::string& model, const std::string& paramKey,
                                                     const std::string& text) const;
    std::optional<std::int32_t> getContactValueAt(const std::string& model, const std::string& paramKey,
                                                  std::uint32_t index) const;
    std::optional<std::int32_t> findContactValueAt(const std::string& model, const std::string& paramKey,
                                                   std::uint32_t index) const;
    int getParameterValueIndex(const std::string& model, const std::string& paramKey, const std::string& text) const;
    int indexOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const;
    int positionOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const;
    std::string translateValue(const std::string& model, const std::string& paramKey, const std::string& text) const;
    std::string getInputUnit(const std::string& model, const std::string& paramKey) const;
    char getInputSiPrefix(const std::string& model, const std::string& paramKey) const;
    std::string getTableMeans(const std::string& model, const std::string& paramKey) const;
    std::string getTableMeansByNode(const std::string& model, const std::string& node) const;
    std::string getTableName(const std::string& model, const std::string& paramKey) const;
    std::string getTableNameByNode(const std::string& model, const std::string& node) const;
    void getScaleMap(Device::CoefficientMap& scale, const std::string& model, const std::string& paramKey,
                     const std::string& level) const;
    bool isInvertedOnOffTable(const std::string& model, const std::string& paramKey) const;
    std::string getParameterName(const std::string& model, const std::string& paramKey) const;
    std::string getNameByNode(const std::string& model, const std::string& node) const;
    std::string getBehavior(const std::string& model, const std::string& paramKey) const;
    std::string getBehaviorByNode(const std::string& model, const std::string& node) const;
    std::string getCommForm(const std::string& model, const std::string& paramKey) const;
    std::string getCommFormByNode(const std::string& model, const std::string& node) const;
    bool isRecalltExParam(const std::string& model, const std::string& paramKey) const;
    bool isRecalltExNode(const std::string& model, const std::string& node) const;
    bool isReadOnly(const std::string& model, const std::string& paramKey) const;
    bool isSingleChannel(const std::string& model, const std::string& paramKey) const;
    bool isSingleChannelByNode(const std::string& model, const std::string& node) const;
    void getChannelCaptions(Device::ChannelCaptionList& captions, const std::string& model,
                            const std::string& paramKey) const;
    std::int32_t getChannelNum(const std::string& model, const std::string& paramKey, bool isX) const;
    std::int32_t getChannelNumByNode(const std::string& model, const std::string& node, bool isX) const;
    std::string getChannelLabel(const std::string& model, const std::string& paramKey, bool isX) const;
    std::string getChannelCountTable(const std::string& model, const std::string& paramKey, bool isX) const;
    std::string getChannelNameByNode(const std::string& model, const std::string& node, bool isX) const;
    void listChannelLabels(Device::TextList& labels, const std::string& model, const std::string& paramKeyOrNode,
                           const std::string& channelName) const;
    std::string getFirstParamKeyOfNode(const std::string& model, const std::string& node) const;
    void writeNodeDescription(Device::PropertyTree& tree, const std::string& model, const std::string& node) const;
    bool hasAuto(const std::string& model) const;
    std::string getAutoLabel(const std::string& model) const;
    std::string getAutoType(const std::string& model) const;
    // At most kAutoIdRangeLimit ids; a wider range gives none.
    static constexpr std::size_t kAutoIdRangeLimit = 0x10000;
    void getAutoIdRange(Device::TextList& ids, const std::string& model) const;
    void getAppearanceTree(Device::PropertyTree& tree, const std::string& model) const;
    std::string makeParamKeyForSameNode(const std::string& model, const std::string& paramKey,
                                        const ChannelSelection& selection) const;
    // The command address with its channels (and component placeholders)
    // filled in.
    std::string getCommandAddress(const std::string& model, const std::string& paramKey) const;
    static std::string formatCommandAddress(const std::string& model, const ParamQuery& query);
    std::string getMaximumValue(const std::string& model, const std::string& paramKey) const;
    std::string getMinimumValue(const std::string& model, const std::string& paramKey) const;
    std::string getPhysicalValueAtRatio(const std::string& model, const std::string& paramKey, float ratio) const;
    bool isStatelessParameter(const std::string& model, const std::string& paramKey) const;
    bool getSourceWidgetProperties(const std::string& model, const std::string& paramKey) const;
    void applySourceWidgetProperties(const std::string& model, const std::string& paramKey,
                                     DictionaryType& properties) const;
    void copySourceBaseValues(const std::string& model, const std::string& paramKey,
                              DictionaryType& properties) const;
    void getModelsByClassify(Device::TextList& models, const std::string& classify) const;
    void getClassifies(Device::TextList& classifies) const;

    // ---- Parameter assignment dictionaries and widget checks ----
    bool makeNodeAssignment(const std::string& model, const std::string& node, const ChannelSelection& channels,
                            DictionaryType& properties) const;
    static bool isSystemWidgetType(const std::string& model);
    static bool isComponentModel(const std::string& model);
    bool isLineEditWidget(const DictionaryType& properties) const;
    static bool isNumberedChannelEntry(const std::string& model, const std::string& entryName);
    static bool isNumberedCaption(const std::string& model, const std::string& captionName);
    bool importDroppedParameters(const std::string& payload, DictionaryTypeList& dictionaries) const;

    // ---- Model walks ----
    static std::vector<PanelInfo*> collectPanels(const PanelsInfo* panels);
    static std::vector<PageInfo*> collectPages(const PanelsInfo* panels);
    static std::vector<WidgetInfo*> collectWidgets(const PanelsInfo* panels);

    // ---- Style files (editor role) ----
    // The master style's file writer and reader live with the documents,
    // which install them; without them both answer false.
    void setStyleFileHandlers(ControllerHooks::StyleFileExport exporter, ControllerHooks::StyleFileImport importer);
    bool exportMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles);
    bool importMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles);

    // ---- The facade's counter ----
    int getCounter() const { return m_counter; }
    int addToCounter(int amount);
    int subtractFromCounter(int amount);

private:
    using Guard = std::lock_guard<std::recursive_mutex>;

    // After an open: the mode, the start controller and page, the
    // notifications and communication.
    void startOpenedProject(bool checkNetwork);

    // Device-event handling.
    void dispatchOperating(const TRLN_Communications::ReceiveData& data);
    void dispatchEditing(const TRLN_Communications::ReceiveData& data);
    void handleConnected(const TRLN_Communications::ReceiveData& data, bool operating);
    void postDeviceState(std::uint32_t deviceId, int state);
    // What getDeviceState tells, read and told on the worker.
    void tellDeviceState(std::uint32_t deviceId);
    // After a connect: the device's registered values and its current
    // preset and scene. Worker thread.
    void requestCurrentValues(std::uint32_t deviceId, const std::string& name);
    void notifyRecallState(int eventCode, std::uint32_t deviceId, const std::string& address);
    void notifyPlayInfo(const TRLN_Communications::PlayInfoReceiveData& data);
    void notifyTransport(const TRLN_Communications::TransportReceiveData& data);
    void notifyListInfo(const TRLN_Communications::ListInfoReceiveData& data);
    void notifyListData(const TRLN_Communications::ZKListReceiveData& data);
    void sendToDevice(std::uint32_t deviceId, int requestKind, const std::string& address, const std::string& value);

    // The model table's row of the model; null for an unknown model.
    const TRLN_Communications::ModelData* modelRow(const std::string& model) const;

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
    RepairedBindings m_repairedBindings;
    UnlockGuard m_unlockGuard;
    std::shared_ptr<IDeviceRequestSender> m_requestSender;
    TouchPanelExport m_touchPanelExport;
    ControllerHooks::StyleFileExport m_styleFileExport;
    ControllerHooks::StyleFileImport m_styleFileImport;
    std::string m_projectPath;
    int m_openType = 0;
    std::atomic<bool> m_communicating{false};
    ControllerHooks::CommunicationStartGate m_communicationStartGate;
    // Counts opens and terminations: a start handed to the gate runs only
    // while it is still the latest.
    std::atomic<std::uint64_t> m_communicationRound{0};
    // Lives on the constructing thread; the watcher's reports are queued to it.
    std::unique_ptr<QObject> m_ownerContext;
};
