/*
 * Keeps the registered devices in three lists and answers lookups by index or by id. The id's
 * range picks the list when a record is added or removed, while the getters each name their list
 * themselves. The public operations lock first and then use the private helpers, which take no
 * lock of their own. The lock is recursive, so a caller already holding it through lock() can
 * still call in.
 */
#include "Controller/Communications/Manager/DataManager.h"

namespace TRLN_Communications {

namespace {
using Guard = std::lock_guard<std::recursive_mutex>;
}

DataManager& DataManager::instance()
{
    // Built on the first call; the language makes that first construction happen once even when
    // threads race for it.
    static DataManager registry;
    return registry;
}

DataManager::~DataManager()
{
    terminate(true);
}

DataManager::Records* DataManager::listFor(std::uint32_t deviceId)
{
    switch (deviceIdRange(deviceId)) {
    case DeviceIdRange::Sdp:
        return &m_sdpRecords;
    case DeviceIdRange::Ksdp:
        return &m_ksdpRecords;
    case DeviceIdRange::ManualIp:
        return &m_manualIpRecords;
    case DeviceIdRange::None:
        break;
    }
    return nullptr;
}

DeviceData* DataManager::at(const Records& records, int index)
{
    // The negative test also serves the getters by id, which pass on the -1 of indexOf unchecked
    // and get null back.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size())
        return nullptr;
    return records[static_cast<std::size_t>(index)].get();
}

int DataManager::indexOf(const Records& records, std::uint32_t deviceId)
{
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i]->deviceId == deviceId)
            return static_cast<int>(i);
    }
    return -1;
}

bool DataManager::addDeviceData(const DeviceData* data)
{
    Guard guard(m_lock);
    if (!data)
        return false;
    // Null here means the id lies in no range, so the record has no list to go to.
    Records* records = listFor(data->deviceId);
    if (!records || indexOf(*records, data->deviceId) >= 0)
        return false;
    // The registry owns this new record; the caller keeps its own and may drop it afterwards.
    records->push_back(std::make_unique<DeviceData>(data->modelName, data->deviceId, data->rcsl));
    return true;
}

void DataManager::removeDeviceData(std::uint32_t deviceId)
{
    Guard guard(m_lock);
    Records* records = listFor(deviceId);
    if (!records)
        return;
    const int index = indexOf(*records, deviceId);
    // Later records move down one place, so indexes obtained before this call may now name another
    // device.
    if (index >= 0)
        records->erase(records->begin() + index);
}

DeviceData* DataManager::getSDPDeviceData(int index) const
{
    Guard guard(m_lock);
    // The lock ends with this return, so the pointer holds only until the record is removed,
    // unless the caller keeps lock() meanwhile.
    return at(m_sdpRecords, index);
}

DeviceData* DataManager::getKSDPDeviceData(int index) const
{
    Guard guard(m_lock);
    return at(m_ksdpRecords, index);
}

DeviceData* DataManager::getManualIPDeviceData(int index) const
{
    Guard guard(m_lock);
    return at(m_manualIpRecords, index);
}

int DataManager::getTotalSDPDeviceData() const
{
    Guard guard(m_lock);
    return static_cast<int>(m_sdpRecords.size());
}

int DataManager::getTotalKSDPDeviceData() const
{
    Guard guard(m_lock);
    return static_cast<int>(m_ksdpRecords.size());
}

int DataManager::getTotalManualIPDeviceData() const
{
    Guard guard(m_lock);
    return static_cast<int>(m_manualIpRecords.size());
}

int DataManager::getSDPDeviceIndex(std::uint32_t deviceId) const
{
    Guard guard(m_lock);
    return indexOf(m_sdpRecords, deviceId);
}

int DataManager::getKSDPDeviceIndex(std::uint32_t deviceId) const
{
    Guard guard(m_lock);
    return indexOf(m_ksdpRecords, deviceId);
}

std::string DataManager::getSDPModelNameById(std::uint32_t deviceId) const
{
    Guard guard(m_lock);
    // An id registered in another range is not found here and gives an empty name.
    const DeviceData* data = at(m_sdpRecords, indexOf(m_sdpRecords, deviceId));
    return data ? data->modelName : std::string();
}

std::string DataManager::getKSDPModelNameById(std::uint32_t deviceId) const
{
    Guard guard(m_lock);
    const DeviceData* data = at(m_ksdpRecords, indexOf(m_ksdpRecords, deviceId));
    return data ? data->modelName : std::string();
}

bool DataManager::getSDPRcslById(std::uint32_t deviceId) const
{
    Guard guard(m_lock);
    const DeviceData* data = at(m_sdpRecords, indexOf(m_sdpRecords, deviceId));
    // False stands both for an unknown id and for a record whose flag is off.
    return data && data->rcsl;
}

bool DataManager::getKSDPRcslById(std::uint32_t deviceId) const
{
    Guard guard(m_lock);
    const DeviceData* data = at(m_ksdpRecords, indexOf(m_ksdpRecords, deviceId));
    return data && data->rcsl;
}

std::vector<std::uint32_t> DataManager::getAllRegisteredData() const
{
    Guard guard(m_lock);
    std::vector<std::uint32_t> ids;
    // The order of this list is the order of the result, which the header promises.
    for (const Records* records : {&m_manualIpRecords, &m_sdpRecords, &m_ksdpRecords}) {
        for (const auto& data : *records)
            ids.push_back(data->deviceId);
    }
    return ids;
}

void DataManager::terminate(bool includeManualIp)
{
    Guard guard(m_lock);
    // Destroys the records, so pointers handed out earlier by the getters are dangling after this.
    m_sdpRecords.clear();
    m_ksdpRecords.clear();
    if (includeManualIp)
        m_manualIpRecords.clear();
}

} // namespace TRLN_Communications
