#pragma once

#include "Controller/ControllerHooks.h"
#include "DeviceSpec/SpecTypes.h"
#include "Model/DictionaryType.h"
#include "Platform/AdapterEntry.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DevicesInfo;
class IDiscoveryObserver;
class IFileObserver;
class IGlobalObserver;
class IParamObserver;
class ImageInfo;
class ImagesInfo;
class PanelsInfo;
class ProjectRoot;
class QPixmap;
class QZCController;
class UnlockGuard;

namespace Device {
class CExtract;
}

// The one door from the user interface into the controller core. It owns the
// controller and offers one operation per controller service; almost every
// operation forwards to the QZCController operation of the same name. The
// facade keeps no state, takes no lock and starts no thread: every call runs
// on its caller's thread, which is the GUI thread for every caller in the
// program.
//
// Texts are UTF-8, paths UTF-8 texts, panel (controller), page and image ids
// ints, device ids 32-bit unsigned. Queries on a missing project, controller,
// page, device or specification answer a fixed default (empty text, 0, -1,
// false, an empty list or dictionary) and never fail.
class ControllerFacade
{
public:
    // The current format version of the files this program writes.
    static constexpr int kFileFormatVersion = 10;

    // The process-wide facade, created on first use with a controller in the
    // role of the application's name; destroyed at process exit.
    static ControllerFacade& getInstance();

    // A facade around a controller of the caller's (tests, benchmarks); the
    // controller must be initialised already.
    explicit ControllerFacade(std::unique_ptr<QZCController> controller);
    ControllerFacade(const ControllerFacade&) = delete;
    ControllerFacade& operator=(const ControllerFacade&) = delete;
    virtual ~ControllerFacade();

    QZCController& controller() const { return *m_controller; }

    // ---- Project lifecycle ----
    bool openProjectFile(const std::string& passCode, int accessLevel, const std::string& path);
    // A whole controller file held in memory; only in mode 1; closing it
    // later ends the program.
    bool openProjectFromData(const QByteArray& data);
    // Editor role: opens the project file at the path (import kind 0).
    bool importProject(int importKind, const std::string& passCode, int accessLevel, const std::string& path);
    // Editor role: reads a project file into `target` without opening it.
    bool importProjectForDesign(const std::string& passCode, int accessLevel, const std::string& path,
                                ProjectRoot& target);
    // The file's format version; 0 with the error reported to the observers.
    int checkProjectFile(const std::string& path);
    int checkProjectFileBasic(const std::string& path);
    bool closeProject();
    // Saves the open project as a controller file; every controller and page
    // of the project is written.
    bool saveProject(int controllerId, const std::string& path);
    bool saveControllerFile(int controllerId, const std::string& path);
    bool saveProjectAs(const std::string& path);
    void notifyProjectSavedAs(const std::string& path);
    // Editor role: one controller as a controller file.
    bool exportPanel(int controllerId, const std::string& path, int formatVersion);
    // Editor role: one controller as the bytes of a touch-panel export
    // (transferFile) or of a controller file (transferFiles).
    bool transferFile(int controllerId, std::vector<unsigned char>& bytes);
    bool transferFiles(int controllerId, std::vector<unsigned char>& bytes);
    std::string getProjectPath() const;
    bool isModified() const;
    void setModified();
    bool isOpenInProgress() const;
    int getOpenType() const;
    void setOpenType(int openType);
    // Merges sections of another project; the controllers and images are
    // moved out of the given lists. False when any of the three is missing.
    bool importSections(PanelsInfo* panels, DevicesInfo* devices, ImagesInfo* images);
    // Editor role: one property dictionary per dropped parameter.
    bool importDragAndDropData(const std::string& payload, DictionaryTypeList& dictionaries);

    // ---- Modes, windows and notifications ----
    int getMode() const;
    void setMode(int mode);
    void exitApplication();
    void minimizeWindow();
    void toggleMaximizeWindow();
    void notifySetupApplied();
    void notifyNetworkSettingsChanged();
    void notifyCurrentPageUpdated(int value);
    // Modes 3 and 4 only.
    void lockScreen();
    void stopScreenLock();
    // Modes 3 and 4 with the project's screen lock enabled only.
    void notifyUserActivity();
    // Modes 3 and 4: unlocks with the right code, else reports a wrong one.
    void unlockScreen(const std::string& code);
    // The guard every access-code attempt goes through (the screen's unlock
    // code and the project's pass codes), so the back-off after wrong codes
    // holds on every road.
    UnlockGuard& unlockGuard() const;

    // ---- Project-wide settings ----
    bool isScreenLockEnabled() const;
    int getScreenLockTime() const;
    int getScreenLockImageId() const;
    std::string getScreenLockImageText() const;
    void getScreenLockColor(int& red, int& green, int& blue, int& alpha) const;
    std::string getScreenUnlockCode() const;
    int getMonitoringServicePortNo() const;
    std::string getMonitoringServiceIPAddress() const;
    std::string getMonitoringServiceDestinationText() const;
    std::string getProjectAdminCode() const;
    std::string getProjectPowerUserCode() const;
    DictionaryType getMasterStyleProperties() const;
    void setMasterStyle(const DictionaryType& properties);
    void setScreenLockEnabled(bool enabled);
    void setScreenLockTime(int seconds);
    void setScreenLockImageId(int imageId);
    void setScreenLockImageText(const std::string& expansionMode);
    void setScreenLockColor(int red, int green, int blue, int alpha);
    void setScreenUnlockCode(const std::string& code);
    void setProjectAdminCode(const std::string& code);
    void setProjectPowerUserCode(const std::string& code);
    void setMonitoringServiceDestinationText(const std::string& destination);
    void setMonitoringServiceIPAddress(const std::string& address);
    void setMonitoringServicePortNo(int portNo);
    // Editor role: the master style as a style file, and back.
    bool exportMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles);
    bool importMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles);
    // Installs the style-file writer and reader the two calls above use
    // (they live above the controller).
    void setStyleFileHandlers(ControllerHooks::StyleFileExport exporter, ControllerHooks::StyleFileImport importer);

    // ---- Controllers (panels) and pages ----
    std::vector<int> getPanelIds() const;
    std::string getPanelName(int controllerId) const;
    std::vector<int> getPageIds(int controllerId) const;
    std::pair<int, int> getCurrentPanelAndPage() const;
    void jumpToPage(int controllerId, int pageId);
    int getControllerType(int controllerId) const;
    DictionaryType getPageProperties(int controllerId, int pageId) const;
    void applyPageProperties(int controllerId, int pageId, const DictionaryType& properties);
    int getHomePageId(int controllerId) const;
    int getPanelWidgetCount(int controllerId) const;
    bool isPageTitleUsed(int controllerId, const std::string& title) const;
    bool isPanelTitleUsed(const std::string& title) const;
    std::string getPanelTypeText(int controllerId) const;
    int getFallbackPageId(int controllerId) const;
    std::string getPageTitle(int controllerId, int pageId) const;
    std::string getPageName(int controllerId, int pageId) const;
    void setPageTitle(int controllerId, int pageId, const std::string& title);
    bool isPagePowerUserCodeEnabled(int controllerId, int pageId) const;
    void setPagePowerUserCodeEnabled(int controllerId, int pageId, bool enabled);
    int getPageWidgetCount(int controllerId, int pageId) const;
    void setHomePage(int controllerId, int pageId);
    void setPageOrder(int controllerId, const std::vector<int>& pageIds);
    void addPanel(const std::string& title, const std::string& typeText, const std::string& aspectRatioText,
                  const std::string& displaySize);
    void addPage(int controllerId, const std::string& title);
    void duplicatePanels(const std::vector<int>& controllerIds);
    void duplicatePages(int controllerId, const std::vector<int>& pageIds);
    void removePanel(int controllerId);
    void removePage(int controllerId, int pageId);
    // The controllers are moved out of the list into the project.
    void importPanels(PanelsInfo& panels);
    void notifyPageContentChanged(int value);

    // ---- Per-controller settings ----
    void setPanelTitle(int controllerId, const std::string& title);
    int getPanelWidth(int controllerId) const;
    int getPanelHeight(int controllerId) const;
    void setPanelWidth(int controllerId, int width);
    void setPanelHeight(int controllerId, int height);
    std::string getPanelAspectRatioText(int controllerId) const;
    void setPanelAspectRatio(int controllerId, const std::string& aspectRatioText);
    std::string getPanelDisplaySize(int controllerId) const;
    void setPanelDisplaySize(int controllerId, const std::string& displaySize);
    bool isFullScreenStyle(int controllerId) const;
    void setPanelFullScreenStyle(int controllerId, bool fullScreen);
    std::string getPanelInheritSetupPasswordText(int controllerId) const;
    void setPanelInheritSetupPassword(int controllerId, const std::string& settingText);
    std::string getPanelAdminCode(int controllerId) const;
    std::string getPanelPowerUserCode(int controllerId) const;
    void setPanelAdminCode(int controllerId, const std::string& code);
    void setPanelPowerUserCode(int controllerId, const std::string& code);
    bool isPanelInheritSetupScreenLock(int controllerId) const;
    void setPanelInheritSetupScreenLock(int controllerId, bool inherit);
    std::string getPanelScreenUnlockCode(int controllerId) const;
    void setPanelScreenUnlockCode(int controllerId, const std::string& code);
    std::string getPanelMonitoringServiceDestinationText(int controllerId) const;
    void setPanelMonitoringServiceDestination(int controllerId, const std::string& destination);
    std::string getPanelMonitoringServiceIPSettingText(int controllerId) const;
    void setPanelMonitoringServiceIPSetting(int controllerId, const std::string& setting);
    std::string getPanelMonitoringServiceIPAddress(int controllerId) const;
    void setPanelMonitoringServiceIPAddress(int controllerId, const std::string& address);
    int getPanelMonitoringServicePortNo(int controllerId) const;
    void setPanelMonitoringServicePortNo(int controllerId, int portNo);
    bool isWidgetSelectionBorderEnabled(int controllerId) const;
    void setPanelWidgetSelectionBorder(int controllerId, bool enabled);
    std::string getPanelComment(int controllerId) const;
    std::string getPanelAdminComment(int controllerId) const;
    void setPanelComment(int controllerId, const std::string& comment);
    void setPanelAdminComment(int controllerId, const std::string& comment);
    bool isPanelFileOperationsEnabled(int controllerId) const;
    void setPanelFileOperations(int controllerId, bool enabled);
    bool isPanelMenuAutoClose(int controllerId) const;
    void setPanelMenuAutoClose(int controllerId, bool autoClose);
    int getPanelAutoCloseTime(int controllerId) const;
    void setPanelAutoCloseTime(int controllerId, int seconds);
    bool isOfflineIndicatorEnabled(int controllerId) const;
    void setPanelOfflineIndicator(int controllerId, bool enabled);
    bool isNoAssignIndicatorEnabled(int controllerId) const;
    void setPanelNoAssignIndicator(int controllerId, bool enabled);

    // ---- Devices, network and ids ----
    std::vector<std::uint32_t> getDeviceIds() const;
    void getDeviceStatusList(DictionaryTypeList& entries) const;
    void getDeviceState(std::uint32_t deviceId);
    std::string getDeviceModelText(std::uint32_t deviceId) const;
    std::string getDeviceFriendlyName(std::uint32_t deviceId) const;
    void setDeviceFriendlyName(std::uint32_t deviceId, const std::string& name);
    bool isDeviceInProject(std::uint32_t deviceId) const;
    bool isDeviceIdTextInProject(const std::string& model, const std::string& idText, int kind) const;
    bool hasDeviceModel(const std::string& model, std::uint32_t deviceId) const;
    bool isDeviceOfModel(const std::string& model, std::uint32_t deviceId) const;
    bool isKnownModel(const std::string& model) const;
    void setDeviceOrder(const std::vector<std::uint32_t>& deviceIds);
    std::uint32_t addDevice(const std::string& model, const std::string& idText, int kind);
    bool addDeviceWithId(const std::string& model, std::uint32_t deviceId);
    void removeDevice(std::uint32_t deviceId);
    bool changeDeviceId(std::uint32_t deviceId, int kind, const std::string& idText);
    bool isDeviceInUse(std::uint32_t deviceId) const;
    std::vector<std::uint32_t> getUsedDeviceIds(int controllerId) const;
    void copyDevicesUsedByPanel(DevicesInfo& devices, int controllerId) const;
    void removeLostDevice(std::uint32_t deviceId);
    void retryConnection();
    void stopCommunication();
    // See QZCController::setCommunicationStartGate.
    void setCommunicationStartGate(ControllerHooks::CommunicationStartGate gate);
    void setCommunicationSettings(int unused, const std::string& ipAddress, const std::string& subnetMask,
                                  const std::string& macAddress);
    void clearNetworkAddresses();
    int getNetworkAddressCount() const;
    std::string getNetworkIPAddress(int index) const;
    std::string getNetworkMACAddress(int index) const;
    std::string getNetworkSubnetText(int index);
    std::string getNetworkInterfaceSubnetText();
    bool getNetworkAdapters(std::vector<Network::AdapterEntry>& adapters) const;
    std::uint32_t checkAddressText(const std::string& model, const std::string& idText, int kind) const;
    std::uint32_t parseIPAddress(const std::string& text) const;
    int classifyUnitId(std::uint32_t deviceId) const;
    std::string getUnitIdText(std::uint32_t deviceId) const;
    std::uint32_t getUnitIdLow16(std::uint32_t deviceId) const;

    // ---- Images ----
    std::vector<int> getImageIds() const;
    std::int64_t getTotalImageSize() const;
    std::string getImageName(int imageId) const;
    void setImageName(int imageId, const std::string& name);
    // The new image's id; -1 when the bytes are no image or cannot be stored.
    int addImage(const unsigned char* data, std::size_t length);
    void removeImage(int imageId);
    // The same as removeImage.
    void setImageData(int imageId);
    bool isImageInUse(int imageId) const;
    // Decodes the image's stored bytes into `pixmap`, at the picture's own
    // size, and writes their count to `length` when given (0 for an unknown
    // id or an image without bytes). The bytes are decoded by a picture
    // helper started for this call, within the process's picture deadline
    // (Pictures::PictureHelperProcess), which is killed before this
    // returns; no byte of them is parsed in this process. The pixmap stays
    // untouched when there are no bytes, and when the helper refused them,
    // failed or passed its deadline (the length is still their count).
    // Blocks its caller until the helper answers or its deadline passes.
    void loadImagePixmap(int imageId, QPixmap& pixmap, int* length) const;
    // A copy of the image's stored bytes; empty for an unknown id.
    QByteArray getImageData(int imageId) const;
    // Copies of the open project's images whose id `wanted` accepts, in
    // project order, taken under the project lock; nothing without a project.
    std::optional<std::vector<std::unique_ptr<ImageInfo>>> copyImages(
        const std::function<bool(int imageId)>& wanted) const;
    // Stores the images under free ids; `newIds` maps each image's id to the
    // id it is stored under. False when nothing was stored.
    bool addImages(std::vector<std::unique_ptr<ImageInfo>>& images, std::map<int, int>& newIds);

    // ---- Parameter queries (the device specification) ----
    void getChannelCaptions(Device::ChannelCaptionList& captions, const std::string& model,
                            const std::string& paramKey) const;
    std::int32_t contactValueForPhysical(const std::string& model, const std::string& paramKey,
                                         const std::string& text) const;
    std::string getCommandAddress(const std::string& model, const std::string& paramKey) const;
    std::string getBehavior(const std::string& model, const std::string& paramKey) const;
    std::string getCommForm(const std::string& model, const std::string& paramKey) const;
    bool isReadOnly(const std::string& model, const std::string& paramKey) const;
    // The raw device values of the parameter's table, in table order.
    const Device::IntegerList& getParameterValueTexts(const std::string& model, const std::string& paramKey) const;
    const Device::IntegerList& getContactValues(const std::string& model, const std::string& paramKey) const;
    std::string getParameterName(const std::string& model, const std::string& paramKey) const;
    const Device::TextList& getPhysicalValues(const std::string& model, const std::string& paramKey) const;
    std::string getInputUnit(const std::string& model, const std::string& paramKey) const;
    char getInputSiPrefix(const std::string& model, const std::string& paramKey) const;
    std::string getTableMeans(const std::string& model, const std::string& paramKey) const;
    std::string getMaximumValue(const std::string& model, const std::string& paramKey) const;
    std::string getMinimumValue(const std::string& model, const std::string& paramKey) const;
    void getScaleMap(Device::CoefficientMap& scale, const std::string& model, const std::string& paramKey,
                     const std::string& level) const;
    int getParameterValueIndex(const std::string& model, const std::string& paramKey, const std::string& text) const;
    std::string translateValue(const std::string& model, const std::string& paramKey, const std::string& text) const;
    bool hasAuto(const std::string& model) const;
    bool isInvertedOnOffTable(const std::string& model, const std::string& paramKey) const;
    bool isStatelessParameter(const std::string& model, const std::string& paramKey) const;
    // True when the specification marks the parameter as stateless.
    bool getSourceWidgetProperties(const std::string& model, const std::string& paramKey) const;
    std::string getChannelCountTable(const std::string& model, const std::string& paramKey, bool isX) const;
    std::int32_t getChannelNum(const std::string& model, const std::string& paramKey, bool isX) const;
    std::string getChannelLabel(const std::string& model, const std::string& paramKey, bool isX) const;
    // At most a bounded number of ids.
    void getAutoIdRange(Device::TextList& ids, const std::string& model) const;
    std::string getPhysicalValueAtRatio(const std::string& model, const std::string& paramKey, float ratio) const;

    // Editor role.
    std::string getChannelNameByNode(const std::string& model, const std::string& node, bool isX) const;
    std::int32_t getChannelNumByNode(const std::string& model, const std::string& node, bool isX) const;
    void listChannelLabels(Device::TextList& labels, const std::string& model, const std::string& paramKeyOrNode,
                           const std::string& channelName) const;
    // Nothing when the text is not one of the parameter's values.
    std::optional<std::int32_t> contactValueFromText(const std::string& model, const std::string& paramKey,
                                                     const std::string& text) const;
    std::optional<std::int32_t> findContactValueAt(const std::string& model, const std::string& paramKey,
                                                   std::uint32_t index) const;
    std::optional<std::int32_t> getContactValueAt(const std::string& model, const std::string& paramKey,
                                                  std::uint32_t index) const;
    std::string getAutoLabel(const std::string& model) const;
    std::string getAutoType(const std::string& model) const;
    void getAppearanceTree(Device::PropertyTree& tree, const std::string& model) const;
    void getClassifies(Device::TextList& classifies) const;
    void getModelsByClassify(Device::TextList& models, const std::string& classify) const;
    void writeNodeDescription(Device::PropertyTree& tree, const std::string& model, const std::string& node) const;
    std::string getBehaviorByNode(const std::string& model, const std::string& node) const;
    std::string getCommFormByNode(const std::string& model, const std::string& node) const;
    std::string getNameByNode(const std::string& model, const std::string& node) const;
    const Device::TextList& getPhysicalValuesByNode(const std::string& model, const std::string& node) const;
    std::string getTableName(const std::string& model, const std::string& paramKey) const;
    std::string getTableNameByNode(const std::string& model, const std::string& node) const;
    std::string getTableMeansByNode(const std::string& model, const std::string& node) const;
    std::string getPhysicalValueAt(const std::string& model, const std::string& paramKey, std::uint32_t index) const;
    std::string getPhysicalValueAtByNode(const std::string& model, const std::string& node,
                                         std::uint32_t index) const;
    std::string physicalValueForContact(const std::string& model, const std::string& paramKey,
                                        std::int32_t value) const;
    int positionOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const;
    int indexOfContactValue(const std::string& model, const std::string& paramKey, std::int32_t value) const;
    bool isSingleChannel(const std::string& model, const std::string& paramKey) const;
    bool isSingleChannelByNode(const std::string& model, const std::string& node) const;
    bool isRecalltExNode(const std::string& model, const std::string& node) const;
    bool isRecalltExParam(const std::string& model, const std::string& paramKey) const;
    std::string makeParamKeyForSameNode(const std::string& model, const std::string& paramKey,
                                        const ChannelSelection& selection) const;
    bool isNumberedCaption(const std::string& model, const std::string& captionName) const;
    // Fills the dictionary with the parameter of the node at the selected
    // channels; false without specification or parameter.
    bool buildParameterProperties(const std::string& model, const std::string& node,
                                  const ChannelSelection& selection, DictionaryType& properties) const;
    void applySourceWidgetProperties(const std::string& model, const std::string& paramKey,
                                     DictionaryType& properties) const;

    // ---- Parameter traffic (ControlParameter) ----
    void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                           IParamObserver* observer);
    void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                             IParamObserver* observer);
    void setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                           const std::string& address);
    void setParameterValueByStep(int listIndex, const std::string& commForm, std::uint32_t deviceId,
                                 const std::string& address, const std::string& paramKey, const std::string& model);
    void directPlay(const std::string& value, const std::string& commForm, const std::string& behavior,
                    std::uint32_t deviceId, const std::string& address);
    void sendCallControl(const std::string& value, int action, std::uint32_t deviceId, const std::string& address);
    // True when an answer is to come (see QZCController::requestListInfo).
    bool requestListInfo(int operation, int argument, std::uint32_t deviceId);
    void sendTransport(int operation, std::uint32_t deviceId);
    void recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                const std::string& address);
    std::string playDirect(const std::string& targetId, const std::string& path, const std::string& modeId,
                           bool fromTop, const std::string& interval) const;
    std::string getDirectPlayBehaviorCommand(const std::string& behaviorId) const;

    // ---- Observers ----
    void addGlobalObserver(IGlobalObserver* observer);
    void removeGlobalObserver(IGlobalObserver* observer);
    void addFileObserver(IFileObserver* observer);
    void removeFileObserver(IFileObserver* observer);
    void addDiscoveryObserver(IDiscoveryObserver* observer);
    void removeDiscoveryObserver(IDiscoveryObserver* observer);

    // ---- Widget and start-up helpers ----
    // Hands the specification to the controller, which keeps it alive.
    void setDeviceSpec(std::shared_ptr<const Device::CExtract> deviceSpec);
    std::string getWidgetTypeOfButton(const std::string& typeText) const;
    bool isLineEditReadOnlyType(const DictionaryType& properties) const;
    bool isComponentModel(const std::string& model) const;
    bool isPaletteItemAllowed(const std::string& itemText) const;
    bool isWidgetTypeSupported(const std::string& typeText) const;
    // The sample parameter a palette preview of the widget type shows; both
    // texts empty when there is none.
    void getWidgetPreviewValue(const std::string& widgetType, std::string& model, std::string& paramKey) const;
    std::string getNotAvailableText() const;
    int getCounter() const;
    int addToCounter(int amount);
    int subtractFromCounter(int amount);

private:
    std::unique_ptr<QZCController> m_controller;
};
