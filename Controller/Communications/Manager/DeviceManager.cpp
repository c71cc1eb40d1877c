/*
 * Turns discovery reports into running device connections and passes requests and events between
 * them and the delegate. A report is matched with the registry; the device is then built,
 * connected without a lock, listed and started, and its own connected report marks the entry for
 * use by sendMessage. The list lock guards the device lists and the awaiting-answer marks, the
 * discovery lock the probers and subnets. Removal functions take the removal lock before the list
 * lock, move entries out, and end the devices after releasing the list lock, since device threads
 * need it to report.
 */
#include "Controller/Communications/Manager/DeviceManager.h"

#include "Controller/Communications/Discovery/DetectManualIP.h"
#include "Controller/Communications/Device/Device.h"
#include "Controller/Communications/Manager/DeviceFactory.h"
#include "Controller/Communications/Device/DeviceIdRange.h"
#include "Controller/Communications/Manager/IDeviceManagerDelegate.h"
#include "Controller/Communications/Discovery/KSDPClientforDaz.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "Controller/Communications/Discovery/SDPCommunication.h"
#include "Platform/IPv4Address.h"

#include <algorithm>
#include <set>

namespace TRLN_Communications {

namespace {

using Platform::IPv4Address;

// Tests the pointer first, so an entry without a device matches no id, and callers may use the
// device of a matching entry unchecked.
bool hasId(const DeviceManager::DeviceInfo& entry, std::uint32_t deviceId)
{
    return entry.device && entry.device->getDeviceId() == deviceId;
}

} // namespace

DeviceManager::DeviceManager(IDeviceManagerDelegate* delegate, DataManager& registry)
    : m_managerDelegate(delegate), m_registry(registry)
{
}

DeviceManager::~DeviceManager()
{
    // Clears the registry as well, manual-IP records included, although the registry is only
    // referenced here and not owned.
    terminate(true);
}

std::optional<int> DeviceManager::discoveryKindOf(std::uint32_t deviceId)
{
    // The id alone decides the kind, so an entry is looked for in one list. An id in no range
    // gives none, which callers treat as an unknown device.
    switch (deviceIdRange(deviceId)) {
    case DeviceIdRange::Sdp:
        return Sdp;
    case DeviceIdRange::Ksdp:
        return Ksdp;
    case DeviceIdRange::ManualIp:
        return ManualIp;
    case DeviceIdRange::None:
        break;
    }
    return std::nullopt;
}

// ---- discovery -------------------------------------------------------------

bool DeviceManager::initialize(const std::vector<std::uint32_t>& addresses, const std::vector<std::uint32_t>& masks)
{
    // The first address of every distinct subnet, in host byte order.
    SubnetList subnets;
    // Lists of unequal length cannot be paired and count as no subnets: no SDP or KSDP prober is
    // created then, but the manual-IP detector is still started.
    if (!addresses.empty() && addresses.size() == masks.size()) {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i < addresses.size(); ++i) {
            const std::uint32_t address = IPv4Address::toHostOrder(addresses[i]);
            const std::uint32_t mask = IPv4Address::toHostOrder(masks[i]);
            // With a 24-bit mask, hosts 10 and 20 of one network give the same masked value, so
            // the second insert fails and the first host alone stands for the subnet.
            if (seen.insert(address & mask).second)
                subnets.emplace_back(address, mask);
        }
    }
    bool createSdp = false;
    bool createKsdp = false;
    {
        std::lock_guard<std::mutex> guard(m_discoveryLock);
        // Transports that already run are kept, so a repeated call does not double them; if none
        // could be started before, this call tries again.
        createSdp = m_sdpTransports.empty() && !subnets.empty();
        createKsdp = m_ksdpClients.empty() && !subnets.empty();
        // Published before any transport runs, so that its first report
        // already finds the subnets.
        if (createSdp || createKsdp)
            m_localSubnets = SubnetMap(subnets.begin(), subnets.end());
    }
    bool started = true;
    // The call stands left of the && so that it runs even after an earlier failure; the other way
    // round, one failed prober would keep the later ones from starting.
    if (createSdp)
        started = createSdpTransports(subnets) && started;
    started = createManualIpDetector() && started;
    if (createKsdp)
        started = createKsdpClients(subnets) && started;
    m_terminating = false;
    return started;
}

bool DeviceManager::createSdpTransports(const SubnetList& subnets)
{
    bool started = true;
    // Filled without the discovery lock, which is not recursive: a started thread may report at
    // once, and looking up its subnet takes that lock.
    std::vector<std::unique_ptr<SDPCommunication>> transports;
    for (const auto& [address, mask] : subnets) {
        auto transport = std::make_unique<SDPCommunication>(this);
        transport->initialize(IPv4Address::toNetworkOrder(address), IPv4Address::toNetworkOrder(mask));
        transport->buildConnection(IPv4Address::toNetworkOrder(address));
        // A transport without a thread is ended and dropped, while the other subnets still get
        // theirs; the result is then false although some discovery may be running.
        if (!transport->runThread()) {
            transport->terminate();
            started = false;
            continue;
        }
        transports.push_back(std::move(transport));
    }
    // From here on suspending, resuming and stopping reach the new transports.
    std::lock_guard<std::mutex> guard(m_discoveryLock);
    for (auto& transport : transports)
        m_sdpTransports.push_back(std::move(transport));
    return started;
}

bool DeviceManager::createManualIpDetector()
{
    {
        std::lock_guard<std::mutex> guard(m_discoveryLock);
        // An existing detector counts as success, so initialize can be repeated without starting a
        // second one.
        if (m_manualIpDetector)
            return true;
    }
    auto detector = std::make_unique<DetectManualIP>(this);
    detector->initialize();
    // A detector that failed to start is not stored, which leaves the next initialize free to try
    // again.
    if (!detector->runThread()) {
        detector->terminate();
        return false;
    }
    std::lock_guard<std::mutex> guard(m_discoveryLock);
    m_manualIpDetector = std::move(detector);
    return true;
}

bool DeviceManager::createKsdpClients(const SubnetList& subnets)
{
    bool started = true;
    // Copied before the discovery lock is taken, so the two locks are not held together here.
    const std::vector<ModelData> modelTable = getModelTable();
    std::vector<std::unique_ptr<KSDPClientforDaz>> clients;
    for (const auto& [address, mask] : subnets) {
        auto client = std::make_unique<KSDPClientforDaz>(this);
        client->initialize(IPv4Address::toNetworkOrder(address), IPv4Address::toNetworkOrder(mask));
        // Set before the thread runs, so the client has its models when the first answer comes in.
        client->setModelTable(modelTable);
        client->buildConnection(IPv4Address::toNetworkOrder(address));
        if (!client->runThread()) {
            client->terminate();
            started = false;
            continue;
        }
        clients.push_back(std::move(client));
    }
    std::lock_guard<std::mutex> guard(m_discoveryLock);
    for (auto& client : clients)
        m_ksdpClients.push_back(std::move(client));
    return started;
}

void DeviceManager::allResume()
{
    resumeThreadWithDiscoveryType(ManualIp);
    resumeThreadWithDiscoveryType(Sdp);
    resumeThreadWithDiscoveryType(Ksdp);
}

void DeviceManager::suspendThreadWithDiscoveryType(int kind)
{
    setProbing(kind, false);
}

void DeviceManager::resumeThreadWithDiscoveryType(int kind)
{
    setProbing(kind, true);
}

void DeviceManager::setProbing(int kind, bool probing)
{
    // Held during the calls, so stopDiscovery cannot take a prober away and delete it halfway
    // through one.
    std::lock_guard<std::mutex> guard(m_discoveryLock);
    // Generic because the three prober classes are handled through their own types; each needs
    // just these two methods.
    const auto apply = [probing](auto& prober) {
        if (probing)
            prober.resumeThread();
        else
            prober.suspendThread();
    };
    switch (kind) {
    case Sdp:
        for (auto& transport : m_sdpTransports)
            apply(*transport);
        break;
    case Ksdp:
        for (auto& client : m_ksdpClients)
            apply(*client);
        break;
    case ManualIp:
        if (m_manualIpDetector)
            apply(*m_manualIpDetector);
        break;
    default:
        break;
    }
}

void DeviceManager::stopDiscovery()
{
    // Taken out first, so that nothing else reaches them while their
    // threads are joined without any lock held.
    std::vector<std::unique_ptr<SDPCommunication>> transports;
    std::unique_ptr<DetectManualIP> detector;
    std::vector<std::unique_ptr<KSDPClientforDaz>> clients;
    {
        std::lock_guard<std::mutex> guard(m_discoveryLock);
        // After the swap the members are empty, so suspend and resume requests find nothing, and a
        // later initialize can create new probers.
        transports.swap(m_sdpTransports);
        detector.swap(m_manualIpDetector);
        clients.swap(m_ksdpClients);
    }
    for (auto& transport : transports)
        transport->terminate();
    transports.clear();
    if (detector)
        detector->terminate();
    detector.reset();
    for (auto& client : clients)
        client->terminate();
    clients.clear();
}

// The address comes in network byte order and is turned to host order, the form registeredDevice
// expects. A device that is not in the registry is ignored, so discovery alone adds nothing to the
// project.
void DeviceManager::addDeviceForSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string&)
{
    // The registered model decides the device class, not the reported one.
    if (const std::optional<DeviceData> record = registeredRecord(Sdp, deviceId))
        registeredDevice(Sdp, IPv4Address::toHostOrder(ipAddress), deviceId, record->modelName, record->rcsl);
}

void DeviceManager::addDeviceForKSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string&)
{
    if (const std::optional<DeviceData> record = registeredRecord(Ksdp, deviceId))
        registeredDevice(Ksdp, IPv4Address::toHostOrder(ipAddress), deviceId, record->modelName, record->rcsl);
}

// Works on a copy of the records, so the registry is not locked during connection attempts. The
// stop flag is tested before each record, which lets terminate end a long round after the current
// attempt. Addresses outside the local subnets are not tried.
void DeviceManager::startDetectManualIP()
{
    // A manual-IP device id is its address in host byte order.
    for (const DeviceData& record : registeredRecords(ManualIp)) {
        if (m_terminating)
            return;
        if (localSubnetOf(record.deviceId))
            registeredDevice(ManualIp, record.deviceId, record.deviceId, record.modelName, record.rcsl);
    }
}

std::optional<std::uint32_t> DeviceManager::localSubnetOf(std::uint32_t deviceAddress) const
{
    std::lock_guard<std::mutex> guard(m_discoveryLock);
    for (const auto& [local, mask] : m_localSubnets) {
        // Both sides are masked with the local subnet's own mask. Under a 24-bit mask, device host
        // 77 and local host 10 of one network agree; where several subnets match, the first in the
        // map wins.
        if ((deviceAddress & mask) == (local & mask))
            return local;
    }
    return std::nullopt;
}

std::uint32_t DeviceManager::findLocalAddress(std::uint32_t deviceAddress) const
{
    const std::optional<std::uint32_t> local = localSubnetOf(deviceAddress);
    // Zero stands for an address in no local subnet. The argument is in host order, the result in
    // network order.
    return local ? IPv4Address::toNetworkOrder(*local) : 0;
}

// ---- model table -----------------------------------------------------------

void DeviceManager::setModelTable(std::vector<ModelData> modelTable)
{
    {
        std::lock_guard<std::mutex> guard(m_modelTableLock);
        // Copied, not moved, because the running clients below still need the table. The inner
        // block ends first, so the model lock is released before the discovery lock is taken.
        m_modelTable = modelTable;
    }
    // Clients that run already take the new table too.
    std::lock_guard<std::mutex> guard(m_discoveryLock);
    for (auto& client : m_ksdpClients)
        client->setModelTable(modelTable);
}

std::vector<ModelData> DeviceManager::getModelTable() const
{
    std::lock_guard<std::mutex> guard(m_modelTableLock);
    return m_modelTable;
}

std::optional<ModelData> DeviceManager::findModel(const std::string& modelName) const
{
    std::lock_guard<std::mutex> guard(m_modelTableLock);
    // Names must match exactly, case included, and the first matching row counts.
    const auto row = std::find_if(m_modelTable.begin(), m_modelTable.end(),
                                  [&](const ModelData& model) { return model.modelName == modelName; });
    if (row == m_modelTable.end())
        return std::nullopt;
    // Returned as a copy, since setModelTable may replace the whole table once the lock is gone.
    return *row;
}

// ---- device creation -------------------------------------------------------

void DeviceManager::setProtocolTimeouts(const ProtocolTimeouts& timeouts)
{
    std::lock_guard<std::mutex> guard(m_modelTableLock);
    // Just stored for devices created later; those already listed are not told.
    m_timeouts = timeouts;
}

bool DeviceManager::registeredDevice(int kind, std::uint32_t ipAddress, std::uint32_t deviceId,
                                     const std::string& modelName, bool rcsl)
{
    // The list test refuses an unknown kind and also covers the unchecked dereference in
    // listAndStart. The second test is more than a question: it throws out an entry that is still
    // opening, so a fresh report replaces a stuck attempt.
    if (!getDeviceInfoList(kind) || isDeviceExist(kind, deviceId))
        return false;
    std::unique_ptr<Device> device = createDevice(this, ipAddress, deviceId, modelName, rcsl);
    if (!device)
        return false;
    // Connecting may take a while; no lock is held meanwhile.
    if (!device->initialize()) {
        device->terminate();
        return false;
    }
    // The list may have changed while the device was connecting, so listAndStart looks for the id
    // once more.
    return listAndStart(kind, std::move(device));
}

std::unique_ptr<Device> DeviceManager::createDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress,
                                                    std::uint32_t deviceId, const std::string& modelName,
                                                    bool rcsl) const
{
    const std::optional<ModelData> model = findModel(modelName);
    // A model missing from the table has no family code, so no device can be built for it.
    if (!model)
        return nullptr;
    DeviceFactory::Parameters parameters;
    parameters.delegate = delegate;
    parameters.ipAddress = ipAddress;
    parameters.deviceId = deviceId;
    parameters.modelName = modelName;
    // This name, the recall flag and the family code come from the model table, while the registry
    // flag comes from the device's own record.
    parameters.checkModelName = model->checkModelName;
    parameters.registryFlag = rcsl;
    parameters.recalltFlag = model->usesRecalltEx;
    parameters.localAddress = findLocalAddress(ipAddress);
    std::unique_ptr<Device> device = DeviceFactory::createDevice(model->protocolFamily, parameters);
    // The factory gives null for a family without a class. The timeouts are set before the device
    // is handed out, hence before it connects.
    if (device) {
        std::lock_guard<std::mutex> guard(m_modelTableLock);
        device->setProtocolTimeouts(m_timeouts);
    }
    return device;
}

bool DeviceManager::listAndStart(int kind, std::unique_ptr<Device> created)
{
    // Shared from here on, so that sendMessage can go on using a device that is taken off the list
    // in the meantime.
    std::shared_ptr<Device> device(std::move(created));
    {
        LockGuard guard(m_listLock);
        DeviceInfoList& list = *getDeviceInfoList(kind);
        const std::uint32_t deviceId = device->getDeviceId();
        // Looks for the id whether or not the entry is marked connected, which keeps an id from
        // being listed twice by two reports running at once.
        const bool listed = std::any_of(list.begin(), list.end(),
                                        [deviceId](const DeviceInfo& entry) { return hasId(entry, deviceId); });
        // The stop flag is read under the list lock, which terminate's removal also takes. A
        // device is thus either listed before the lists are emptied, and removed with them, or
        // finds the flag set and is turned away.
        if (!listed && !m_terminating) {
            // Set before start: after a loss to silence, the device's new connection has to know
            // from the beginning that an answer is required.
            device->setAnswerRequired(m_awaitingAnswer.count(deviceId) != 0);
            // Listed unmarked; the mark follows from the device's own connected report.
            list.push_back(DeviceInfo{device, false});
            // Started under the list lock: its connected report waits for
            // the lock, so the device is always listed when it reports.
            if (device->start())
                return true;
            // A thread it needs could not be started: like a device that
            // does not answer, it is not listed, shows offline, and the
            // next discovery report tries it again.
            list.erase(std::find_if(list.begin(), list.end(),
                                    [&device](const DeviceInfo& entry) { return entry.device == device; }));
        }
    }
    // Another report listed the same device meanwhile, or it could not
    // start; terminated after the list lock, since that joins its threads.
    device->terminate();
    return false;
}

// True means the device may stay and the report needs no action. False means the id's place is
// free, if need be because the unfinished device was just removed, so this must not be used as a
// mere query.
bool DeviceManager::isDeviceExist(int kind, std::uint32_t deviceId)
{
    DeviceInfoList replaced;
    {
        LockGuard guard(m_listLock);
        DeviceInfoList* list = getDeviceInfoList(kind);
        if (!list)
            return false;
        const auto entry = std::find_if(list->begin(), list->end(),
                                        [deviceId](const DeviceInfo& info) { return hasId(info, deviceId); });
        if (entry == list->end())
            return false;
        // A device that has completed its opening exchange counts even while
        // its mark is still on the way.
        if (entry->connected || entry->device->isConnected())
            return true;
        // Moved out before the erase, so the device outlives its list entry and is not destroyed
        // under the list lock.
        replaced.push_back(std::move(*entry));
        list->erase(entry);
    }
    // The device still opening is terminated and deleted here, after the
    // list lock.
    discard(replaced);
    return false;
}

// ---- device events ---------------------------------------------------------

void DeviceManager::messageReceived(ReceiveData* data)
{
    if (!data)
        return;
    // A connected report that marks no entry comes from a removed or replaced device and goes no
    // further, so the delegate hears of connections for listed devices only.
    if (data->kind == ReceiveData::Connected && !deviceConnected(data->deviceId))
        return;
    // Recorded before the delegate is told, because its reaction may remove the entry that
    // noteLoss has to examine.
    if (data->kind == ReceiveData::Disconnected)
        noteLoss(data->deviceId);
    if (m_managerDelegate)
        m_managerDelegate->onDeviceManagerEvent(data);
}

// Another kind of loss leaves the mark as it is: a device lost to silence
// that then closes its connections has still not answered since.
void DeviceManager::noteLoss(std::uint32_t deviceId)
{
    const std::optional<int> kind = discoveryKindOf(deviceId);
    if (!kind)
        return;
    // The entry is looked up under the same lock that guards the awaiting-answer marks, so the
    // check and the insert go together.
    LockGuard guard(m_listLock);
    for (const DeviceInfo& entry : *getDeviceInfoList(*kind)) {
        if (hasId(entry, deviceId) && entry.device->isReportedLost() && entry.device->lostToSilence())
            m_awaitingAnswer.insert(deviceId);
    }
}

// True when an entry was newly marked. A second report for an entry already marked gives false,
// and messageReceived then drops it.
bool DeviceManager::deviceConnected(std::uint32_t deviceId)
{
    // Only the list lock: removals never hold it while they delete devices,
    // so this device thread never waits behind its own deletion and the
    // mark is never dropped.
    const std::optional<int> kind = discoveryKindOf(deviceId);
    if (!kind)
        return false;
    LockGuard guard(m_listLock);
    if (!deviceConnectedWithDiscoveryType(*kind, deviceId))
        return false;
    // The device has answered again, so a later connection starts without the requirement.
    m_awaitingAnswer.erase(deviceId);
    return true;
}

bool DeviceManager::deviceConnectedWithDiscoveryType(int kind, std::uint32_t deviceId)
{
    // The lock must span the search and the marking, since the found pointer refers into the list.
    // The callers and callees here lock it again, which works because it is recursive.
    LockGuard guard(m_listLock);
    DeviceInfo* entry = findConnectingEntry(kind, deviceId);
    if (!entry)
        return false;
    entry->connected = true;
    return true;
}

// The result points into the list and stays valid only while the caller holds the list lock, so
// take that lock before calling. Null means an unknown kind or no entry waiting for its mark.
DeviceManager::DeviceInfo* DeviceManager::findConnectingEntry(int kind, std::uint32_t deviceId)
{
    LockGuard guard(m_listLock);
    DeviceInfoList* list = getDeviceInfoList(kind);
    if (!list)
        return nullptr;
    // A device being replaced may still report; its successor with the same
    // id has not completed its own exchange and is not marked for it.
    const auto entry = std::find_if(list->begin(), list->end(), [deviceId](const DeviceInfo& info) {
        return hasId(info, deviceId) && !info.connected && info.device->isConnected();
    });
    return entry == list->end() ? nullptr : &*entry;
}

// ---- requests and queries --------------------------------------------------

bool DeviceManager::sendMessage(std::uint32_t deviceId, int requestType, const std::string& address,
                                const std::string& value)
{
    const std::optional<int> kind = discoveryKindOf(deviceId);
    if (!kind)
        return false;
    // Holds shared ownership, so a device removed after the list lock is released still exists
    // while its request is handed over.
    std::vector<std::shared_ptr<Device>> targets;
    {
        LockGuard guard(m_listLock);
        for (const DeviceInfo& entry : *getDeviceInfoList(*kind)) {
            // Unmarked entries are skipped: a device still opening gets no requests, and the
            // caller sees false.
            if (entry.connected && hasId(entry, deviceId))
                targets.push_back(entry.device);
        }
    }
    // Handed to each device's sending side, so that the caller (the GUI
    // thread of a touch, the controller's worker) never waits for a device
    // that stopped reading; each device keeps the order of its requests. A
    // removed device sends nothing.
    for (const std::shared_ptr<Device>& device : targets)
        device->submitRequest(requestType, address, value);
    // True says that a connected device was found and given the request, not that the request
    // reached it.
    return !targets.empty();
}

std::string DeviceManager::getInputName(std::uint32_t deviceId, const std::string& inputId)
{
    const std::optional<int> kind = discoveryKindOf(deviceId);
    if (!kind)
        return std::string();
    LockGuard guard(m_listLock);
    std::string name;
    for (const DeviceInfo& entry : *getDeviceInfoList(*kind)) {
        // An unmarked device is not asked, so until its connected report the name is empty, as it
        // is for an unknown id.
        if (!entry.connected || !hasId(entry, deviceId))
            continue;
        // The list lock stays held during the question, which keeps the entry and its device in
        // place.
        if (std::optional<std::string> answer = DeviceFactory::inputName(*kind, *entry.device, inputId))
            name = std::move(*answer);
    }
    return name;
}

bool DeviceManager::hasModelOption(std::uint32_t deviceId)
{
    const std::optional<int> kind = discoveryKindOf(deviceId);
    if (!kind)
        return false;
    LockGuard guard(m_listLock);
    const DeviceInfoList& list = *getDeviceInfoList(*kind);
    const auto entry = std::find_if(list.begin(), list.end(),
                                    [deviceId](const DeviceInfo& info) { return hasId(info, deviceId); });
    // Unlike getInputName, this also asks a device that is not marked connected yet; an unlisted
    // one gives false.
    return entry != list.end() && entry->device->hasModelOption();
}

DeviceManager::DeviceInfoList* DeviceManager::getDeviceInfoList(int kind)
{
    switch (kind) {
    case Sdp:
        return &m_sdpDevices;
    case Ksdp:
        return &m_ksdpDevices;
    case ManualIp:
        return &m_manualIpDevices;
    default:
        return nullptr;
    }
}

const DeviceManager::DeviceInfoList* DeviceManager::getDeviceInfoList(int kind) const
{
    // Reuses the switch above, which changes nothing itself; the const return type keeps callers
    // from altering the list through it.
    return const_cast<DeviceManager*>(this)->getDeviceInfoList(kind);
}

// ---- registry --------------------------------------------------------------

bool DeviceManager::addDeviceData(const DeviceData* data)
{
    LockGuard guard(m_listLock);
    // The list lock is taken before the registry's own lock, an order that code needing both has
    // to keep.
    return m_registry.addDeviceData(data);
}

std::vector<std::uint32_t> DeviceManager::getAllRegisteredData() const
{
    LockGuard guard(m_listLock);
    return m_registry.getAllRegisteredData();
}

std::optional<DeviceData> DeviceManager::getDeviceData(int kind, int index) const
{
    LockGuard guard(m_listLock);
    // The caller gets a copy, so it may keep the record after the registry drops its own.
    return recordAt(kind, index);
}

std::optional<DeviceData> DeviceManager::recordAt(int kind, int index) const
{
    // Held until the copy in the return is made; otherwise another thread could delete the record
    // behind the pointer.
    LockGuard guard(m_registry.lock());
    const DeviceData* record = nullptr;
    switch (kind) {
    case Sdp:
        record = m_registry.getSDPDeviceData(index);
        break;
    case Ksdp:
        record = m_registry.getKSDPDeviceData(index);
        break;
    case ManualIp:
        record = m_registry.getManualIPDeviceData(index);
        break;
    default:
        break;
    }
    if (!record)
        return std::nullopt;
    return *record;
}

std::vector<DeviceData> DeviceManager::registeredRecords(int kind) const
{
    // Held across the whole loop: a removal between two steps would shift the indexes and make the
    // loop miss a record.
    LockGuard guard(m_registry.lock());
    std::vector<DeviceData> records;
    for (int index = 0;; ++index) {
        std::optional<DeviceData> record = recordAt(kind, index);
        // The first index without a record ends the loop. With two records, indexes 0 and 1 are
        // copied and 2 returns; an unknown kind stops at 0 with an empty list.
        if (!record)
            return records;
        records.push_back(std::move(*record));
    }
}

std::optional<DeviceData> DeviceManager::registeredRecord(int kind, std::uint32_t deviceId) const
{
    for (DeviceData& record : registeredRecords(kind)) {
        // The move takes from the temporary copies that registeredRecords returned, so the
        // registry's record is left intact.
        if (record.deviceId == deviceId)
            return std::move(record);
    }
    return std::nullopt;
}

void DeviceManager::removeDeviceData(std::uint32_t deviceId)
{
    const std::optional<int> kind = discoveryKindOf(deviceId);
    if (!kind)
        return;
    // Taken before the list lock and kept to the end, so unregistering and removing the device
    // form one step for other removals.
    LockGuard removal(m_removalLock);
    {
        // Unregistered first, so that no discovery report brings it back.
        LockGuard guard(m_listLock);
        m_registry.removeDeviceData(deviceId);
        // An id registered again later starts fresh, without the answer requirement of the removed
        // device.
        m_awaitingAnswer.erase(deviceId);
    }
    removeDevInfo(*kind, deviceId);
}

// ---- removal ---------------------------------------------------------------

void DeviceManager::deviceDisconnected(std::uint32_t deviceId)
{
    const std::optional<int> kind = discoveryKindOf(deviceId);
    if (!kind)
        return;
    LockGuard removal(m_removalLock);
    // Probing resumes only if an entry was really removed; a repeated disconnect for the same id
    // leaves the prober as it is.
    if (removeDevInfo(*kind, deviceId))
        resumeThreadWithDiscoveryType(*kind);
}

bool DeviceManager::removeDevInfo(int kind, std::uint32_t deviceId)
{
    LockGuard removal(m_removalLock);
    // The list lock is held inside takeEntries alone, so it is free again when discard waits for
    // the device's threads.
    DeviceInfoList removed = takeEntries(kind, deviceId);
    discard(removed);
    // Still meaningful after discard, which resets the device pointers but leaves the entries in
    // the list.
    return !removed.empty();
}

void DeviceManager::removeDevInfoList(int kind)
{
    LockGuard removal(m_removalLock);
    // No id means the whole list of this kind.
    DeviceInfoList removed = takeEntries(kind, std::nullopt);
    discard(removed);
}

// Every thread of a device has ended before any part of it is destroyed.
void DeviceManager::discard(DeviceInfoList& entries)
{
    // All devices are ended before the first pointer is released. The release gives up this share
    // only; a copy held in sendMessage keeps the object a little longer.
    for (DeviceInfo& entry : entries) {
        if (entry.device)
            entry.device->terminate();
    }
    for (DeviceInfo& entry : entries)
        entry.device.reset();
}

void DeviceManager::removeAllDevInfo()
{
    // Kept over the three calls, which lock it again, so another thread's removal cannot slip in
    // between the kinds.
    LockGuard removal(m_removalLock);
    removeDevInfoList(Sdp);
    removeDevInfoList(Ksdp);
    removeDevInfoList(ManualIp);
}

// Moves the entries out so that they can be ended without the list lock. An unknown kind or an
// absent id gives an empty result.
DeviceManager::DeviceInfoList DeviceManager::takeEntries(int kind, std::optional<std::uint32_t> deviceId)
{
    DeviceInfoList taken;
    LockGuard guard(m_listLock);
    DeviceInfoList* list = getDeviceInfoList(kind);
    if (!list)
        return taken;
    for (auto entry = list->begin(); entry != list->end();) {
        if (deviceId && !hasId(*entry, *deviceId)) {
            ++entry;
            continue;
        }
        entry->connected = false;
        taken.push_back(std::move(*entry));
        // Erasing returns the next position; advancing the erased iterator instead would be
        // invalid.
        entry = list->erase(entry);
        // One match is enough, because listAndStart does not list an id a second time.
        if (deviceId)
            break;
    }
    return taken;
}

void DeviceManager::terminate(bool clearManual)
{
    // Set before anything is stopped, so that a manual-IP round still running ends early and a
    // device just connected is not listed any more.
    m_terminating = true;
    // Discovery stops first, so that no device is created meanwhile.
    stopDiscovery();
    // Comes before the registry is emptied and after the probers' threads have been ended, so the
    // lists are not refilled by discovery.
    removeAllDevInfo();
    {
        LockGuard guard(m_listLock);
        // The flag decides on the manual-IP records alone: with false they stay registered,
        // although their devices were removed above.
        m_registry.terminate(clearManual);
        m_awaitingAnswer.clear();
    }
    std::lock_guard<std::mutex> guard(m_discoveryLock);
    // Without subnets, localSubnetOf finds no match until initialize publishes new ones.
    m_localSubnets.clear();
}

} // namespace TRLN_Communications
