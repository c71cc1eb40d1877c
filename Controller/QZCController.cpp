/*
 * Sets up and tears down the controller's parts, spreads notifications to the observer lists, and
 * switches modes and projects. initialize creates the device manager for the application's role,
 * and setDeviceSpec then builds the model table and hands it over. setMode ties communication and
 * the network watcher to the mode, and closeProject deletes the project only once the mode is
 * NoFile. The project pointer is exchanged under the project lock, while observers of the global
 * and file lists are called from a copy without a lock.
 */
#include "Controller/QZCController.h"

#include "Controller/IDiscoveryObserver.h"
#include "Controller/IFileObserver.h"
#include "Controller/IGlobalObserver.h"
#include "Controller/Communications/Manager/DeviceManagerForControl.h"
#include "Controller/Communications/Manager/DeviceManagerForDesign.h"
#include "DeviceSpec/SubController.h"
#include "Model/ProjectRoot.h"
#include "Platform/CNetworkAddress.h"

#include <QCoreApplication>
#include <QObject>

using TRLN_Communications::DataManager;
using TRLN_Communications::DeviceManager;
using TRLN_Communications::DeviceManagerForControl;
using TRLN_Communications::DeviceManagerForDesign;
using TRLN_Communications::ModelData;

QZCController::QZCController(DataManager& deviceRegistry)
    : m_deviceRegistry(deviceRegistry)
    , m_ownerContext(std::make_unique<QObject>())
{
}

QZCController::~QZCController()
{
    // Threads first, so that nothing their handlers touch is gone yet.
    m_worker.stop();
    // The device managers were given `this` as their delegate and can report to it until they are
    // destroyed. They therefore go while the project, the status list and the locks that an event
    // needs still exist.
    m_networkAddress.reset();
    m_controlDeviceManager.reset();
    m_designDeviceManager.reset();
    {
        Guard lock(m_projectLock);
        m_project.reset();
    }
    m_modelTable.clear();
    m_projectPath.clear();
    {
        Guard lock(m_deviceStatusLock);
        m_deviceStatusList.clear();
    }
    m_subController.reset();
    // The specification itself goes with the remaining members, after the
    // SubController that reads it.
}

// ---- Lifecycle --------------------------------------------------------------

void QZCController::initialize()
{
    initialize(QCoreApplication::applicationName().toStdString());
}

void QZCController::initialize(const std::string& applicationName)
{
    // Each part is created only when it is absent, so a watcher given earlier is kept and a
    // repeated call changes nothing.
    if (!m_networkAddress)
        m_networkAddress = std::make_unique<Network::CNetworkAddress>();
    if (applicationName == kKioskApplication && !m_controlDeviceManager)
        m_controlDeviceManager = std::make_unique<DeviceManagerForControl>(this, m_deviceRegistry);
    else if (applicationName == kEditorApplication && !m_designDeviceManager)
        m_designDeviceManager = std::make_unique<DeviceManagerForDesign>(this, m_deviceRegistry);
}

void QZCController::setNetworkAddress(std::unique_ptr<Network::INetworkAddress> networkAddress)
{
    // The old watcher is stopped before the assignment destroys it.
    if (m_networkAddress)
        m_networkAddress->stopWatcher();
    m_networkAddress = std::move(networkAddress);
}

// A null specification is ignored and the former one stays in use. Call it after initialize: the
// table is handed only to a manager that exists by then, and initialize does not hand it over
// itself.
void QZCController::setDeviceSpec(std::shared_ptr<const Device::CExtract> deviceSpec)
{
    if (!deviceSpec)
        return;
    m_deviceSpec = std::move(deviceSpec);
    m_subController = std::make_unique<SubController>(*m_deviceSpec);
    // Cleared first, so that a second specification replaces the rows instead of adding to them.
    m_modelTable.clear();
    Device::TextList classifies;
    m_subController->getClassifies(classifies);
    for (const std::string& classify : classifies) {
        Device::TextList models;
        m_subController->getModelsByClassify(models, classify);
        for (const std::string& model : models) {
            // Rows are not checked for duplicates: a model listed under two classifies gets two
            // rows.
            m_modelTable.emplace_back(model, m_subController->getProtocolFamily(model),
                                      m_subController->getModelNoForSynthesizing(model),
                                      m_subController->getSearchModelName(model),
                                      m_subController->getCheckModelName(model),
                                      m_subController->usesRecalltExNode(model));
        }
    }
    if (DeviceManager* manager = deviceManager())
        manager->setModelTable(m_modelTable);
}

// Null when initialize has not run or the application name selected neither role, so callers have
// to check.
DeviceManager* QZCController::deviceManager() const
{
    if (m_controlDeviceManager)
        return m_controlDeviceManager.get();
    return m_designDeviceManager.get();
}

// ---- Observers --------------------------------------------------------------

void QZCController::addGlobalObserver(IGlobalObserver* observer)
{
    m_globalObservers.add(observer);
}

void QZCController::removeGlobalObserver(IGlobalObserver* observer)
{
    m_globalObservers.remove(observer);
}

void QZCController::addFileObserver(IFileObserver* observer)
{
    m_fileObservers.add(observer);
}

void QZCController::removeFileObserver(IFileObserver* observer)
{
    m_fileObservers.remove(observer);
}

void QZCController::addDiscoveryObserver(IDiscoveryObserver* observer)
{
    m_discoveryObservers.add(observer);
}

void QZCController::removeDiscoveryObserver(IDiscoveryObserver* observer)
{
    m_discoveryObservers.remove(observer);
}

void QZCController::forEachGlobalObserver(const std::function<void(IGlobalObserver&)>& call) const
{
    m_globalObservers.forEach(call);
}

// ---- Notifications ----------------------------------------------------------

void QZCController::notifySetupApplied()
{
    m_globalObservers.forEach([](IGlobalObserver& observer) { observer.setupApplied(); });
}

void QZCController::notifyProjectSavedAs(const std::string& path)
{
    m_globalObservers.forEach([&](IGlobalObserver& observer) { observer.projectSavedAs(path); });
}

void QZCController::notifyModeChanged()
{
    // Read once before the walk, so every observer is told the same mode even if one of them
    // changes it meanwhile.
    const int mode = getMode();
    m_globalObservers.forEach([mode](IGlobalObserver& observer) { observer.modeChanged(mode); });
}

void QZCController::notifyProjectPathChanged(int value)
{
    // An observer may remove another one in its callback; the removed one is then skipped instead
    // of being called through the copied list.
    m_globalObservers.forEachStillListed([value](IGlobalObserver& observer) { observer.projectPathChanged(value); });
}

void QZCController::notifyFileError(int code)
{
    m_globalObservers.forEach([code](IGlobalObserver& observer) { observer.fileOperationFailed(code); });
}

void QZCController::notifyError(int code)
{
    m_globalObservers.forEach([code](IGlobalObserver& observer) { observer.errorOccurred(code); });
}

void QZCController::requestExit()
{
    // Only asks the observers to close their windows; nothing is stopped or deleted here.
    m_globalObservers.forEach([](IGlobalObserver& observer) { observer.closeWindow(); });
}

void QZCController::notifyScreenUnlocked()
{
    m_globalObservers.forEach([](IGlobalObserver& observer) { observer.unlockScreen(); });
}

void QZCController::notifyIncorrectPassCode()
{
    m_globalObservers.forEach([](IGlobalObserver& observer) { observer.incorrectPassCode(); });
}

void QZCController::notifyShowNetworkSettingForNewFile()
{
    m_globalObservers.forEach([](IGlobalObserver& observer) { observer.showNetworkSettingForNewFile(); });
}

void QZCController::notifyPageChanged(int panelId, int pageId)
{
    // Reset before the walk, so that an observer reading the counter in pageChanged already finds
    // 0.
    m_counter = 0;
    m_fileObservers.forEach([=](IFileObserver& observer) { observer.pageChanged(panelId, pageId); });
}

void QZCController::notifyCurrentPageUpdated(int value)
{
    // Two full walks, so that every observer has heard documentWillChange before the first one
    // gets currentPageUpdated.
    m_fileObservers.forEach([](IFileObserver& observer) { observer.documentWillChange(); });
    m_fileObservers.forEach([this, value](IFileObserver& observer) {
        // The ids are read through `this` at each call, so a page change made during the first
        // walk is seen here.
        observer.currentPageUpdated(m_currentPanelId, m_currentPageId, value);
    });
}

void QZCController::notifyDeviceAdded(std::uint32_t deviceId, const std::string& model)
{
    // Capturing by reference is enough here and in the notifications below, because the walk ends
    // before the function returns.
    m_fileObservers.forEach([&](IFileObserver& observer) { observer.deviceAdded(deviceId, model); });
}

void QZCController::notifyDeviceRemoved(std::uint32_t deviceId, const std::string& model)
{
    m_fileObservers.forEach([&](IFileObserver& observer) { observer.deviceRemoved(deviceId, model); });
}

void QZCController::notifyDeviceIdChanged(std::uint32_t oldId, const std::string& oldModel, std::uint32_t newId,
                                          const std::string& newModel)
{
    m_fileObservers.forEach(
        [&](IFileObserver& observer) { observer.deviceIdChanged(oldId, oldModel, newId, newModel); });
}

void QZCController::notifyDeviceFound(std::uint32_t deviceId, const std::string& name)
{
    // The list lock stays held during the calls, so once removeDiscoveryObserver has returned on
    // another thread, the observer is not called again. Callbacks may take only locks further down
    // the lock order.
    m_discoveryObservers.forEachHeld([&](IDiscoveryObserver& observer) { observer.deviceFound(deviceId, name); });
}

void QZCController::notifyDeviceLost(std::uint32_t deviceId, const std::string& name)
{
    m_discoveryObservers.forEachHeld([&](IDiscoveryObserver& observer) { observer.deviceLost(deviceId, name); });
}

// ---- Modes and the project --------------------------------------------------

void QZCController::setMode(int mode)
{
    // The new mode is in place from here on: getMode answers it while communication is started or
    // stopped below.
    const int previous = m_mode.exchange(mode);
    // Tested before the comparison with the previous mode, so it also acts when the mode was
    // NoFile already. This path leaves communication as it is and sends no modeChanged.
    if (m_exitAfterClose && mode == ControllerMode::NoFile) {
        requestExit();
        return;
    }
    if (mode == previous)
        return;
    // Communication is started here only on the way from a closed state to Edit. Any other change
    // to an open mode just starts the watcher.
    const bool fromClosed = previous == ControllerMode::Initial || previous == ControllerMode::NoFile;
    if (fromClosed && mode == ControllerMode::Edit) {
        startCommunication();
        startNetworkWatcher();
    } else if (mode == ControllerMode::NoFile) {
        terminateCommunication(true);
        if (m_networkAddress) {
            // The callback goes first, so an address change noticed while the watcher stops has no
            // callback left to run.
            m_networkAddress->clearChangeCallback();
            m_networkAddress->stopWatcher();
        }
    } else {
        startNetworkWatcher();
    }
    // Comes last, so observers find communication and the watcher already switched over.
    notifyModeChanged();
}

bool QZCController::closeProject()
{
    // The caller has to switch to NoFile first, which also ends communication before the project's
    // devices are deleted.
    if (getMode() != ControllerMode::NoFile)
        return false;
    // Declared outside the locked block, so the project is destroyed on return, after the lock is
    // released. The path and access level keep their old values.
    std::unique_ptr<ProjectRoot> closed;
    {
        Guard lock(m_projectLock);
        closed = std::move(m_project);
        m_repairedBindings.clear();
        m_modified = false;
    }
    return static_cast<bool>(closed);
}

void QZCController::replaceProject(std::unique_ptr<ProjectRoot> project, const std::string& path, int openType)
{
    // Returns before anything is touched, so the open project keeps its path, level and modified
    // flag.
    if (!project)
        return;
    // Holds the old project past the locked block, so that its destruction does not keep other
    // threads waiting for the lock.
    std::unique_ptr<ProjectRoot> previous;
    {
        Guard lock(m_projectLock);
        previous = std::exchange(m_project, std::move(project));
        // The kept slots belong to the previous project's widgets, so those of the new project
        // have to be stored after this call.
        m_repairedBindings.clear();
        m_projectPath = path;
        m_openType = openType;
        m_modified = false;
    }
}

bool QZCController::hasProject() const
{
    Guard lock(m_projectLock);
    return static_cast<bool>(m_project);
}

// The lock covers only the look-up. The device belongs to the project, so a caller that goes on
// using the pointer off the GUI thread must hold the project lock around both; the lock is
// recursive, so taking it again here does not block.
DeviceInfo* QZCController::findProjectDevice(std::uint32_t deviceId) const
{
    Guard lock(m_projectLock);
    if (!m_project || !m_project->Config || !m_project->Config->Devices)
        return nullptr;
    return m_project->Config->Devices->findDeviceInfo(deviceId);
}
