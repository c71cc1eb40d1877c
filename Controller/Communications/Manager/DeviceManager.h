#pragma once

#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Discovery/IDetectManualIPDelegate.h"
#include "Controller/Communications/Device/IDeviceDelegate.h"
#include "Controller/Communications/Device/ProtocolTimeouts.h"
#include "Controller/Communications/Discovery/IKsdpDelegate.h"
#include "Controller/Communications/Discovery/ISdpDelegate.h"
#include "Controller/Communications/Discovery/ModelData.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace TRLN_Communications {

class DetectManualIP;
class Device;
class IDeviceManagerDelegate;
class KSDPClientforDaz;
class ReceiveData;
class SDPCommunication;

// Owns every device connection of the program and everything that finds
// devices: one SDP transport and one KSDP client per local subnet and one
// manual-IP detector. Turns discovery reports into devices of the model's
// family, keeps them in one list per discovery kind, routes requests to
// them and hands their events to the controller core.
//
// Locks, always taken in this order: the removal lock, the list lock, the
// registry's lock, a device's own locks. The discovery lock (transports,
// detector, local subnets) is innermost and never held while waiting for a
// thread. A removed device is terminated (its threads joined) with the list
// lock released, and only then deleted. Device threads never wait for the
// removal lock, and nothing that holds the list lock waits for a device
// thread (a device reports its connection without holding its
// communication lock), so a device thread may always wait for the list
// lock: the connected mark of a device is never lost.
//
// The lists share their devices with the senders: a request is handed to
// the device's own sending side with no lock of the manager held, so a
// device that stalls on a send holds up neither the caller, nor removals,
// nor requests to other devices, and a device removed meanwhile stays
// alive, terminated, until its last sender lets go.
class DeviceManager : public ISdpDelegate,
                      public IDeviceDelegate,
                      public IDetectManualIPDelegate,
                      public IKsdpDelegate
{
public:
    // Discovery kinds, the index of every list operation.
    enum DiscoveryKind : int { Sdp = 0, Ksdp = 1, ManualIp = 2 };

    // One created device and whether it has reported itself connected.
    struct DeviceInfo
    {
        std::shared_ptr<Device> device;
        bool connected = false;
    };
    using DeviceInfoList = std::vector<DeviceInfo>;

    // The registry must outlive the manager; the manager never deletes it.
    explicit DeviceManager(IDeviceManagerDelegate* delegate, DataManager& registry = DataManager::instance());
    DeviceManager(const DeviceManager&) = delete;
    DeviceManager& operator=(const DeviceManager&) = delete;
    ~DeviceManager() override;

    // The discovery kind of a device id's range; none for 0 and 0xE0000000 up.
    static std::optional<int> discoveryKindOf(std::uint32_t deviceId);

    // Starts discovery on the local addresses with their masks (network byte
    // order, same length): one SDP transport and one KSDP client per distinct
    // subnet, and the manual-IP detector, all with their probing suspended.
    // While transports exist a call creates nothing. False when a part of
    // discovery could not start its threads: that part is left out (a later
    // call tries it again), the others run.
    bool initialize(const std::vector<std::uint32_t>& addresses, const std::vector<std::uint32_t>& masks);
    // Resumes probing: here every mechanism; the variants decide otherwise.
    virtual void allResume();

    // Discovery reports (address in network byte order). Here only devices
    // that the registry knows are connected, under the registered model.
    void addDeviceForSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) override;
    void addDeviceForKSDP(std::uint32_t deviceId, std::uint32_t ipAddress, const std::string& modelName) override;
    // One tick of the manual-IP detector: connects every registered manual-IP
    // device that lies in a local subnet.
    void startDetectManualIP() override;
    // A device event: a connected report marks the device first and is
    // passed on only when its device is listed; every other event is passed
    // on as it is. A device lost because it fell silent must answer
    // something after its next opening exchange before it is reported
    // connected again (see Device::setAnswerRequired); that holds for each
    // new connection to it until it has answered.
    void messageReceived(ReceiveData* data) override;

    // The model table built from the device definitions; the KSDP clients
    // get a copy, at initialize and at every later assignment.
    void setModelTable(std::vector<ModelData> modelTable);
    std::vector<ModelData> getModelTable() const;

    // The time limits every device created from now on gets.
    void setProtocolTimeouts(const ProtocolTimeouts& timeouts);

    // Creates, lists and starts a device (address in host byte order) unless
    // one with that id is connected already. True when a device was started.
    bool registeredDevice(int kind, std::uint32_t ipAddress, std::uint32_t deviceId, const std::string& modelName,
                          bool rcsl);
    // A new device of the model's family; null when the model is not in the
    // table or its family has no device class.
    std::unique_ptr<Device> createDevice(IDeviceDelegate* delegate, std::uint32_t ipAddress, std::uint32_t deviceId,
                                         const std::string& modelName, bool rcsl) const;
    // True when a connected device with that id is listed. A listed device
    // that is still opening is removed (and deleted), so that the caller
    // replaces it.
    bool isDeviceExist(int kind, std::uint32_t deviceId);

    // Marks the device connected; false when no listed device of that id
    // has completed its opening exchange.
    bool deviceConnected(std::uint32_t deviceId);
    // The per-list step of deviceConnected, under the list lock.
    virtual bool deviceConnectedWithDiscoveryType(int kind, std::uint32_t deviceId);

    // Hands one request to the sending side of the connected device with
    // that id and returns without waiting for the send. False when the id
    // names no connected device.
    bool sendMessage(std::uint32_t deviceId, int requestType, const std::string& address, const std::string& value);
    // The display name of an input of a connected device; empty when none
    // answers.
    std::string getInputName(std::uint32_t deviceId, const std::string& inputId);
    // The model-option answer of the listed device with that id; false when
    // none is listed.
    bool hasModelOption(std::uint32_t deviceId);
    // The local address (network byte order) of the first local subnet,
    // in ascending order of local addresses, that holds the device address
    // (host byte order); 0 when none does.
    std::uint32_t findLocalAddress(std::uint32_t deviceAddress) const;

    // Registry access, under the list lock.
    bool addDeviceData(const DeviceData* data);
    std::vector<std::uint32_t> getAllRegisteredData() const;
    // A copy of the registry record at that index of that kind.
    std::optional<DeviceData> getDeviceData(int kind, int index) const;
    // Unregisters the device and removes its connection.
    void removeDeviceData(std::uint32_t deviceId);

    // A lost device: removes it and resumes the discovery of its kind.
    void deviceDisconnected(std::uint32_t deviceId);
    // Removes and deletes the listed device with that id; true when found.
    bool removeDevInfo(int kind, std::uint32_t deviceId);
    void removeDevInfoList(int kind);
    void removeAllDevInfo();

    // Pause and restart the probing of one discovery kind. They never wait
    // for a thread, so any thread may call them.
    virtual void suspendThreadWithDiscoveryType(int kind);
    virtual void resumeThreadWithDiscoveryType(int kind);

    // Stops discovery, deletes every device, clears the registry (with the
    // manual-IP records when asked) and forgets the local subnets.
    void terminate(bool clearManual);

protected:
    std::recursive_mutex& listLock() const { return m_listLock; }
    DataManager& registry() const { return m_registry; }
    // The list of a kind; null for other kinds. Under the list lock.
    DeviceInfoList* getDeviceInfoList(int kind);
    const DeviceInfoList* getDeviceInfoList(int kind) const;
    // The first listed entry of that id whose device reports itself
    // connected and that is not yet marked. Under the list lock.
    DeviceInfo* findConnectingEntry(int kind, std::uint32_t deviceId);
    // Copies of the registered records of a kind. Takes the registry lock.
    std::vector<DeviceData> registeredRecords(int kind) const;

private:
    // Local address to mask, both in host byte order.
    using SubnetMap = std::map<std::uint32_t, std::uint32_t>;
    using SubnetList = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    using LockGuard = std::lock_guard<std::recursive_mutex>;

    std::optional<ModelData> findModel(const std::string& modelName) const;
    std::optional<DeviceData> registeredRecord(int kind, std::uint32_t deviceId) const;
    // The registry record at an index, under the registry lock only.
    std::optional<DeviceData> recordAt(int kind, int index) const;
    void setProbing(int kind, bool probing);
    void stopDiscovery();
    bool listAndStart(int kind, std::unique_ptr<Device> device);
    // Notes whether the listed device of that id, just reported lost, fell
    // silent.
    void noteLoss(std::uint32_t deviceId);
    DeviceInfoList takeEntries(int kind, std::optional<std::uint32_t> deviceId);
    // Terminates the devices of the entries, then lets them go.
    static void discard(DeviceInfoList& entries);
    // Each false when a transport (or the detector) could not start its
    // threads; those are terminated and left out.
    bool createSdpTransports(const SubnetList& subnets);
    bool createManualIpDetector();
    bool createKsdpClients(const SubnetList& subnets);
    std::optional<std::uint32_t> localSubnetOf(std::uint32_t deviceAddress) const;

    mutable std::recursive_mutex m_listLock;
    IDeviceManagerDelegate* const m_managerDelegate;
    DataManager& m_registry;
    DeviceInfoList m_sdpDevices;
    DeviceInfoList m_ksdpDevices;
    DeviceInfoList m_manualIpDevices;
    // The ids of devices lost to silence that have not answered since;
    // under the list lock.
    std::set<std::uint32_t> m_awaitingAnswer;
    mutable std::mutex m_modelTableLock;
    std::vector<ModelData> m_modelTable;
    // Under m_modelTableLock.
    ProtocolTimeouts m_timeouts;
    std::recursive_mutex m_removalLock;
    std::atomic<bool> m_terminating{false};

    mutable std::mutex m_discoveryLock;
    std::vector<std::unique_ptr<SDPCommunication>> m_sdpTransports;
    std::unique_ptr<DetectManualIP> m_manualIpDetector;
    std::vector<std::unique_ptr<KSDPClientforDaz>> m_ksdpClients;
    SubnetMap m_localSubnets;
};

} // namespace TRLN_Communications
