/*
 * Gives the user interface a single entry point to one QZCController, which is created and
 * initialized on the first getInstance() call and owned by the facade. Calls pass to the
 * controller, and their results come back unchanged unless this layer has a job of its own. Those
 * jobs are supplying the file format version, limiting screen lock notices to the operating modes,
 * converting the master style to and from dictionaries, refusing negative indexes, and copying or
 * decoding images. Project state lives in the controller, so the facade itself has nothing to keep
 * in step.
 */
#include "Controller/ControllerFacade.h"

#include "Controller/IGlobalObserver.h"
#include "Controller/QZCController.h"
#include "Controller/WidgetPreviewSample.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/ImageInfo.h"
#include "Model/ImagesInfo.h"
#include "Model/MasterStyleInfo.h"
#include "Model/ProjectRoot.h"
#include "Model/PropertyKeys.h"

// Qt headers last: Qt's "slots" keyword would break the model's headers.
#include "Pictures/Exchange/PictureHelperProcess.h"

#include <QPixmap>

#include <mutex>

namespace {

// Windowed and full-screen operation count alike; every other mode gives false, which silences the
// screen lock notices that depend on this test.
bool isOperating(int mode)
{
    return mode == ControllerMode::OperateWindow || mode == ControllerMode::OperateFullScreen;
}

// The project's master style as the property editor sees it: its widgets'
// dictionaries under PAGE_WIDGETS; empty without a style.
DictionaryType masterStyleToDictionary(const MasterStyleInfo* style)
{
    // Without a style the dictionary has no PAGE_WIDGETS entry at all, which differs from a style
    // without widgets, where the entry is set from its widget container.
    DictionaryType properties;
    if (style)
        properties.set(PAGE_WIDGETS, 0, widgetsToDictionaryList(0, style->Widgets.get()));
    return properties;
}

// A style made of the widgets under PAGE_WIDGETS; a dictionary without that
// list gives an empty style.
std::unique_ptr<MasterStyleInfo> masterStyleFromDictionary(const DictionaryType& properties)
{
    // Begins with a new style rather than the project's current one, so nothing of the old style
    // survives unless the dictionary carries it. The caller owns the result.
    auto style = std::make_unique<MasterStyleInfo>();
    widgetsFromDictionaryList(anyCastDictionaryListOrEmpty(properties.get(PAGE_WIDGETS)), style->Widgets.get());
    return style;
}

} // namespace

ControllerFacade& ControllerFacade::getInstance()
{
    // The language runs this initializer once, even when several threads arrive together. If it
    // throws, the instance stays unmade and the next call tries again. initialize() must not call
    // getInstance(), because entering the initialization of the same static again is undefined.
    static ControllerFacade instance([] {
        auto controller = std::make_unique<QZCController>();
        controller->initialize();
        return controller;
    }());
    return instance;
}

// Takes over the controller, which must not be null: the methods use the pointer without testing
// it.
ControllerFacade::ControllerFacade(std::unique_ptr<QZCController> controller)
    : m_controller(std::move(controller))
{
}

// Defined in this file, where QZCController is a complete type, as unique_ptr needs that to delete
// it.
ControllerFacade::~ControllerFacade() = default;

// ---- Project lifecycle ----------------------------------------------------------

bool ControllerFacade::openProjectFile(const std::string& passCode, int accessLevel, const std::string& path)
{
    // The format version is added here, so callers of the open, import and save methods do not
    // choose one. exportPanel() is different and takes it from its caller.
    return m_controller->openProjectFile(passCode, accessLevel, path, kFileFormatVersion);
}

bool ControllerFacade::openProjectFromData(const QByteArray& data)
{
    // The controller reads the array's own bytes without a copy made here; the pointer is good
    // only while `data` exists unchanged. The cast merely turns char into the unsigned char the
    // controller expects.
    return m_controller->openProjectFromData(reinterpret_cast<const unsigned char*>(data.constData()),
                                             static_cast<std::size_t>(data.size()));
}

bool ControllerFacade::importProject(int importKind, const std::string& passCode, int accessLevel,
                                     const std::string& path)
{
    // Uses the controller's guarded import, with the kind of import passed through as a plain
    // number.
    return m_controller->importProjectGuarded(importKind, passCode, accessLevel, path, kFileFormatVersion);
}

bool ControllerFacade::importProjectForDesign(const std::string& passCode, int accessLevel, const std::string& path,
                                              ProjectRoot& target)
{
    // Works on the ProjectRoot the caller supplies, which the caller goes on owning, and unlike
    // importProject() passes neither an import kind nor a format version.
    return m_controller->importProjectForDesign(passCode, accessLevel, path, target);
}

// The answer is a number, not a success flag, and is returned as the controller gives it. Compare
// it with the controller's codes instead of testing it as a boolean.
int ControllerFacade::checkProjectFile(const std::string& path)
{
    return m_controller->checkProjectFile(path);
}

int ControllerFacade::checkProjectFileBasic(const std::string& path)
{
    return m_controller->checkProjectFileBasic(path);
}

bool ControllerFacade::closeProject()
{
    return m_controller->closeProject();
}

// Goes through the same controller call as saveControllerFile(), with the same arguments and
// format version. A rule added to one of the two must be added to the other to keep them alike.
bool ControllerFacade::saveProject(int controllerId, const std::string& path)
{
    return m_controller->saveControllerFile(controllerId, path, kFileFormatVersion);
}

bool ControllerFacade::saveControllerFile(int controllerId, const std::string& path)
{
    return m_controller->saveControllerFile(controllerId, path, kFileFormatVersion);
}

// Needs no controller id, in contrast to the two save methods above. It also does not call
// notifyProjectSavedAs(), which is a separate step for the caller.
bool ControllerFacade::saveProjectAs(const std::string& path)
{
    return m_controller->saveProjectAs(path, kFileFormatVersion);
}

void ControllerFacade::notifyProjectSavedAs(const std::string& path)
{
    m_controller->notifyProjectSavedAs(path);
}

// The caller picks the format version here, and it is passed on even when it differs from
// kFileFormatVersion.
bool ControllerFacade::exportPanel(int controllerId, const std::string& path, int formatVersion)
{
    return m_controller->exportPanel(controllerId, path, formatVersion);
}

bool ControllerFacade::transferFile(int controllerId, std::vector<unsigned char>& bytes)
{
    // The touch-panel export's own format number.
    constexpr int touchPanelFormat = 16;
    // Passes the touch-panel number, 16, where transferFiles() passes kFileFormatVersion. The two
    // must not be merged, since a later change of the project format would then change the
    // touch-panel export as well.
    return m_controller->transferFile(controllerId, bytes, touchPanelFormat);
}

bool ControllerFacade::transferFiles(int controllerId, std::vector<unsigned char>& bytes)
{
    return m_controller->transferFiles(controllerId, bytes, kFileFormatVersion);
}

std::string ControllerFacade::getProjectPath() const
{
    return m_controller->getProjectPath();
}

bool ControllerFacade::isModified() const
{
    return m_controller->isModified();
}

void ControllerFacade::setModified()
{
    m_controller->setModified();
}

// Reads the controller's state for file operations, so a true answer should not be taken as proof
// that it is an open that is running.
bool ControllerFacade::isOpenInProgress() const
{
    return m_controller->isFileOperationInProgress();
}

int ControllerFacade::getOpenType() const
{
    return m_controller->getOpenType();
}

// The number is handed on as given; getOpenType() is the matching read.
void ControllerFacade::setOpenType(int openType)
{
    m_controller->setOpenType(openType);
}

// The three sections are passed as raw pointers and are not tested here, so a null one reaches the
// controller as null.
bool ControllerFacade::importSections(PanelsInfo* panels, DevicesInfo* devices, ImagesInfo* images)
{
    return m_controller->importSections(panels, devices, images);
}

// The payload is text from a drop, and the dictionaries come back through the caller's list; the
// boolean is the controller's verdict on the import.
bool ControllerFacade::importDragAndDropData(const std::string& payload, DictionaryTypeList& dictionaries)
{
    return m_controller->importDroppedParameters(payload, dictionaries);
}

// ---- Modes, windows and notifications -------------------------------------------

int ControllerFacade::getMode() const
{
    return m_controller->getMode();
}

// The screen lock methods below read the mode anew on each call, so they follow a mode change from
// their next call on.
void ControllerFacade::setMode(int mode)
{
    m_controller->setMode(mode);
}

// Asks the controller for the exit rather than ending the process here, so code after this call
// can still run.
void ControllerFacade::exitApplication()
{
    m_controller->requestExit();
}

// The facade holds no window. It asks the global observers to act, so a window reacts only when
// its observer has been added through addGlobalObserver().
void ControllerFacade::minimizeWindow()
{
    m_controller->forEachGlobalObserver([](IGlobalObserver& observer) { observer.minimizeWindow(); });
}

void ControllerFacade::toggleMaximizeWindow()
{
    m_controller->forEachGlobalObserver([](IGlobalObserver& observer) { observer.toggleMaximizeWindow(); });
}

void ControllerFacade::notifySetupApplied()
{
    m_controller->notifySetupApplied();
}

// Goes straight to the global observers, while notifySetupApplied() leaves it to the controller
// what to do.
void ControllerFacade::notifyNetworkSettingsChanged()
{
    m_controller->forEachGlobalObserver([](IGlobalObserver& observer) { observer.networkSettingsChanged(); });
}

void ControllerFacade::notifyCurrentPageUpdated(int value)
{
    m_controller->notifyCurrentPageUpdated(value);
}

// Ignored without a sign outside the operating modes. The enabled setting is not consulted, so an
// explicit lock request goes out even when isScreenLockEnabled() is false.
void ControllerFacade::lockScreen()
{
    if (isOperating(getMode()))
        m_controller->forEachGlobalObserver([](IGlobalObserver& observer) { observer.lockScreen(); });
}

// Bound to the operating modes like lockScreen(). When the mode has already left operation this
// does nothing, so a caller that wants the lock stopped has to call it before setMode().
void ControllerFacade::stopScreenLock()
{
    if (isOperating(getMode()))
        m_controller->forEachGlobalObserver([](IGlobalObserver& observer) { observer.stopScreenLock(); });
}

// The timer is restarted only in operation and with the screen lock enabled. The mode is tested
// first, so in other modes the setting is not even read.
void ControllerFacade::notifyUserActivity()
{
    if (isOperating(getMode()) && m_controller->isScreenLockEnabled())
        m_controller->forEachGlobalObserver([](IGlobalObserver& observer) { observer.resetScreenLockTimer(); });
}

// Has no mode test here, unlike the lock methods above; the code is compared by the controller and
// no result comes back.
void ControllerFacade::unlockScreen(const std::string& code)
{
    m_controller->unlockScreen(code);
}

// Hands out a reference to the controller's own guard, not a copy. It can be changed through the
// reference although this method is const, and it must not be used after the controller is gone.
UnlockGuard& ControllerFacade::unlockGuard() const
{
    return m_controller->unlockGuard();
}

// ---- Project-wide settings ------------------------------------------------------

bool ControllerFacade::isScreenLockEnabled() const
{
    return m_controller->isScreenLockEnabled();
}

int ControllerFacade::getScreenLockTime() const
{
    return m_controller->getScreenLockTime();
}

int ControllerFacade::getScreenLockImageId() const
{
    return m_controller->getScreenLockImageId();
}

std::string ControllerFacade::getScreenLockImageText() const
{
    return m_controller->getScreenLockImageText();
}

// The four colour parts come back through the references in the order red, green, blue, alpha, the
// same order setScreenLockColor() takes.
void ControllerFacade::getScreenLockColor(int& red, int& green, int& blue, int& alpha) const
{
    m_controller->getScreenLockColor(red, green, blue, alpha);
}

std::string ControllerFacade::getScreenUnlockCode() const
{
    return m_controller->getScreenUnlockCode();
}

int ControllerFacade::getMonitoringServicePortNo() const
{
    return m_controller->getMonitoringServicePortNo();
}

std::string ControllerFacade::getMonitoringServiceIPAddress() const
{
    return m_controller->getMonitoringServiceIPAddress();
}

std::string ControllerFacade::getMonitoringServiceDestinationText() const
{
    return m_controller->getMonitoringServiceDestinationText();
}

// Belongs to the whole project. The codes of a single panel are separate values, read through
// getPanelAdminCode() and getPanelPowerUserCode().
std::string ControllerFacade::getProjectAdminCode() const
{
    return m_controller->getProjectAdminCode();
}

std::string ControllerFacade::getProjectPowerUserCode() const
{
    return m_controller->getProjectPowerUserCode();
}

// Builds a new dictionary on each call. Editing the returned dictionary does not by itself change
// the project; the edited one has to go back through setMasterStyle().
DictionaryType ControllerFacade::getMasterStyleProperties() const
{
    return masterStyleToDictionary(m_controller->getMasterStyleInfo());
}

// Replaces the style as a whole. A dictionary without PAGE_WIDGETS does not mean "leave as it is":
// it becomes an empty style, and that is what the controller receives.
void ControllerFacade::setMasterStyle(const DictionaryType& properties)
{
    m_controller->setMasterStyle(masterStyleFromDictionary(properties));
}

void ControllerFacade::setScreenLockEnabled(bool enabled)
{
    m_controller->setScreenLockEnabled(enabled);
}

// The time is in seconds, with no limits applied at this level.
void ControllerFacade::setScreenLockTime(int seconds)
{
    m_controller->setScreenLockTime(seconds);
}

void ControllerFacade::setScreenLockImageId(int imageId)
{
    m_controller->setScreenLockImageId(imageId);
}

void ControllerFacade::setScreenLockImageText(const std::string& expansionMode)
{
    m_controller->setScreenLockImageText(expansionMode);
}

void ControllerFacade::setScreenLockColor(int red, int green, int blue, int alpha)
{
    m_controller->setScreenLockColor(red, green, blue, alpha);
}

void ControllerFacade::setScreenUnlockCode(const std::string& code)
{
    m_controller->setScreenUnlockCode(code);
}

void ControllerFacade::setProjectAdminCode(const std::string& code)
{
    m_controller->setProjectAdminCode(code);
}

void ControllerFacade::setProjectPowerUserCode(const std::string& code)
{
    m_controller->setProjectPowerUserCode(code);
}

void ControllerFacade::setMonitoringServiceDestinationText(const std::string& destination)
{
    m_controller->setMonitoringServiceDestinationText(destination);
}

void ControllerFacade::setMonitoringServiceIPAddress(const std::string& address)
{
    m_controller->setMonitoringServiceIPAddress(address);
}

void ControllerFacade::setMonitoringServicePortNo(int portNo)
{
    m_controller->setMonitoringServicePortNo(portNo);
}

// The boolean gives the outcome, while message and styles are the caller's own objects that the
// controller can write to.
bool ControllerFacade::exportMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles)
{
    return m_controller->exportMasterStyle(path, message, styles);
}

bool ControllerFacade::importMasterStyle(const std::string& path, std::string& message, DictionaryTypeList& styles)
{
    return m_controller->importMasterStyle(path, message, styles);
}

// Both handlers are set in one call, so an exporter cannot be replaced alone. They are moved on,
// which leaves the parameters here unusable afterwards.
void ControllerFacade::setStyleFileHandlers(ControllerHooks::StyleFileExport exporter,
                                            ControllerHooks::StyleFileImport importer)
{
    m_controller->setStyleFileHandlers(std::move(exporter), std::move(importer));
}

// ---- Controllers (panels) and pages ---------------------------------------------

std::vector<int> ControllerFacade::getPanelIds() const
{
    // These ids are what the other methods take as controllerId: a panel and a controller are the
    // same thing in this interface.
    return m_controller->getPanelIds();
}

std::string ControllerFacade::getPanelName(int controllerId) const
{
    return m_controller->getPanelName(controllerId);
}

std::vector<int> ControllerFacade::getPageIds(int controllerId) const
{
    return m_controller->getPageIds(controllerId);
}

// The pair holds the panel id first and the page id second, the order jumpToPage() takes them in.
std::pair<int, int> ControllerFacade::getCurrentPanelAndPage() const
{
    return m_controller->getCurrentPanelAndPage();
}

void ControllerFacade::jumpToPage(int controllerId, int pageId)
{
    m_controller->jumpToPage(controllerId, pageId);
}

// The type as a number; getPanelTypeText() gives the controller's text for it, which is the form
// addPanel() takes.
int ControllerFacade::getControllerType(int controllerId) const
{
    return m_controller->getControllerType(controllerId);
}

DictionaryType ControllerFacade::getPageProperties(int controllerId, int pageId) const
{
    return m_controller->getPageProperties(controllerId, pageId);
}

// The counterpart of getPageProperties(): read the dictionary there, change it and hand it back
// here with the same two ids.
void ControllerFacade::applyPageProperties(int controllerId, int pageId, const DictionaryType& properties)
{
    m_controller->applyPageProperties(controllerId, pageId, properties);
}

// The home page and the fallback page are two separate queries of the controller;
// getFallbackPageId() asks for the other one, so neither can stand in for the other.
int ControllerFacade::getHomePageId(int controllerId) const
{
    return m_controller->getPanelHomePage(controllerId);
}

// Counts over the whole panel; getPageWidgetCount() gives the number for one page.
int ControllerFacade::getPanelWidgetCount(int controllerId) const
{
    return m_controller->countWidgets(controllerId);
}

// Page titles are looked up within one panel, while isPanelTitleUsed() takes no id and so is not
// bound to a panel.
bool ControllerFacade::isPageTitleUsed(int controllerId, const std::string& title) const
{
    return m_controller->isPageTitleUsed(controllerId, title);
}

bool ControllerFacade::isPanelTitleUsed(const std::string& title) const
{
    return m_controller->isPanelTitleUsed(title);
}

std::string ControllerFacade::getPanelTypeText(int controllerId) const
{
    return m_controller->getControllerTypeText(controllerId);
}

int ControllerFacade::getFallbackPageId(int controllerId) const
{
    return m_controller->getPanelFallbackPage(controllerId);
}

std::string ControllerFacade::getPageTitle(int controllerId, int pageId) const
{
    return m_controller->getPageTitle(controllerId, pageId);
}

// Returns the page title, exactly as getPageTitle() does. Pages have no second name behind this
// method, so setPageTitle() is the setter for what both return.
std::string ControllerFacade::getPageName(int controllerId, int pageId) const
{
    return m_controller->getPageTitle(controllerId, pageId);
}

void ControllerFacade::setPageTitle(int controllerId, int pageId, const std::string& title)
{
    m_controller->setPageTitle(controllerId, pageId, title);
}

bool ControllerFacade::isPagePowerUserCodeEnabled(int controllerId, int pageId) const
{
    return m_controller->isPagePowerUserCodeEnabled(controllerId, pageId);
}

// Switches the power user code for a single page on or off. The code itself is not given here; it
// is set for the panel or for the project.
void ControllerFacade::setPagePowerUserCodeEnabled(int controllerId, int pageId, bool enabled)
{
    m_controller->setPagePowerUserCodeEnabled(controllerId, pageId, enabled);
}

int ControllerFacade::getPageWidgetCount(int controllerId, int pageId) const
{
    return m_controller->getPageWidgetCount(controllerId, pageId);
}

void ControllerFacade::setHomePage(int controllerId, int pageId)
{
    m_controller->setHomePage(controllerId, pageId);
}

// The list goes on as given, with no look here for missing, unknown or repeated ids, so a caller
// should build it from getPageIds().
void ControllerFacade::setPageOrder(int controllerId, const std::vector<int>& pageIds)
{
    m_controller->setPageOrder(controllerId, pageIds);
}

// Type, aspect ratio and display size are texts, as in the panel setters. No id is returned; a
// caller that needs the new panel has to find it through getPanelIds().
void ControllerFacade::addPanel(const std::string& title, const std::string& typeText,
                                const std::string& aspectRatioText, const std::string& displaySize)
{
    m_controller->addPanel(title, typeText, aspectRatioText, displaySize);
}

void ControllerFacade::addPage(int controllerId, const std::string& title)
{
    m_controller->addPage(controllerId, title);
}

// Takes a list, so several panels are duplicated by one controller call instead of one call each.
// The new ids are not returned.
void ControllerFacade::duplicatePanels(const std::vector<int>& controllerIds)
{
    m_controller->duplicatePanels(controllerIds);
}

void ControllerFacade::duplicatePages(int controllerId, const std::vector<int>& pageIds)
{
    m_controller->duplicatePages(controllerId, pageIds);
}

// Acts without a question or a return value; any confirmation has to happen before the call.
void ControllerFacade::removePanel(int controllerId)
{
    m_controller->removePanel(controllerId);
}

void ControllerFacade::removePage(int controllerId, int pageId)
{
    m_controller->removePage(controllerId, pageId);
}

// The panels are passed by a non-const reference, so the caller should not count on finding them
// unchanged afterwards.
void ControllerFacade::importPanels(PanelsInfo& panels)
{
    m_controller->importPanels(panels);
}

void ControllerFacade::notifyPageContentChanged(int value)
{
    m_controller->notifyPageContentChanged(value);
}

// ---- Per-controller settings ----------------------------------------------------

void ControllerFacade::setPanelTitle(int controllerId, const std::string& title)
{
    // The title is stored as the panel's name: it is read back through getPanelName() and not
    // through a getter named after the title.
    m_controller->setPanelName(controllerId, title);
}

int ControllerFacade::getPanelWidth(int controllerId) const
{
    return m_controller->getPanelWidth(controllerId);
}

int ControllerFacade::getPanelHeight(int controllerId) const
{
    return m_controller->getPanelHeight(controllerId);
}

// Width and height are set by separate calls. Changing both passes through a moment with the new
// width and the old height, which observers of the controller may see.
void ControllerFacade::setPanelWidth(int controllerId, int width)
{
    m_controller->setPanelWidth(controllerId, width);
}

void ControllerFacade::setPanelHeight(int controllerId, int height)
{
    m_controller->setPanelHeight(controllerId, height);
}

// The ratio is a text of its own. It is not worked out here from getPanelWidth() and
// getPanelHeight(), and setting it does not touch those two in this layer.
std::string ControllerFacade::getPanelAspectRatioText(int controllerId) const
{
    return m_controller->getPanelAspectRatioText(controllerId);
}

void ControllerFacade::setPanelAspectRatio(int controllerId, const std::string& aspectRatioText)
{
    m_controller->setPanelAspectRatioText(controllerId, aspectRatioText);
}

std::string ControllerFacade::getPanelDisplaySize(int controllerId) const
{
    return m_controller->getPanelDisplaySize(controllerId);
}

void ControllerFacade::setPanelDisplaySize(int controllerId, const std::string& displaySize)
{
    m_controller->setPanelDisplaySize(controllerId, displaySize);
}

// The read side of setPanelFullScreenStyle(); it tells of the panel's style setting, not of the
// mode the program runs in, which getMode() gives.
bool ControllerFacade::isFullScreenStyle(int controllerId) const
{
    return m_controller->isFullScreenStyle(controllerId);
}

void ControllerFacade::setPanelFullScreenStyle(int controllerId, bool fullScreen)
{
    m_controller->setPanelFullScreenStyle(controllerId, fullScreen);
}

// Whether the panel inherits the password setup is kept as a text, whereas the screen lock
// counterpart, isPanelInheritSetupScreenLock(), is a boolean. Callers have to compare with the
// setting's texts.
std::string ControllerFacade::getPanelInheritSetupPasswordText(int controllerId) const
{
    return m_controller->getPanelInheritSetupPasswordText(controllerId);
}

void ControllerFacade::setPanelInheritSetupPassword(int controllerId, const std::string& settingText)
{
    m_controller->setPanelInheritSetupPasswordText(controllerId, settingText);
}

// Asks for the panel's code only. This layer does not look at the inherit setting or fall back to
// getProjectAdminCode(), so a caller choosing between the two codes must do so itself.
std::string ControllerFacade::getPanelAdminCode(int controllerId) const
{
    return m_controller->getPanelAdminCode(controllerId);
}

std::string ControllerFacade::getPanelPowerUserCode(int controllerId) const
{
    return m_controller->getPanelPowerUserCode(controllerId);
}

void ControllerFacade::setPanelAdminCode(int controllerId, const std::string& code)
{
    m_controller->setPanelAdminCode(controllerId, code);
}

void ControllerFacade::setPanelPowerUserCode(int controllerId, const std::string& code)
{
    m_controller->setPanelPowerUserCode(controllerId, code);
}

bool ControllerFacade::isPanelInheritSetupScreenLock(int controllerId) const
{
    return m_controller->isPanelInheritSetupScreenlock(controllerId);
}

// Sets only the inherit switch; the panel's own unlock code is a separate value, handled by
// setPanelScreenUnlockCode().
void ControllerFacade::setPanelInheritSetupScreenLock(int controllerId, bool inherit)
{
    m_controller->setPanelInheritSetupScreenlock(controllerId, inherit);
}

std::string ControllerFacade::getPanelScreenUnlockCode(int controllerId) const
{
    return m_controller->getPanelScreenUnlockCode(controllerId);
}

void ControllerFacade::setPanelScreenUnlockCode(int controllerId, const std::string& code)
{
    m_controller->setPanelScreenUnlockCode(controllerId, code);
}

std::string ControllerFacade::getPanelMonitoringServiceDestinationText(int controllerId) const
{
    return m_controller->getPanelMonitoringServiceDestinationText(controllerId);
}

// Sets the destination text, one of four separate values for the panel's monitoring service, next
// to the IP setting text, the IP address and the port. Each has its own call, so changing the
// whole target takes several.
void ControllerFacade::setPanelMonitoringServiceDestination(int controllerId, const std::string& destination)
{
    m_controller->setPanelMonitoringServiceDestinationText(controllerId, destination);
}

// The IP setting is a text apart from the address itself, which
// getPanelMonitoringServiceIPAddress() returns.
std::string ControllerFacade::getPanelMonitoringServiceIPSettingText(int controllerId) const
{
    return m_controller->getPanelMonitoringServiceIPSettingText(controllerId);
}

void ControllerFacade::setPanelMonitoringServiceIPSetting(int controllerId, const std::string& setting)
{
    m_controller->setPanelMonitoringServiceIPSettingText(controllerId, setting);
}

std::string ControllerFacade::getPanelMonitoringServiceIPAddress(int controllerId) const
{
    return m_controller->getPanelMonitoringServiceIPAddress(controllerId);
}

void ControllerFacade::setPanelMonitoringServiceIPAddress(int controllerId, const std::string& address)
{
    m_controller->setPanelMonitoringServiceIPAddress(controllerId, address);
}

int ControllerFacade::getPanelMonitoringServicePortNo(int controllerId) const
{
    return m_controller->getPanelMonitoringServicePortNo(controllerId);
}

// The port is a plain int and is not limited here to the range of port numbers, 0 to 65535.
void ControllerFacade::setPanelMonitoringServicePortNo(int controllerId, int portNo)
{
    m_controller->setPanelMonitoringServicePortNo(controllerId, portNo);
}

bool ControllerFacade::isWidgetSelectionBorderEnabled(int controllerId) const
{
    return m_controller->isWidgetSelectionBorderEnabled(controllerId);
}

// Read back through isWidgetSelectionBorderEnabled(), whose name lacks the word Panel although it
// is a panel setting too.
void ControllerFacade::setPanelWidgetSelectionBorder(int controllerId, bool enabled)
{
    m_controller->setPanelWidgetSelectionBorder(controllerId, enabled);
}

std::string ControllerFacade::getPanelComment(int controllerId) const
{
    return m_controller->getPanelComment(controllerId);
}

// A second comment, kept apart from getPanelComment(); each has its own setter, so writing one
// leaves the other to its own call.
std::string ControllerFacade::getPanelAdminComment(int controllerId) const
{
    return m_controller->getPanelAdminComment(controllerId);
}

void ControllerFacade::setPanelComment(int controllerId, const std::string& comment)
{
    m_controller->setPanelComment(controllerId, comment);
}

void ControllerFacade::setPanelAdminComment(int controllerId, const std::string& comment)
{
    m_controller->setPanelAdminComment(controllerId, comment);
}

bool ControllerFacade::isPanelFileOperationsEnabled(int controllerId) const
{
    return m_controller->isPanelFileOperationsEnabled(controllerId);
}

void ControllerFacade::setPanelFileOperations(int controllerId, bool enabled)
{
    m_controller->setPanelFileOperations(controllerId, enabled);
}

// Only the switch; the delay is a separate value in seconds, read through getPanelAutoCloseTime().
bool ControllerFacade::isPanelMenuAutoClose(int controllerId) const
{
    return m_controller->isPanelMenuAutoClose(controllerId);
}

void ControllerFacade::setPanelMenuAutoClose(int controllerId, bool autoClose)
{
    m_controller->setPanelMenuAutoClose(controllerId, autoClose);
}

int ControllerFacade::getPanelAutoCloseTime(int controllerId) const
{
    return m_controller->getPanelAutoCloseTime(controllerId);
}

void ControllerFacade::setPanelAutoCloseTime(int controllerId, int seconds)
{
    m_controller->setPanelAutoCloseTime(controllerId, seconds);
}

bool ControllerFacade::isOfflineIndicatorEnabled(int controllerId) const
{
    return m_controller->isOfflineIndicatorEnabled(controllerId);
}

// Read back through isOfflineIndicatorEnabled(). The indicator for missing assignments is a
// separate switch with its own pair of methods below.
void ControllerFacade::setPanelOfflineIndicator(int controllerId, bool enabled)
{
    m_controller->setPanelOfflineIndicator(controllerId, enabled);
}

bool ControllerFacade::isNoAssignIndicatorEnabled(int controllerId) const
{
    return m_controller->isNoAssignIndicatorEnabled(controllerId);
}

void ControllerFacade::setPanelNoAssignIndicator(int controllerId, bool enabled)
{
    m_controller->setPanelNoAssignIndicator(controllerId, enabled);
}

// ---- Devices, network and ids ---------------------------------------------------

std::vector<std::uint32_t> ControllerFacade::getDeviceIds() const
{
    // The ids identify devices in the other calls of this section, and their order is what
    // setDeviceOrder() sets.
    return m_controller->getDeviceIds();
}

// The entries are delivered through the caller's list, so it is best passed empty: this layer does
// not clear it first.
void ControllerFacade::getDeviceStatusList(DictionaryTypeList& entries) const
{
    m_controller->getDeviceStatusList(entries);
}

// Returns nothing in spite of its name. It only passes the request on, so the state cannot be read
// from this call.
void ControllerFacade::getDeviceState(std::uint32_t deviceId)
{
    m_controller->getDeviceState(deviceId);
}

std::string ControllerFacade::getDeviceModelText(std::uint32_t deviceId) const
{
    return m_controller->getDeviceModelText(deviceId);
}

std::string ControllerFacade::getDeviceFriendlyName(std::uint32_t deviceId) const
{
    return m_controller->getDeviceFriendlyName(deviceId);
}

void ControllerFacade::setDeviceFriendlyName(std::uint32_t deviceId, const std::string& name)
{
    m_controller->setDeviceFriendlyName(deviceId, name);
}

bool ControllerFacade::isDeviceInProject(std::uint32_t deviceId) const
{
    return m_controller->isDeviceInProject(deviceId);
}

// Tests an id still in text form, together with its model and kind, as addDevice() takes them.
// isDeviceInProject() is the test for an id that is already a number.
bool ControllerFacade::isDeviceIdTextInProject(const std::string& model, const std::string& idText, int kind) const
{
    return m_controller->isAddressInProject(model, idText, kind);
}

// The same controller check as isDeviceOfModel(): whether the device with this id is of the given
// model. The two names are kept in step only by both calling isDeviceModel().
bool ControllerFacade::hasDeviceModel(const std::string& model, std::uint32_t deviceId) const
{
    return m_controller->isDeviceModel(model, deviceId);
}

bool ControllerFacade::isDeviceOfModel(const std::string& model, std::uint32_t deviceId) const
{
    return m_controller->isDeviceModel(model, deviceId);
}

// Asks about the model name alone; no device of that model has to be in the project.
bool ControllerFacade::isKnownModel(const std::string& model) const
{
    return m_controller->isKnownModel(model);
}

void ControllerFacade::setDeviceOrder(const std::vector<std::uint32_t>& deviceIds)
{
    m_controller->setDeviceOrder(deviceIds);
}

// For an id entered as text; the number returned is the device id for later calls. With the number
// already at hand, addDeviceWithId() is the direct way and answers with a boolean.
std::uint32_t ControllerFacade::addDevice(const std::string& model, const std::string& idText, int kind)
{
    return m_controller->addDevice(model, idText, kind);
}

bool ControllerFacade::addDeviceWithId(const std::string& model, std::uint32_t deviceId)
{
    return m_controller->addDeviceWithId(model, deviceId);
}

// Does not ask isDeviceInUse() first, so a caller that wants to protect devices used by widgets
// has to make that check beforehand.
void ControllerFacade::removeDevice(std::uint32_t deviceId)
{
    m_controller->removeDevice(deviceId);
}

// The kind comes before the id text here, the reverse of addDevice(). After a change the device
// may answer to another id, so an id kept by the caller should be looked up again.
bool ControllerFacade::changeDeviceId(std::uint32_t deviceId, int kind, const std::string& idText)
{
    return m_controller->changeDeviceId(deviceId, kind, idText);
}

bool ControllerFacade::isDeviceInUse(std::uint32_t deviceId) const
{
    return m_controller->isDeviceInUse(deviceId);
}

// Limited to one panel, unlike isDeviceInUse(), which names no panel.
std::vector<std::uint32_t> ControllerFacade::getUsedDeviceIds(int controllerId) const
{
    return m_controller->getPanelDeviceIds(controllerId);
}

void ControllerFacade::copyDevicesUsedByPanel(DevicesInfo& devices, int controllerId) const
{
    // When the controller gives no list, the caller's `devices` keeps what it had. Otherwise its
    // whole content is replaced, not added to, and moving avoids a second copy of the list.
    if (std::unique_ptr<DevicesInfo> used = m_controller->makePanelDevicesInfo(controllerId))
        devices = std::move(*used);
}

void ControllerFacade::removeLostDevice(std::uint32_t deviceId)
{
    m_controller->removeLostDevice(deviceId);
}

void ControllerFacade::retryConnection()
{
    m_controller->retryConnection();
}

void ControllerFacade::stopCommunication()
{
    m_controller->stopCommunication();
}

// The gate is a callable that the controller receives by move. It has to be set before
// communication starts if it is to have a say in that start.
void ControllerFacade::setCommunicationStartGate(ControllerHooks::CommunicationStartGate gate)
{
    m_controller->setCommunicationStartGate(std::move(gate));
}

// All four values go to the controller in this order, the first included, so the signature has to
// stay in step with the controller's.
void ControllerFacade::setCommunicationSettings(int unused, const std::string& ipAddress,
                                                const std::string& subnetMask, const std::string& macAddress)
{
    m_controller->setCommunicationSettings(unused, ipAddress, subnetMask, macAddress);
}

// The index-based getters below count into the lists cleared here, so an index taken before this
// call must not be used after it.
void ControllerFacade::clearNetworkAddresses()
{
    m_controller->clearNetworkLists();
}

int ControllerFacade::getNetworkAddressCount() const
{
    return m_controller->getNetworkAddressCount();
}

std::string ControllerFacade::getNetworkIPAddress(int index) const
{
    // A negative index gets an empty text before the cast, since -1 as std::size_t would become
    // the largest possible index. Indexes past the end are left to the controller.
    return index < 0 ? std::string() : m_controller->getNetworkIPAddress(static_cast<std::size_t>(index));
}

std::string ControllerFacade::getNetworkMACAddress(int index) const
{
    // The same guard as for the IP address, so that one index gives matching answers from the
    // address, MAC and subnet getters.
    return index < 0 ? std::string() : m_controller->getNetworkMACAddress(static_cast<std::size_t>(index));
}

std::string ControllerFacade::getNetworkSubnetText(int index)
{
    return index < 0 ? std::string() : m_controller->getNetworkSubnetText(static_cast<std::size_t>(index));
}

// Takes no index, in contrast to getNetworkSubnetText(), which gives the text of one list entry.
std::string ControllerFacade::getNetworkInterfaceSubnetText()
{
    return m_controller->getNetworkInterfaceSubnetText();
}

bool ControllerFacade::getNetworkAdapters(std::vector<Network::AdapterEntry>& adapters) const
{
    return m_controller->getNetworkAdapters(adapters);
}

// Returns a number made from the text for the given model and kind, and takes the same three
// arguments as addDevice(), so a dialog can test an entry before adding the device.
std::uint32_t ControllerFacade::checkAddressText(const std::string& model, const std::string& idText, int kind) const
{
    return m_controller->checkAddressText(model, idText, kind);
}

std::uint32_t ControllerFacade::parseIPAddress(const std::string& text) const
{
    // A static function of the controller, like the unit id helpers that follow: the answer comes
    // from the argument and not from the controller object this facade holds.
    return QZCController::parseIPAddress(text);
}

int ControllerFacade::classifyUnitId(std::uint32_t deviceId) const
{
    return QZCController::classifyUnitId(deviceId);
}

std::string ControllerFacade::getUnitIdText(std::uint32_t deviceId) const
{
    return QZCController::getUnitIdText(deviceId);
}

// By its name gives the low 16 bits of the id, returned in a 32-bit type; on that reading
// 0x00120034 gives 0x0034.
std::uint32_t ControllerFacade::getUnitIdLow16(std::uint32_t deviceId) const
{
    return QZCController::getUnitIdLow16(deviceId);
}

// ---- Images ----------------------------------------------------------------------

std::vector<int> ControllerFacade::getImageIds() const
{
    return m_controller->getImageIds();
}

// The sum is a 64-bit number, so it can pass the 2 GB limit of the int sizes used for single
// images here.
std::int64_t ControllerFacade::getTotalImageSize() const
{
    return m_controller->getTotalImageSize();
}

std::string ControllerFacade::getImageName(int imageId) const
{
    return m_controller->getImageName(imageId);
}

void ControllerFacade::setImageName(int imageId, const std::string& name)
{
    m_controller->setImageName(imageId, name);
}

// Expects a valid pointer to `length` bytes that stay readable during the call. The result is the
// controller's number for the new image, by which the other image methods address it.
int ControllerFacade::addImage(const unsigned char* data, std::size_t length)
{
    return m_controller->addImage(data, length);
}

void ControllerFacade::removeImage(int imageId)
{
    m_controller->removeImage(imageId);
}

void ControllerFacade::setImageData(int imageId)
{
    m_controller->removeImage(imageId);
}

bool ControllerFacade::isImageInUse(int imageId) const
{
    return m_controller->isImageInUse(imageId);
}

QByteArray ControllerFacade::getImageData(int imageId) const
{
    // Start values that mean "no image": if the controller sets no pointer, the method ends with
    // an empty array instead of reading through an unset one.
    const unsigned char* data = nullptr;
    std::size_t length = 0;
    m_controller->getImageData(imageId, data, length);
    // This constructor copies the bytes, so the result no longer depends on the controller's
    // storage and stays valid when the image is removed.
    return data ? QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(length)) : QByteArray();
}

void ControllerFacade::loadImagePixmap(int imageId, QPixmap& pixmap, int* length) const
{
    const QByteArray bytes = getImageData(imageId);
    // The length is reported before any decoding, so the caller learns the stored size in bytes
    // even when the picture cannot be shown. It is 0 for a missing image, and a null pointer skips
    // it.
    if (length)
        *length = bytes.size();
    // Returning here leaves the pixmap as the caller passed it, and saves starting the helper for
    // nothing.
    if (bytes.isEmpty())
        return;
    // Decoding is handed to PictureHelperProcess instead of loading the bytes into a QPixmap here,
    // so the picture data is not parsed in this method.
    const Pictures::PictureHelperProcess::Answer answer = Pictures::PictureHelperProcess::decodeOnce(bytes);
    // Both conditions are needed: the check has to be Ok and there must be an actual image. If
    // either is missing the pixmap keeps its old content, so callers that reuse one should clear
    // it first.
    if (answer.check == Common::PictureCheck::Ok && !answer.image.isNull())
        pixmap.convertFromImage(answer.image);
}

std::optional<std::vector<std::unique_ptr<ImageInfo>>> ControllerFacade::copyImages(
    const std::function<bool(int imageId)>& wanted) const
{
    // Held until the copies are complete, so the list cannot change during the loop for those who
    // take the same lock. `wanted` runs under it too: it should be quick, and being recursive the
    // lock can be taken again from the callback on this thread.
    std::lock_guard<std::recursive_mutex> lock(m_controller->projectLock());
    const ImagesInfo* images = m_controller->getImagesInfo();
    // No image section gives nullopt, while a section in which nothing is wanted gives an empty
    // vector, so the caller can tell the two apart.
    if (!images)
        return std::nullopt;
    std::vector<std::unique_ptr<ImageInfo>> copies;
    for (const auto& image : images->images) {
        // Empty slots are skipped before `wanted` is asked. The clones keep the order of the
        // project's list, belong to the caller and can be used after the lock is released.
        if (image && wanted(image->ImageId))
            copies.push_back(image->clone());
    }
    return copies;
}

// Takes the element type that copyImages() delivers, so copied images can be passed on here. The
// vector is not const and may be changed by the call, and newIds is the caller's map for the ids.
bool ControllerFacade::addImages(std::vector<std::unique_ptr<ImageInfo>>& images, std::map<int, int>& newIds)
{
    return m_controller->addImages(images, newIds);
}

// ---- Parameter queries ----------------------------------------------------------

void ControllerFacade::getChannelCaptions(Device::ChannelCaptionList& captions, const std::string& model,
                                          const std::string& paramKey) const
{
    m_controller->getChannelCaptions(captions, model, paramKey);
}

// The result is a plain number, which leaves no separate sign for a text without a match. Where
// that matters, contactValueFromText() returns an optional.
std::int32_t ControllerFacade::contactValueForPhysical(const std::string& model, const std::string& paramKey,
                                                       const std::string& text) const
{
    return m_controller->contactValueForPhysical(model, paramKey, text);
}

std::string ControllerFacade::getCommandAddress(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getCommandAddress(model, paramKey);
}

// The text is the sort of value that registerParameter(), unregisterParameter() and directPlay()
// take as `behavior`; the parameter's key and model lead to it.
std::string ControllerFacade::getBehavior(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getBehavior(model, paramKey);
}

// Gives the form text for a parameter; the sending methods such as setParameterValue() and
// recall() expect a value of this name.
std::string ControllerFacade::getCommForm(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getCommForm(model, paramKey);
}

bool ControllerFacade::isReadOnly(const std::string& model, const std::string& paramKey) const
{
    return m_controller->isReadOnly(model, paramKey);
}

// Despite the word Texts the list holds integers. It is returned by reference, so a caller that
// wants to keep it beyond the current use should make a copy.
const Device::IntegerList& ControllerFacade::getParameterValueTexts(const std::string& model,
                                                                    const std::string& paramKey) const
{
    return m_controller->getParameterValueTexts(model, paramKey);
}

// Returns the same list as getParameterValueTexts(); the controller has one list for both names.
const Device::IntegerList& ControllerFacade::getContactValues(const std::string& model,
                                                              const std::string& paramKey) const
{
    return m_controller->getParameterValueTexts(model, paramKey);
}

std::string ControllerFacade::getParameterName(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getParameterName(model, paramKey);
}

// The text side of the parameter's values, again a reference rather than a copy. The integers are
// in getContactValues().
const Device::TextList& ControllerFacade::getPhysicalValues(const std::string& model,
                                                            const std::string& paramKey) const
{
    return m_controller->getPhysicalValues(model, paramKey);
}

std::string ControllerFacade::getInputUnit(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getInputUnit(model, paramKey);
}

char ControllerFacade::getInputSiPrefix(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getInputSiPrefix(model, paramKey);
}

std::string ControllerFacade::getTableMeans(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getTableMeans(model, paramKey);
}

// The limits are texts, as is getMinimumValue(). They must be converted before a comparison,
// because as texts "10" sorts before "9".
std::string ControllerFacade::getMaximumValue(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getMaximumValue(model, paramKey);
}

std::string ControllerFacade::getMinimumValue(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getMinimumValue(model, paramKey);
}

void ControllerFacade::getScaleMap(Device::CoefficientMap& scale, const std::string& model,
                                   const std::string& paramKey, const std::string& level) const
{
    m_controller->getScaleMap(scale, model, paramKey, level);
}

// Looks for the place of a text in the parameter's values and returns a signed number, which must
// be tested before it is used as an unsigned index.
int ControllerFacade::getParameterValueIndex(const std::string& model, const std::string& paramKey,
                                             const std::string& text) const
{
    return m_controller->getParameterValueIndex(model, paramKey, text);
}

std::string ControllerFacade::translateValue(const std::string& model, const std::string& paramKey,
                                             const std::string& text) const
{
    return m_controller->translateValue(model, paramKey, text);
}

bool ControllerFacade::hasAuto(const std::string& model) const
{
    return m_controller->hasAuto(model);
}

bool ControllerFacade::isInvertedOnOffTable(const std::string& model, const std::string& paramKey) const
{
    return m_controller->isInvertedOnOffTable(model, paramKey);
}

bool ControllerFacade::isStatelessParameter(const std::string& model, const std::string& paramKey) const
{
    return m_controller->isStatelessParameter(model, paramKey);
}

// Only answers yes or no. Writing the properties into a dictionary is the work of
// applySourceWidgetProperties().
bool ControllerFacade::getSourceWidgetProperties(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getSourceWidgetProperties(model, paramKey);
}

// isX selects one of two channel directions, as in the other channel queries. A caller that needs
// both has to ask twice.
std::string ControllerFacade::getChannelCountTable(const std::string& model, const std::string& paramKey,
                                                   bool isX) const
{
    return m_controller->getChannelCountTable(model, paramKey, isX);
}

std::int32_t ControllerFacade::getChannelNum(const std::string& model, const std::string& paramKey, bool isX) const
{
    return m_controller->getChannelNum(model, paramKey, isX);
}

std::string ControllerFacade::getChannelLabel(const std::string& model, const std::string& paramKey, bool isX) const
{
    return m_controller->getChannelLabel(model, paramKey, isX);
}

void ControllerFacade::getAutoIdRange(Device::TextList& ids, const std::string& model) const
{
    m_controller->getAutoIdRange(ids, model);
}

// The ratio is handed on as a float without being limited here, so a slider position should be
// brought into its range by the caller.
std::string ControllerFacade::getPhysicalValueAtRatio(const std::string& model, const std::string& paramKey,
                                                      float ratio) const
{
    return m_controller->getPhysicalValueAtRatio(model, paramKey, ratio);
}

std::string ControllerFacade::getChannelNameByNode(const std::string& model, const std::string& node, bool isX) const
{
    return m_controller->getChannelNameByNode(model, node, isX);
}

// The variants ending in ByNode start from a node of the model instead of a parameter key. They
// serve callers that have not yet chosen channels and so have no key.
std::int32_t ControllerFacade::getChannelNumByNode(const std::string& model, const std::string& node, bool isX) const
{
    return m_controller->getChannelNumByNode(model, node, isX);
}

// The third argument may be a parameter key or a node; the facade does not tell them apart and
// leaves that to the controller.
void ControllerFacade::listChannelLabels(Device::TextList& labels, const std::string& model,
                                         const std::string& paramKeyOrNode, const std::string& channelName) const
{
    m_controller->listChannelLabels(labels, model, paramKeyOrNode, channelName);
}

// An empty optional means that the text has no value. Testing for 0 would be wrong, since 0 can be
// a real contact value.
std::optional<std::int32_t> ControllerFacade::contactValueFromText(const std::string& model,
                                                                   const std::string& paramKey,
                                                                   const std::string& text) const
{
    return m_controller->contactValueFromText(model, paramKey, text);
}

// Has the same arguments and result type as getContactValueAt() but uses another controller query,
// so the two should not be swapped without comparing those queries.
std::optional<std::int32_t> ControllerFacade::findContactValueAt(const std::string& model,
                                                                 const std::string& paramKey,
                                                                 std::uint32_t index) const
{
    return m_controller->findContactValueAt(model, paramKey, index);
}

std::optional<std::int32_t> ControllerFacade::getContactValueAt(const std::string& model,
                                                                const std::string& paramKey,
                                                                std::uint32_t index) const
{
    return m_controller->getContactValueAt(model, paramKey, index);
}

std::string ControllerFacade::getAutoLabel(const std::string& model) const
{
    return m_controller->getAutoLabel(model);
}

std::string ControllerFacade::getAutoType(const std::string& model) const
{
    return m_controller->getAutoType(model);
}

// The tree belongs to the caller and is written to by the controller; writeNodeDescription() works
// in the same way for a single node.
void ControllerFacade::getAppearanceTree(Device::PropertyTree& tree, const std::string& model) const
{
    m_controller->getAppearanceTree(tree, model);
}

void ControllerFacade::getClassifies(Device::TextList& classifies) const
{
    m_controller->getClassifies(classifies);
}

// The classify text should be one that getClassifies() delivers: first the groups are listed, then
// the models of a chosen group.
void ControllerFacade::getModelsByClassify(Device::TextList& models, const std::string& classify) const
{
    m_controller->getModelsByClassify(models, classify);
}

void ControllerFacade::writeNodeDescription(Device::PropertyTree& tree, const std::string& model,
                                            const std::string& node) const
{
    m_controller->writeNodeDescription(tree, model, node);
}

std::string ControllerFacade::getBehaviorByNode(const std::string& model, const std::string& node) const
{
    return m_controller->getBehaviorByNode(model, node);
}

std::string ControllerFacade::getCommFormByNode(const std::string& model, const std::string& node) const
{
    return m_controller->getCommFormByNode(model, node);
}

std::string ControllerFacade::getNameByNode(const std::string& model, const std::string& node) const
{
    return m_controller->getNameByNode(model, node);
}

const Device::TextList& ControllerFacade::getPhysicalValuesByNode(const std::string& model,
                                                                  const std::string& node) const
{
    return m_controller->getPhysicalValuesByNode(model, node);
}

std::string ControllerFacade::getTableName(const std::string& model, const std::string& paramKey) const
{
    return m_controller->getTableName(model, paramKey);
}

std::string ControllerFacade::getTableNameByNode(const std::string& model, const std::string& node) const
{
    return m_controller->getTableNameByNode(model, node);
}

std::string ControllerFacade::getTableMeansByNode(const std::string& model, const std::string& node) const
{
    return m_controller->getTableMeansByNode(model, node);
}

// The index is unsigned, so a negative int passed by mistake arrives as a very large number
// instead of being caught as in the network getters.
std::string ControllerFacade::getPhysicalValueAt(const std::string& model, const std::string& paramKey,
                                                 std::uint32_t index) const
{
    return m_controller->getPhysicalValueAt(model, paramKey, index);
}

std::string ControllerFacade::getPhysicalValueAtByNode(const std::string& model, const std::string& node,
                                                       std::uint32_t index) const
{
    return m_controller->getPhysicalValueAtByNode(model, node, index);
}

// The opposite direction of contactValueForPhysical(): from the device's number to the text shown
// for it.
std::string ControllerFacade::physicalValueForContact(const std::string& model, const std::string& paramKey,
                                                      std::int32_t value) const
{
    return m_controller->physicalValueForContact(model, paramKey, value);
}

// Not the same query as indexOfContactValue(), though the arguments and the result type are alike;
// a caller must stay with the one whose numbering it uses.
int ControllerFacade::positionOfContactValue(const std::string& model, const std::string& paramKey,
                                             std::int32_t value) const
{
    return m_controller->positionOfContactValue(model, paramKey, value);
}

int ControllerFacade::indexOfContactValue(const std::string& model, const std::string& paramKey,
                                          std::int32_t value) const
{
    return m_controller->indexOfContactValue(model, paramKey, value);
}

bool ControllerFacade::isSingleChannel(const std::string& model, const std::string& paramKey) const
{
    return m_controller->isSingleChannel(model, paramKey);
}

bool ControllerFacade::isSingleChannelByNode(const std::string& model, const std::string& node) const
{
    return m_controller->isSingleChannelByNode(model, node);
}

bool ControllerFacade::isRecalltExNode(const std::string& model, const std::string& node) const
{
    return m_controller->isRecalltExNode(model, node);
}

bool ControllerFacade::isRecalltExParam(const std::string& model, const std::string& paramKey) const
{
    return m_controller->isRecalltExParam(model, paramKey);
}

// Makes a key for other channels of the node that paramKey belongs to, so a widget can change
// channel without choosing its node again.
std::string ControllerFacade::makeParamKeyForSameNode(const std::string& model, const std::string& paramKey,
                                                      const ChannelSelection& selection) const
{
    return m_controller->makeParamKeyForSameNode(model, paramKey, selection);
}

bool ControllerFacade::isNumberedCaption(const std::string& model, const std::string& captionName) const
{
    return QZCController::isNumberedCaption(model, captionName);
}

bool ControllerFacade::buildParameterProperties(const std::string& model, const std::string& node,
                                                const ChannelSelection& selection, DictionaryType& properties) const
{
    // The same call that getWidgetPreviewValue() uses: it turns a node and a choice of channels
    // into widget properties. The boolean should be tested before the dictionary is relied on.
    return m_controller->makeNodeAssignment(model, node, selection, properties);
}

void ControllerFacade::applySourceWidgetProperties(const std::string& model, const std::string& paramKey,
                                                   DictionaryType& properties) const
{
    m_controller->applySourceWidgetProperties(model, paramKey, properties);
}

// ---- Parameter traffic ----------------------------------------------------------

void ControllerFacade::registerParameter(std::uint32_t deviceId, const std::string& address,
                                         const std::string& behavior, IParamObserver* observer)
{
    // The observer goes in as a raw pointer. It has to be unregistered before it is destroyed,
    // with the same device id, address and behavior as given here.
    m_controller->registerParameter(deviceId, address, behavior, observer);
}

void ControllerFacade::unregisterParameter(std::uint32_t deviceId, const std::string& address,
                                           const std::string& behavior, IParamObserver* observer)
{
    m_controller->unregisterParameter(deviceId, address, behavior, observer);
}

void ControllerFacade::setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                                         const std::string& address)
{
    // The value is the integer sent for the parameter, not its display text;
    // contactValueFromText() finds it for a text.
    m_controller->setParameterValue(value, commForm, deviceId, address);
}

// Takes a place in a list instead of a value. That place needs the parameter key and model to
// become a value, which is why this call has two more arguments than setParameterValue().
void ControllerFacade::setParameterValueByStep(int listIndex, const std::string& commForm, std::uint32_t deviceId,
                                               const std::string& address, const std::string& paramKey,
                                               const std::string& model)
{
    m_controller->setParameterValueByStep(listIndex, commForm, deviceId, address, paramKey, model);
}

// Acts on a device and returns nothing. playDirect(), with nearly the same name, only returns a
// text.
void ControllerFacade::directPlay(const std::string& value, const std::string& commForm, const std::string& behavior,
                                  std::uint32_t deviceId, const std::string& address)
{
    m_controller->directPlay(value, commForm, behavior, deviceId, address);
}

void ControllerFacade::sendCallControl(const std::string& value, int action, std::uint32_t deviceId,
                                       const std::string& address)
{
    m_controller->sendCallControl(value, action, deviceId, address);
}

// The boolean concerns the request; the list itself is not returned by this call.
bool ControllerFacade::requestListInfo(int operation, int argument, std::uint32_t deviceId)
{
    return m_controller->requestListInfo(operation, argument, deviceId);
}

void ControllerFacade::sendTransport(int operation, std::uint32_t deviceId)
{
    m_controller->sendTransport(operation, deviceId);
}

void ControllerFacade::recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                              const std::string& address)
{
    m_controller->recall(value, commForm, deviceId, address);
}

// Puts a text together through a static controller function from its five arguments. No device id
// is involved, so nothing is addressed to a device here.
std::string ControllerFacade::playDirect(const std::string& targetId, const std::string& path,
                                         const std::string& modeId, bool fromTop, const std::string& interval) const
{
    return QZCController::playDirect(targetId, path, modeId, fromTop, interval);
}

std::string ControllerFacade::getDirectPlayBehaviorCommand(const std::string& behaviorId) const
{
    return QZCController::getDirectPlayBehaviorCommand(behaviorId);
}

// ---- Observers -------------------------------------------------------------------

void ControllerFacade::addGlobalObserver(IGlobalObserver* observer)
{
    // These observers receive the window, network and screen lock calls sent from this class. They
    // are held by raw pointer, so each must be removed before it is destroyed.
    m_controller->addGlobalObserver(observer);
}

void ControllerFacade::removeGlobalObserver(IGlobalObserver* observer)
{
    m_controller->removeGlobalObserver(observer);
}

// File observers form a list of their own: adding an object here does not make it a global or a
// discovery observer, and each role needs its own removal.
void ControllerFacade::addFileObserver(IFileObserver* observer)
{
    m_controller->addFileObserver(observer);
}

void ControllerFacade::removeFileObserver(IFileObserver* observer)
{
    m_controller->removeFileObserver(observer);
}

void ControllerFacade::addDiscoveryObserver(IDiscoveryObserver* observer)
{
    m_controller->addDiscoveryObserver(observer);
}

void ControllerFacade::removeDiscoveryObserver(IDiscoveryObserver* observer)
{
    m_controller->removeDiscoveryObserver(observer);
}

// ---- Widget and start-up helpers ------------------------------------------------

void ControllerFacade::setDeviceSpec(std::shared_ptr<const Device::CExtract> deviceSpec)
{
    // The specification is shared and const: it stays alive as long as someone holds it, and
    // moving the pointer saves a change of the reference count.
    m_controller->setDeviceSpec(std::move(deviceSpec));
}

// Resolves a type text to the type the controller treats as effective, which may differ from the
// text passed in.
std::string ControllerFacade::getWidgetTypeOfButton(const std::string& typeText) const
{
    return m_controller->getEffectiveWidgetType(typeText);
}

// Decides from a widget's properties and not from its type text alone, so the dictionary has to be
// filled before asking.
bool ControllerFacade::isLineEditReadOnlyType(const DictionaryType& properties) const
{
    return m_controller->isLineEditWidget(properties);
}

bool ControllerFacade::isComponentModel(const std::string& model) const
{
    return QZCController::isComponentModel(model);
}

bool ControllerFacade::isPaletteItemAllowed(const std::string& itemText) const
{
    return m_controller->isPaletteItemAllowed(itemText);
}

bool ControllerFacade::isWidgetTypeSupported(const std::string& typeText) const
{
    return m_controller->isWidgetTypeSupported(typeText);
}

// Finds the model and parameter key with which a widget type is previewed. On return both are set
// or both are empty. widgetType must not be the same string object as either output, because the
// outputs are cleared before it is read.
void ControllerFacade::getWidgetPreviewValue(const std::string& widgetType, std::string& model,
                                             std::string& paramKey) const
{
    // Cleared first so that the early returns below cannot leave values from an earlier call.
    model.clear();
    paramKey.clear();
    // A widget type without a sample gives null, and the caller then sees two empty texts.
    const WidgetPreviewSample* sample = WidgetPreviewSample::find(widgetType);
    if (!sample)
        return;
    DictionaryType properties;
    // The returned flag is not used; whether the assignment worked is judged below by the key it
    // should have written.
    m_controller->makeNodeAssignment(WidgetPreviewSample::model(), sample->node, sample->channels, properties);
    // A missing entry becomes an empty text here, so an absent key and an empty one are treated
    // alike.
    const std::string key = anyCastStringOrEmpty(properties.get(WIDGET_CONTROL_PARAMETERID));
    if (key.empty())
        return;
    // The outputs are written only now that the key is known, so a model is not returned without a
    // parameter.
    model = WidgetPreviewSample::model();
    paramKey = key;
}

std::string ControllerFacade::getNotAvailableText() const
{
    return QZCController::getNotAvailableText();
}

int ControllerFacade::getCounter() const
{
    return m_controller->getCounter();
}

// The amount is passed with its sign, and the controller's number is returned, as it is by
// subtractFromCounter(). A caller can use that result instead of following up with getCounter().
int ControllerFacade::addToCounter(int amount)
{
    return m_controller->addToCounter(amount);
}

int ControllerFacade::subtractFromCounter(int amount)
{
    return m_controller->subtractFromCounter(amount);
}
