// Project-wide, controller and page settings of QZCController: queries that
// answer a fixed default when anything on the way is missing, and setters
// that change one field under the project lock.

#include "Controller/QZCController.h"

#include "Controller/IFileObserver.h"
#include "Model/Converters/ModelDictionaryConverters.h"
#include "Model/Enumerations.h"
#include "Model/ProjectRoot.h"

#include <algorithm>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Port that the two monitoring port queries answer when the project or the controller's settings
// cannot be reached. A port stored in the settings is returned as it stands, even 0, so this value
// never replaces one that was set.
constexpr int kDefaultMonitoringPort = 50081;

// Runs `change` on the panel's settings under the project lock; nothing when
// they are missing. True when something was changed.
template <class Change>
bool changePanelGlobal(const QZCController& controller, int panelId, Change change)
{
    // The lock is taken before the lookup, so another thread that respects it cannot swap the
    // settings between finding and changing them. It is recursive: a caller that already holds the
    // project lock may still come through here.
    Guard lock(controller.projectLock());
    PanelGlobal* global = controller.getPanelGlobal(panelId);
    if (!global)
        return false;
    // `change` runs at once and is not kept, so the callers' lambdas can safely capture their
    // arguments by reference.
    change(*global);
    return true;
}

// The same for the project's settings.
template <class Change>
bool changeProjectGlobal(const QZCController& controller, Change change)
{
    // The guard ends with this function, so a caller that reacts to the result, as the setters do
    // with setModified(), does so after this guard is released.
    Guard lock(controller.projectLock());
    ProjectGlobal* global = controller.getProjectGlobal();
    if (!global)
        return false;
    change(*global);
    return true;
}

// The field of the panel's settings, or `fallback`.
template <class Read, class Value>
Value readPanelGlobal(const QZCController& controller, int panelId, Read read, Value fallback)
{
    // A missing project, controller or settings object all lead to the same `fallback`, so the
    // caller cannot tell them apart. The result type is that of `fallback`; the port, size and
    // time readers cast to int so that both branches have one type.
    const PanelGlobal* global = controller.getPanelGlobal(panelId);
    return global ? read(*global) : fallback;
}

} // namespace

// ---- Model objects ----------------------------------------------------------

ProjectConfig* QZCController::getProjectConfig(const ProjectRoot* project)
{
    // The project keeps ownership of Config. The pointer is borrowed and must not outlive the
    // project it came from.
    return project ? project->Config.get() : nullptr;
}

// Start of the lookup chain: project, Config, then Global or Controllers, then one controller, its
// Global or Pages, and at last one page. Each link answers null when the one before it did, so a
// caller needs a single null test on the final result.
ProjectConfig* QZCController::getProjectConfig() const
{
    return getProjectConfig(m_project.get());
}

// The const of this method does not reach the settings themselves: Global.get() hands out an
// object that can be changed. The setters rely on that when they edit the project through these
// lookups.
ProjectGlobal* QZCController::getProjectGlobal() const
{
    const ProjectConfig* config = getProjectConfig();
    return config ? config->Global.get() : nullptr;
}

PanelsInfo* QZCController::getPanelsInfo() const
{
    const ProjectConfig* config = getProjectConfig();
    return config ? config->Controllers.get() : nullptr;
}

PanelInfo* QZCController::getPanelInfo(int panelId) const
{
    const PanelsInfo* panels = getPanelsInfo();
    return panels ? panels->findPanelInfo(panelId) : nullptr;
}

// readPanelGlobal and changePanelGlobal both start here. Null covers a missing project, a
// controller that was not found and one without settings, so a new controller property needs no
// tests of its own for these cases.
PanelGlobal* QZCController::getPanelGlobal(int panelId) const
{
    const PanelInfo* panel = getPanelInfo(panelId);
    return panel ? panel->Global.get() : nullptr;
}

PagesInfo* QZCController::getPagesInfo(int panelId) const
{
    const PanelInfo* panel = getPanelInfo(panelId);
    return panel ? panel->Pages.get() : nullptr;
}

PageInfo* QZCController::getPageInfo(int panelId, int pageId) const
{
    const PagesInfo* pages = getPagesInfo(panelId);
    return pages ? pages->findPageInfo(pageId) : nullptr;
}

const MasterStyleInfo* QZCController::getMasterStyleInfo() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? global->MasterStyle.get() : nullptr;
}

// ScreenLock is optional inside the settings, so null can also mean a project that simply has
// none. The screen lock queries and setters below test it separately for the same reason.
ScreenLockInfo* QZCController::getScreenLockInfo() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? global->ScreenLock.get() : nullptr;
}

std::string QZCController::getNotAvailableText()
{
    return notAvailableText();
}

// ---- Project-wide settings --------------------------------------------------

std::string QZCController::getProjectAdminCode() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? global->getAdminCode() : std::string();
}

std::string QZCController::getProjectPowerUserCode() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? global->getPowerUserCode() : std::string();
}

std::string QZCController::getScreenUnlockCode() const
{
    const ProjectGlobal* global = getProjectGlobal();
    // `&&` binds tighter than `?:`, so the settings and their ScreenLock are both tested before
    // the code is read.
    return global && global->ScreenLock ? global->ScreenLock->getScreenUnlockCode() : std::string();
}

// Leaves the four references untouched when the project, its ScreenLock or its Color is missing.
// The caller must fill them with the defaults it wants before the call.
void QZCController::getScreenLockColor(int& red, int& green, int& blue, int& alpha) const
{
    const ProjectGlobal* global = getProjectGlobal();
    if (!global || !global->ScreenLock || !global->ScreenLock->Color)
        return;
    const ColorInfo& color = *global->ScreenLock->Color;
    red = color.Red;
    green = color.Green;
    blue = color.Blue;
    alpha = color.Alpha;
}

// Reads the image's expansion mode as text, the counterpart of setScreenLockImageText. Empty text
// is the answer when there is no project, ScreenLock or Image.
std::string QZCController::getScreenLockImageText() const
{
    const ProjectGlobal* global = getProjectGlobal();
    if (!global || !global->ScreenLock || !global->ScreenLock->Image)
        return std::string();
    return global->ScreenLock->Image->getExpansionMode();
}

bool QZCController::isScreenLockEnabled() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global && global->ScreenLock && global->ScreenLock->Enable;
}

// -1 marks a time that cannot be read and must not be used as a duration. A stored time comes back
// unchanged, 0 included.
int QZCController::getScreenLockTime() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global && global->ScreenLock ? global->ScreenLock->ScreenLockTime : -1;
}

// -1 has two sources: some object on the way to the image is missing, or setScreenLockImageId
// stored -1 itself.
int QZCController::getScreenLockImageId() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global && global->ScreenLock && global->ScreenLock->Image ? global->ScreenLock->Image->ImageId : -1;
}

std::string QZCController::getMonitoringServiceDestinationText() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? global->getMonitoringServiceDestinationText() : std::string();
}

std::string QZCController::getMonitoringServiceIPAddress() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? global->getMonitoringServiceIPAddress() : std::string();
}

int QZCController::getMonitoringServicePortNo() const
{
    const ProjectGlobal* global = getProjectGlobal();
    return global ? global->QZMonitoringServicePortNo : kDefaultMonitoringPort;
}

// Every project-wide setter marks the project modified, the pass codes
// included: an operator who changes a code must be asked to save it. Without
// a project nothing is marked.
void QZCController::setProjectAdminCode(const std::string& code)
{
    // The field is written under the lock, and setModified() follows once changeProjectGlobal has
    // returned. The helper marks nothing by itself, so a new project-wide setter has to keep this
    // pairing.
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) { global.AdminCode = code; }))
        setModified();
}

void QZCController::setProjectPowerUserCode(const std::string& code)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) { global.PowerUserCode = code; }))
        setModified();
}

void QZCController::setScreenUnlockCode(const std::string& code)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) {
            // The ScreenLock is tested inside the lambda so that the test and the write happen
            // under the same lock.
            if (global.ScreenLock)
                global.ScreenLock->ScreenUnlockCode = code;
        }))
        setModified();
}

void QZCController::setScreenLockEnabled(bool enabled)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) {
            if (global.ScreenLock)
                global.ScreenLock->Enable = enabled;
        }))
        setModified();
}

// Stores the number as given. Any limit on the time has to be applied by the caller.
void QZCController::setScreenLockTime(int seconds)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) {
            if (global.ScreenLock)
                global.ScreenLock->ScreenLockTime = seconds;
        }))
        setModified();
}

void QZCController::setScreenLockColor(int red, int green, int blue, int alpha)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) {
            // A new ColorInfo takes the place of the old one, so this also works when the
            // ScreenLock had no Color yet. A pointer to the former colour must not be used after
            // this.
            if (global.ScreenLock)
                global.ScreenLock->Color.reset(std::make_unique<ColorInfo>(red, green, blue, alpha));
        }))
        setModified();
}

void QZCController::setScreenLockImageId(int imageId)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) {
            if (global.ScreenLock && global.ScreenLock->Image) {
                global.ScreenLock->Image->ImageId = imageId;
                // Id and Enable change together: -1 stores "no image" and switches the image off,
                // while 0 or 12 switches it on. Code that writes ImageId elsewhere has to keep the
                // two in step.
                global.ScreenLock->Image->Enable = imageId != -1;
            }
        }))
        setModified();
}

void QZCController::setScreenLockImageText(const std::string& expansionMode)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) {
            // The settings hold the enumeration value, not the caller's text. What an unknown text
            // turns into is decided by expansionModeFromString.
            if (global.ScreenLock && global.ScreenLock->Image)
                global.ScreenLock->Image->ExpansionMode = expansionModeFromString(expansionMode);
        }))
        setModified();
}

void QZCController::setMonitoringServiceDestinationText(const std::string& destination)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) {
            global.QZMonitoringServiceDestination = qzCentreDestinationTypeFromString(destination);
        }))
        setModified();
}

void QZCController::setMonitoringServiceIPAddress(const std::string& address)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) { global.QZMonitoringServiceIPAddress = address; }))
        setModified();
}

void QZCController::setMonitoringServicePortNo(int portNo)
{
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) { global.QZMonitoringServicePortNo = portNo; }))
        setModified();
}

// Takes ownership of the style. Null is refused before the lock is taken, so an existing master
// style cannot be cleared this way.
void QZCController::setMasterStyle(std::unique_ptr<MasterStyleInfo> style)
{
    if (!style)
        return;
    // The lambda moves `style` out of the parameter, so it can run only once and `style` must not
    // be read afterwards. Without a project the lambda does not run and the style is destroyed
    // along with the parameter.
    if (changeProjectGlobal(*this, [&](ProjectGlobal& global) { global.MasterStyle.reset(std::move(style)); }))
        setModified();
}

// ---- Controllers ------------------------------------------------------------

std::vector<int> QZCController::getPanelIds() const
{
    // The ids come in ControllerOrder, the sequence setPanelOrder writes. The caller gets a copy,
    // which later reordering does not change.
    const PanelsInfo* panels = getPanelsInfo();
    return panels ? std::vector<int>(panels->ControllerOrder.begin(), panels->ControllerOrder.end())
                  : std::vector<int>();
}

// Takes the first stored controller, not the first of ControllerOrder, so it can differ from the
// start of getPanelIds(): with controllers 1 and 2 stored and an order of 2, 1 it answers 1. 0
// means there is none.
int QZCController::getFirstPanelId() const
{
    const PanelsInfo* panels = getPanelsInfo();
    if (!panels || panels->panels.empty() || !panels->panels.front())
        return 0;
    return panels->panels.front()->ControllerId;
}

std::string QZCController::getPanelName(int panelId) const
{
    const PanelInfo* panel = getPanelInfo(panelId);
    return panel ? panel->getTitle() : std::string();
}

std::string QZCController::getControllerTypeText(int panelId) const
{
    const PanelInfo* panel = getPanelInfo(panelId);
    return panel ? controllerTypeToString(panel->Type) : std::string();
}

// Maps the resource id of the type to a number: 1 for tile, 2 for QZTOUCH, 0 for anything else,
// including an unknown controller, whose type text is empty. setPanelHomePage compares with 2 and
// getPageProperties passes the number on, so the values cannot be renumbered here alone.
int QZCController::getControllerType(int panelId) const
{
    const std::string type = getControllerTypeText(panelId);
    if (type == "ID_RESSTR_LISTS_CONTROLLERTYPE_TILE")
        return 1;
    if (type == "ID_RESSTR_LISTS_CONTROLLERTYPE_QZTOUCH")
        return 2;
    return 0;
}

bool QZCController::isFullScreenStyle(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.FullScreenStyle; }, false);
}

bool QZCController::isNoAssignIndicatorEnabled(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.NoAssignIndicator; }, false);
}

bool QZCController::isOfflineIndicatorEnabled(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.OfflineIndicator; }, false);
}

bool QZCController::isWidgetSelectionBorderEnabled(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.WidgetSelectionBorder; }, false);
}

std::string QZCController::getPanelAdminCode(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.getAdminCode(); }, std::string());
}

std::string QZCController::getPanelPowerUserCode(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.getPowerUserCode(); }, std::string());
}

std::string QZCController::getPanelScreenUnlockCode(int panelId) const
{
    // Two defaults are needed: the last argument covers missing settings, while the one in the
    // lambda covers settings that exist but have no ScreenLock.
    return readPanelGlobal(
        *this, panelId,
        [](const PanelGlobal& g) { return g.ScreenLock ? g.ScreenLock->getScreenUnlockCode() : std::string(); },
        std::string());
}

std::string QZCController::getPanelMonitoringServiceIPAddress(int panelId) const
{
    return readPanelGlobal(
        *this, panelId, [](const PanelGlobal& g) { return g.getMonitoringServiceIPAddress(); }, std::string());
}

int QZCController::getPanelMonitoringServicePortNo(int panelId) const
{
    return readPanelGlobal(
        *this, panelId, [](const PanelGlobal& g) { return static_cast<int>(g.QZMonitoringServicePortNo); },
        kDefaultMonitoringPort);
}

std::string QZCController::getPanelMonitoringServiceDestinationText(int panelId) const
{
    return readPanelGlobal(
        *this, panelId, [](const PanelGlobal& g) { return g.getMonitoringServiceDestinationText(); }, std::string());
}

std::string QZCController::getPanelMonitoringServiceIPSettingText(int panelId) const
{
    return readPanelGlobal(
        *this, panelId, [](const PanelGlobal& g) { return g.getMonitoringServiceIPSettingText(); }, std::string());
}

std::string QZCController::getPanelAspectRatioText(int panelId) const
{
    return readPanelGlobal(
        *this, panelId, [](const PanelGlobal& g) { return aspectRatioToString(g.DisplayAspectRatio); }, std::string());
}

std::string QZCController::getPanelDisplaySize(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.DisplaySize; }, std::string());
}

// An unknown controller has no size: -1, as the facade promises.
int QZCController::getPanelWidth(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return static_cast<int>(g.Width); }, -1);
}

int QZCController::getPanelHeight(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return static_cast<int>(g.Height); }, -1);
}

std::string QZCController::getPanelInheritSetupPasswordText(int panelId) const
{
    return readPanelGlobal(
        *this, panelId, [](const PanelGlobal& g) { return g.getInheritSetupPassword(); }, std::string());
}

// The only flag among the controller settings whose default is true: an unknown controller counts
// as inheriting. The other flags answer false.
bool QZCController::isPanelInheritSetupScreenlock(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.InheritSetupScreenlock; }, true);
}

bool QZCController::isPanelMenuAutoClose(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.MenuAutoClose; }, false);
}

// 0 is both the default and a value that can be stored, so it does not show whether the controller
// exists.
int QZCController::getPanelAutoCloseTime(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return static_cast<int>(g.AutoCloseTime); }, 0);
}

bool QZCController::isPanelFileOperationsEnabled(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.FileOperations; }, false);
}

std::string QZCController::getPanelComment(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.getComment(); }, std::string());
}

std::string QZCController::getPanelAdminComment(int panelId) const
{
    return readPanelGlobal(*this, panelId, [](const PanelGlobal& g) { return g.getAdminComment(); }, std::string());
}

// Without a pages object the home page is 0, whereas getPanelFallbackPage answers -1. One shared
// test for "no page" would therefore miss one of them.
int QZCController::getPanelHomePage(int panelId) const
{
    const PagesInfo* pages = getPagesInfo(panelId);
    return pages ? pages->HomePage : 0;
}

int QZCController::getPanelFallbackPage(int panelId) const
{
    const PagesInfo* pages = getPagesInfo(panelId);
    return pages ? pages->FallbackPage : -1;
}

// The pass codes of a controller mark the project modified; the other
// controller settings follow the property editor, which saves on its own.
void QZCController::setPanelAdminCode(int panelId, const std::string& code)
{
    if (changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.AdminCode = code; }))
        setModified();
}

void QZCController::setPanelPowerUserCode(int panelId, const std::string& code)
{
    if (changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.PowerUserCode = code; }))
        setModified();
}

void QZCController::setPanelScreenUnlockCode(int panelId, const std::string& code)
{
    if (changePanelGlobal(*this, panelId, [&](PanelGlobal& g) {
            if (g.ScreenLock)
                g.ScreenLock->ScreenUnlockCode = code;
        }))
        setModified();
}

// The helper's result is dropped here and in the setters that follow, up to setPanelAdminComment,
// so a call for an unknown controller passes without any sign.
void QZCController::setPanelFullScreenStyle(int panelId, bool fullScreen)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.FullScreenStyle = fullScreen; });
}

void QZCController::setPanelMonitoringServiceIPAddress(int panelId, const std::string& address)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.QZMonitoringServiceIPAddress = address; });
}

void QZCController::setPanelMonitoringServicePortNo(int panelId, int portNo)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.QZMonitoringServicePortNo = portNo; });
}

void QZCController::setPanelMonitoringServiceDestinationText(int panelId, const std::string& destination)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) {
        g.QZMonitoringServiceDestination = qzCentreDestinationTypeFromString(destination);
    });
}

void QZCController::setPanelMonitoringServiceIPSettingText(int panelId, const std::string& setting)
{
    changePanelGlobal(*this, panelId,
                      [&](PanelGlobal& g) { g.QZMonitoringServiceIPSetting = qzCentreIpSettingTypeFromString(setting); });
}

// aspectRatioFromString undoes what getPanelAspectRatioText does; the settings keep the
// enumeration value and not the text.
void QZCController::setPanelAspectRatioText(int panelId, const std::string& aspectRatio)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.DisplayAspectRatio = aspectRatioFromString(aspectRatio); });
}

// DisplaySize is a text of its own. Changing it leaves Width, Height and the aspect ratio as they
// were, and their setters leave this text alone.
void QZCController::setPanelDisplaySize(int panelId, const std::string& displaySize)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.DisplaySize = displaySize; });
}

// The width is stored unchecked. A caller should not store -1, since getPanelWidth uses it for an
// unknown controller.
void QZCController::setPanelWidth(int panelId, int width)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.Width = width; });
}

void QZCController::setPanelHeight(int panelId, int height)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.Height = height; });
}

void QZCController::setPanelInheritSetupPasswordText(int panelId, const std::string& setting)
{
    changePanelGlobal(*this, panelId,
                      [&](PanelGlobal& g) { g.InheritSetupPassword = passCodeSettingTypeFromString(setting); });
}

void QZCController::setPanelInheritSetupScreenlock(int panelId, bool inherit)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.InheritSetupScreenlock = inherit; });
}

void QZCController::setPanelMenuAutoClose(int panelId, bool autoClose)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.MenuAutoClose = autoClose; });
}

// Sets the time only. Whether the menu closes by itself is the separate MenuAutoClose flag, which
// this does not switch on.
void QZCController::setPanelAutoCloseTime(int panelId, int seconds)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.AutoCloseTime = seconds; });
}

void QZCController::setPanelFileOperations(int panelId, bool enabled)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.FileOperations = enabled; });
}

void QZCController::setPanelNoAssignIndicator(int panelId, bool enabled)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.NoAssignIndicator = enabled; });
}

void QZCController::setPanelOfflineIndicator(int panelId, bool enabled)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.OfflineIndicator = enabled; });
}

void QZCController::setPanelWidgetSelectionBorder(int panelId, bool enabled)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.WidgetSelectionBorder = enabled; });
}

void QZCController::setPanelComment(int panelId, const std::string& comment)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.Comment = comment; });
}

void QZCController::setPanelAdminComment(int panelId, const std::string& comment)
{
    changePanelGlobal(*this, panelId, [&](PanelGlobal& g) { g.AdminComment = comment; });
}

// Renames the controller, marks the project modified and then tells the observers. An unknown id
// leaves through the return inside the block, so no observer hears of a change that did not
// happen. Duplicate titles are not looked for here; isPanelNameUnused answers that beforehand.
void QZCController::setPanelName(int panelId, const std::string& title)
{
    {
        Guard lock(m_projectLock);
        PanelInfo* panel = getPanelInfo(panelId);
        if (!panel)
            return;
        panel->Title = title;
        m_modified = true;
    }
    // The inner block has already released this method's lock. With it still held, an observer
    // that waits for another thread needing the project lock would wait for ever.
    m_fileObservers.forEach([panelId](IFileObserver& observer) { observer.panelTitleChanged(panelId); });
}

void QZCController::setPanelOrder(const std::vector<int>& panelIds)
{
    // An empty list is ignored, so this call cannot empty the order and make getPanelIds() lose
    // every controller.
    if (panelIds.empty())
        return;
    {
        Guard lock(m_projectLock);
        PanelsInfo* panels = getPanelsInfo();
        if (!panels)
            return;
        // The ids replace the whole order without a comparison with the stored controllers. One
        // that is left out vanishes from getPanelIds() although its controller stays in `panels`,
        // so the caller passes the complete list.
        panels->ControllerOrder.assign(panelIds.begin(), panelIds.end());
        m_modified = true;
    }
    m_fileObservers.forEach([](IFileObserver& observer) { observer.panelOrderChanged(); });
}

// Suited to checking a new name before it is accepted: an empty title is refused, and without a
// project there is nothing to clash with, so the answer is true.
bool QZCController::isPanelNameUnused(const std::string& title) const
{
    if (title.empty())
        return false;
    const PanelsInfo* panels = getPanelsInfo();
    if (!panels)
        return true;
    // The comparison is exact, so "Hall" and "hall" are different names. Empty slots in the list
    // are skipped.
    return std::none_of(panels->panels.begin(), panels->panels.end(),
                        [&](const auto& panel) { return panel && panel->Title == title; });
}

// Not a plain negation of isPanelNameUnused: for an empty title both answer false.
bool QZCController::isPanelTitleUsed(const std::string& title) const
{
    return !title.empty() && !isPanelNameUnused(title);
}

// ---- Pages ------------------------------------------------------------------

std::vector<int> QZCController::getPageIds(int panelId) const
{
    const PagesInfo* pages = getPagesInfo(panelId);
    return pages ? std::vector<int>(pages->PageOrder.begin(), pages->PageOrder.end()) : std::vector<int>();
}

std::string QZCController::getPageTitle(int panelId, int pageId) const
{
    const PageInfo* page = getPageInfo(panelId, pageId);
    return page ? page->getTitle() : std::string();
}

bool QZCController::isPagePowerUserCodeEnabled(int panelId, int pageId) const
{
    const PageInfo* page = getPageInfo(panelId, pageId);
    return page && page->PowerUserCodeEnable;
}

int QZCController::getPageWidgetCount(int panelId, int pageId) const
{
    const PageInfo* page = getPageInfo(panelId, pageId);
    return page && page->Widgets ? static_cast<int>(page->Widgets->count()) : 0;
}

// Follows PageOrder rather than the list of stored pages, so a page outside the order adds nothing
// and an id listed twice counts twice. Ids without a page or without Widgets are skipped: pages
// with 3 and 4 widgets plus one id that is not found give 7.
int QZCController::countWidgets(int panelId) const
{
    const PagesInfo* pages = getPagesInfo(panelId);
    if (!pages)
        return 0;
    int count = 0;
    for (const std::int32_t pageId : pages->PageOrder) {
        const PageInfo* page = pages->findPageInfo(pageId);
        if (page && page->Widgets)
            count += static_cast<int>(page->Widgets->count());
    }
    return count;
}

// Goes through the stored controllers and not ControllerOrder, so one that is missing from the
// order still counts. Within each controller countWidgets goes by PageOrder.
int QZCController::countAllWidgets() const
{
    const PanelsInfo* panels = getPanelsInfo();
    if (!panels)
        return 0;
    int count = 0;
    for (const auto& panel : panels->panels) {
        if (panel)
            count += countWidgets(panel->ControllerId);
    }
    return count;
}

DictionaryType QZCController::getPageProperties(int panelId, int pageId) const
{
    const PageInfo* page = getPageInfo(panelId, pageId);
    if (!page)
        return DictionaryType();
    return pageInfoToDictionary(getControllerType(panelId), page);
}

// Builds a new page from the properties with the current one as its base, then swaps it in through
// replacePage. The current page is only read, and it stays in place when the conversion yields no
// page. `current` must not be used after the swap, which may end its life.
void QZCController::applyPageProperties(int panelId, int pageId, const DictionaryType& properties)
{
    const PageInfo* current = getPageInfo(panelId, pageId);
    if (!current)
        return;
    if (std::unique_ptr<PageInfo> page = pageInfoFromDictionary(properties, *current))
        replacePage(panelId, std::move(page), pageId);
}

// Takes ownership of `page`. When the controller has no pages or `page` is null, the project stays
// as it was.
void QZCController::replacePage(int panelId, std::unique_ptr<PageInfo> page, int pageId)
{
    Guard lock(m_projectLock);
    PagesInfo* pages = getPagesInfo(panelId);
    if (!pages || !page)
        return;
    if (!pages->replacePageInfo(std::move(page), pageId))
        m_repairedBindings.forgetPage(panelId, pageId);
}

// Changes this flag alone, without marking the project modified or telling the observers.
// setPanelHomePage clears the same flag on controllers of type 2.
void QZCController::setPagePowerUserCodeEnabled(int panelId, int pageId, bool enabled)
{
    Guard lock(m_projectLock);
    if (PageInfo* page = getPageInfo(panelId, pageId))
        page->PowerUserCodeEnable = enabled;
}

void QZCController::setPageTitle(int panelId, int pageId, const std::string& title)
{
    {
        Guard lock(m_projectLock);
        PageInfo* page = getPageInfo(panelId, pageId);
        if (!page)
            return;
        page->Title = title;
        m_modified = true;
    }
    // Reached only when the title was really set, and after the lock is released, as in
    // setPanelName. The ids are captured by value.
    m_fileObservers.forEach([=](IFileObserver& observer) { observer.pageTitleChanged(panelId, pageId); });
}

void QZCController::setPageOrder(int panelId, const std::vector<int>& pageIds)
{
    if (pageIds.empty())
        return;
    {
        Guard lock(m_projectLock);
        PagesInfo* pages = getPagesInfo(panelId);
        if (!pages)
            return;
        // getPageIds and countWidgets both go by this list, so a page that is left out disappears
        // from them even though it stays stored.
        pages->PageOrder.assign(pageIds.begin(), pageIds.end());
        m_modified = true;
    }
    m_fileObservers.forEach([panelId](IFileObserver& observer) { observer.pageOrderChanged(panelId); });
}

void QZCController::setPanelHomePage(int panelId, int pageId)
{
    {
        Guard lock(m_projectLock);
        PagesInfo* pages = getPagesInfo(panelId);
        if (!pages)
            return;
        pages->HomePage = pageId;
        // On a controller of type 2 the new home page has its power user code requirement switched
        // off under the same lock. The former home page does not get its own back. When no page
        // has this id, only HomePage is written.
        if (getControllerType(panelId) == 2) {
            if (PageInfo* page = pages->findPageInfo(pageId))
                page->PowerUserCodeEnable = false;
        }
        m_modified = true;
    }
    m_fileObservers.forEach([=](IFileObserver& observer) { observer.homePageChanged(panelId, pageId); });
}

// Compares only with the pages of this controller, so two controllers may each have a page called
// "Main". As with controller names, an empty title is refused and the comparison is exact.
bool QZCController::isPageTitleUnused(int panelId, const std::string& title) const
{
    if (title.empty())
        return false;
    const PagesInfo* pages = getPagesInfo(panelId);
    if (!pages)
        return true;
    return std::none_of(pages->pages.begin(), pages->pages.end(),
                        [&](const auto& page) { return page && page->Title == title; });
}

bool QZCController::isPageTitleUsed(int panelId, const std::string& title) const
{
    if (title.empty())
        return false;
    // Without a pages object this answers true, and so does isPageTitleUnused. The two are
    // opposites only for a title that is not empty on a controller that has pages.
    if (!getPagesInfo(panelId))
        return true;
    return !isPageTitleUnused(panelId, title);
}
