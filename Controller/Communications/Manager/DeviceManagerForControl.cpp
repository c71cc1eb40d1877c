/*
 * Limits probing to the discovery kinds that still lack a registered device. Each decision
 * compares the registry's records of a kind with the connected entries in its list: resuming skips
 * complete kinds, and a newly marked device may complete its kind and suspend it.
 */
#include "Controller/Communications/Manager/DeviceManagerForControl.h"

#include "Controller/Communications/Device/Device.h"

#include <algorithm>

namespace TRLN_Communications {

namespace {
using ListGuard = std::lock_guard<std::recursive_mutex>;
}

DeviceManagerForControl::DeviceManagerForControl(IDeviceManagerDelegate* delegate, DataManager& registry)
    : DeviceManager(delegate, registry)
{
}

DeviceManagerForControl::~DeviceManagerForControl()
{
    // Device threads call the overrides: stop them while this part is whole.
    terminate(true);
}

void DeviceManagerForControl::allResume()
{
    ListGuard guard(listLock());
    for (int kind : {ManualIp, Sdp, Ksdp}) {
        if (!areAllDevicesConnected(kind))
            resumeThreadWithDiscoveryType(kind);
    }
}

bool DeviceManagerForControl::deviceConnectedWithDiscoveryType(int kind, std::uint32_t deviceId)
{
    // Held from the mark to the suspend decision; the lock is recursive, so the nested calls can
    // take it again.
    ListGuard guard(listLock());
    if (!DeviceManager::deviceConnectedWithDiscoveryType(kind, deviceId))
        return false;
    // Must follow the base call: with two records and one connected, it is this second mark that
    // makes the test true.
    if (areAllDevicesConnected(kind))
        suspendThreadWithDiscoveryType(kind);
    return true;
}

bool DeviceManagerForControl::areAllDevicesConnected(int kind) const
{
    if (!getDeviceInfoList(kind))
        return false;
    ListGuard guard(listLock());
    const std::vector<DeviceData> records = registeredRecords(kind);
    return std::all_of(records.begin(), records.end(),
                       [&](const DeviceData& record) { return isConnectedInList(kind, &record); });
}

bool DeviceManagerForControl::isConnectedInList(int kind, const DeviceData* record) const
{
    ListGuard guard(listLock());
    const DeviceInfoList* list = getDeviceInfoList(kind);
    if (!list || !record)
        return false;
    // A listed device that is still opening is not marked connected, so it counts as missing.
    return std::any_of(list->begin(), list->end(), [record](const DeviceInfo& entry) {
        return entry.connected && entry.device && entry.device->getDeviceId() == record->deviceId;
    });
}

} // namespace TRLN_Communications
