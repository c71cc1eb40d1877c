// Communication start and stop and the network settings of QZCController.

#include "Controller/QZCController.h"

#include "Controller/IGlobalObserver.h"
#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Manager/DeviceManagerForControl.h"
#include "Controller/Communications/Manager/DeviceManagerForDesign.h"
#include "Model/ProjectRoot.h"

#include <QMetaObject>
#include <QObject>
#include <QtGlobal>

#include <algorithm>

using Network::AdapterEntry;
using TRLN_Communications::DeviceData;

namespace {

// Null stands for a missing project, configuration or global section alike, so callers need a
// single check. The pointer is borrowed from the project: take m_projectLock first and use the
// pointer only while holding it.
ProjectGlobal* globalOf(ProjectRoot* project)
{
    if (!project || !project->Config)
        return nullptr;
    return project->Config->Global.get();
}

} // namespace

// Without a network address object the result is the same empty list as after a failed
// enumeration, and startCommunication takes an empty list as nothing to connect to.
std::vector<AdapterEntry> QZCController::listAdapters() const
{
    std::vector<AdapterEntry> adapters;
    // A list the platform cannot deliver counts as no adapter.
    if (m_networkAddress && !m_networkAddress->enumerateAdapters(adapters))
        adapters.clear();
    return adapters;
}

// Builds one setting for each saved IP address, in saved order. It is not const because
// getNetworkSubnetText may store a mask it had to look up. That call takes m_projectLock again
// while it is held here, so the lock must stay one that the same thread can take twice.
std::vector<NetworkSetting> QZCController::networkSettings()
{
    Guard lock(m_projectLock);
    std::vector<NetworkSetting> settings;
    const ProjectGlobal* global = globalOf(m_project.get());
    if (!global)
        return settings;
    for (std::size_t index = 0; index < global->IPAddress.size(); ++index)
        settings.push_back(NetworkSetting{global->getIPAddress(index), global->getMACAddress(index),
                                          getNetworkSubnetText(index)});
    return settings;
}

// A saved mask wins. Otherwise the mask comes from the adapter that matches the saved IP and MAC
// address, and is stored so that the next call finds it without a lookup. An empty result means
// that the index has no address or that no adapter matched.
std::string QZCController::getNetworkSubnetText(std::size_t index)
{
    Guard lock(m_projectLock);
    ProjectGlobal* global = globalOf(m_project.get());
    if (!global || index >= global->IPAddress.size())
        return std::string();
    if (index < global->Subnet.size() && !global->Subnet[index].empty())
        return global->Subnet[index];
    const NetworkSetting setting{global->getIPAddress(index), global->getMACAddress(index), std::string()};
    const std::optional<AdapterEntry> adapter =
        NetworkSettingMatch::findAdapter(NetworkSettingMatch::Test::Selection, setting, listAdapters());
    if (!adapter)
        return std::string();
    // The mask list may be shorter than the address list. With one saved mask and index 2 it grows
    // to three entries; entry 1 stays empty and is looked up when it is asked for.
    if (global->Subnet.size() <= index)
        global->Subnet.resize(index + 1);
    global->Subnet[index] = adapter->subnetMask;
    return adapter->subnetMask;
}

// Works like getNetworkSubnetText for the single interface address. Without a saved address there
// is nothing to match, so the adapters are not even listed.
std::string QZCController::getNetworkInterfaceSubnetText()
{
    Guard lock(m_projectLock);
    ProjectGlobal* global = globalOf(m_project.get());
    if (!global)
        return std::string();
    if (!global->InterfaceSubnet.empty())
        return global->InterfaceSubnet;
    if (global->InterfaceIPAddress.empty())
        return std::string();
    const NetworkSetting setting{global->InterfaceIPAddress, global->InterfaceMACAddress, std::string()};
    const std::optional<AdapterEntry> adapter =
        NetworkSettingMatch::findAdapter(NetworkSettingMatch::Test::Selection, setting, listAdapters());
    if (!adapter)
        return std::string();
    global->InterfaceSubnet = adapter->subnetMask;
    return adapter->subnetMask;
}

// True also covers the cases with nothing to start: no adapter, or no saved setting that fits one.
// False means a thread was missing, either the worker's, and then nothing runs, or one of
// discovery's, and then the remaining parts keep running.
bool QZCController::startCommunication()
{
    const std::vector<AdapterEntry> adapters = listAdapters();
    if (adapters.empty())
        return true;
    const NetworkSettingMatch::LocalAddresses local = NetworkSettingMatch::localAddresses(networkSettings(), adapters);
    if (local.addresses.empty())
        return true;
    // The worker carries every device event; without it no device could be
    // shown, so nothing starts.
    if (!m_worker.start()) {
        qWarning("Communication could not start: no thread could be started for the controller's worker");
        return false;
    }
    // Set before the managers start, since removeLostDevice does not pass a loss on to the manager
    // while this is false.
    m_communicating = true;
    bool discovering = true;
    if (m_controlDeviceManager) {
        // The project's devices are gathered under the lock and handed over after it is released,
        // so no manager call runs while m_projectLock is held. They are added before initialize,
        // so the manager has been given them when discovery begins.
        std::vector<DeviceData> records;
        {
            Guard lock(m_projectLock);
            if (m_project && m_project->Config && m_project->Config->Devices) {
                for (const auto& device : m_project->Config->Devices->devices)
                    records.emplace_back(device->ModelName, device->DevId, false);
            }
        }
        for (const DeviceData& record : records)
            m_controlDeviceManager->addDeviceData(&record);
        discovering = m_controlDeviceManager->initialize(local.addresses, local.masks);
        m_controlDeviceManager->allResume();
    } else if (m_designDeviceManager) {
        discovering = m_designDeviceManager->initialize(local.addresses, local.masks);
        m_designDeviceManager->allResume();
    }
    // What did start runs; the devices only the rest would find show
    // offline until communication starts again.
    if (!discovering)
        qWarning("Device discovery could not start: no thread could be started for a part of it");
    return discovering;
}

void QZCController::setCommunicationStartGate(ControllerHooks::CommunicationStartGate gate)
{
    m_communicationStartGate = std::move(gate);
}

// The order matters. The flag falls first, so a loss reported during the shutdown no longer
// reaches a manager. The worker stops before the managers end their threads, and is retired after
// them, when nothing more can be queued. The status list is emptied last, so that no late entry
// survives into the next run.
void QZCController::terminateCommunication(bool full)
{
    ++m_communicationRound;
    m_communicating = false;
    m_worker.stop();
    if (m_controlDeviceManager) {
        m_controlDeviceManager->terminate(full);
        // Taken after the manager has terminated, so its threads are not waited for while
        // m_projectLock is held. The lock ends with this block, before the status list is locked.
        Guard lock(m_projectLock);
        if (m_project && m_project->Config && m_project->Config->Devices) {
            for (const auto& device : m_project->Config->Devices->devices)
                device->connected = false;
        }
    }
    if (m_designDeviceManager)
        m_designDeviceManager->terminate(full);
    // Every device thread has ended: what they queued belongs to this run.
    m_worker.retire();
    retireDeviceStatusList();
}

void QZCController::retireDeviceStatusList()
{
    // Swapping the list out leaves the shared one empty at once and lets the notifications run
    // without m_deviceStatusLock, so an observer may ask for the status list in its handler.
    std::vector<DeviceStatusEntry> retired;
    {
        Guard lock(m_deviceStatusLock);
        retired.swap(m_deviceStatusList);
    }
    for (const DeviceStatusEntry& entry : retired) {
        notifyDeviceLost(entry.deviceId, entry.modelName);
        if (m_controlDeviceManager)
            notifyDeviceState(entry.deviceId, ParameterRegistry::Offline);
    }
}

void QZCController::stopCommunication()
{
    terminateCommunication(false);
}

void QZCController::retryConnection()
{
    terminateCommunication(false);
    startCommunication();
}

// Running communication uses the addresses it was started with, so it is ended before the change
// and started again afterwards. The new setting is appended to the saved ones and replaces none.
// The IP address must be added before the subnet mask, whose position is derived from the address
// list.
void QZCController::setCommunicationSettings(int, const std::string& ipAddress, const std::string& subnetMask,
                                             const std::string& macAddress)
{
    const int mode = getMode();
    const bool communicates = mode != ControllerMode::Initial && mode != ControllerMode::NoFile;
    if (communicates)
        terminateCommunication(false);
    addNetworkIPAddress(ipAddress);
    addNetworkSubnet(subnetMask);
    addNetworkMACAddress(macAddress);
    if (communicates)
        startCommunication();
}

void QZCController::addNetworkIPAddress(const std::string& text)
{
    Guard lock(m_projectLock);
    if (ProjectGlobal* global = globalOf(m_project.get())) {
        global->IPAddress.push_back(text);
        m_modified = true;
    }
}

void QZCController::addNetworkSubnet(const std::string& text)
{
    Guard lock(m_projectLock);
    if (ProjectGlobal* global = globalOf(m_project.get())) {
        // Kept beside the address list: entry i belongs to address i.
        const std::size_t index = global->IPAddress.empty() ? 0 : global->IPAddress.size() - 1;
        global->Subnet.resize(std::max(global->Subnet.size(), index));
        global->Subnet.push_back(text);
        m_modified = true;
    }
}

void QZCController::addNetworkMACAddress(const std::string& text)
{
    Guard lock(m_projectLock);
    if (ProjectGlobal* global = globalOf(m_project.get())) {
        global->MACAddress.push_back(text);
        m_modified = true;
    }
}

// The callback is installed before the watcher starts, so a change right after the start is
// already reported.
void QZCController::startNetworkWatcher()
{
    if (!m_networkAddress)
        return;
    QObject* owner = m_ownerContext.get();
    // The report crosses to the thread that owns the observers and the
    // project; the watcher thread touches neither.
    m_networkAddress->setChangeCallback([this, owner] {
        QMetaObject::invokeMethod(
            owner,
            [this] {
                try {
                    onNetworkAddressChanged();
                } catch (...) {
                    // Nothing may leave the event loop's call; the next change tries again.
                }
            },
            Qt::QueuedConnection);
    });
    // A refused start is no problem when a watcher is already running, hence the second test.
    if (!m_networkAddress->startWatcher() && !m_networkAddress->isWatching())
        qWarning("The network address watcher could not start: address changes are not followed");
}

// Runs on the owner's thread. In full-screen operation it asks for a reconnect even without a
// matching adapter; in other modes a mismatch ends communication and brings up the network
// settings.
void QZCController::onNetworkAddressChanged()
{
    if (m_exitAfterClose || !hasProject())
        return;
    const std::vector<NetworkSetting> settings = networkSettings();
    const bool matched =
        NetworkSettingMatch::anyMatch(NetworkSettingMatch::Test::Change, settings, listAdapters());
    if (getMode() == ControllerMode::OperateFullScreen || matched) {
        m_globalObservers.forEach([](IGlobalObserver& observer) { observer.retryConnectionNetwork(); });
        return;
    }
    // The settings stay as the operator saved them: a cable pulled for a
    // moment must not cost the project its network card.
    if (isCommunicating())
        terminateCommunication(false);
    m_globalObservers.forEach([](IGlobalObserver& observer) { observer.showNetworkSetting(); });
}

// The entry is erased in its own block so that m_deviceStatusLock is free again before the manager
// is called. An id that is not listed is still passed on to the manager.
void QZCController::removeLostDevice(std::uint32_t deviceId)
{
    {
        Guard lock(m_deviceStatusLock);
        const auto entry = std::find_if(m_deviceStatusList.begin(), m_deviceStatusList.end(),
                                        [deviceId](const DeviceStatusEntry& item) { return item.deviceId == deviceId; });
        if (entry != m_deviceStatusList.end())
            m_deviceStatusList.erase(entry);
    }
    // After a termination the device manager is left alone: nothing may
    // resume discovery for a communication that has ended.
    if (!m_communicating)
        return;
    if (TRLN_Communications::DeviceManager* manager = deviceManager())
        manager->deviceDisconnected(deviceId);
}

// Returns a copy, which the caller can walk without the lock while the list changes.
std::vector<QZCController::DeviceStatusEntry> QZCController::deviceStatusEntries() const
{
    Guard lock(m_deviceStatusLock);
    return m_deviceStatusList;
}
