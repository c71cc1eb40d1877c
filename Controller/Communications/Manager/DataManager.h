#pragma once

#include "Controller/Communications/Device/DeviceData.h"
#include "Controller/Communications/Device/DeviceIdRange.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace TRLN_Communications {

// The process-wide registry of the devices of the open project, kept in
// three lists by id range. Every operation holds the registry's recursive
// lock; callers that need several calls to agree hold lock() across them.
class DataManager
{
public:
    static DataManager& instance();

    DataManager() = default;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;
    virtual ~DataManager();

    // Appends a copy to the list of the id's range. False for a null record,
    // an id that names no device, or an id already registered (the first
    // record stays).
    bool addDeviceData(const DeviceData* data);
    void removeDeviceData(std::uint32_t deviceId);

    // Records by index (owned by the registry; use them at once); null for
    // an index outside the list.
    DeviceData* getSDPDeviceData(int index) const;
    DeviceData* getKSDPDeviceData(int index) const;
    DeviceData* getManualIPDeviceData(int index) const;
    int getTotalSDPDeviceData() const;
    int getTotalKSDPDeviceData() const;
    int getTotalManualIPDeviceData() const;

    int getSDPDeviceIndex(std::uint32_t deviceId) const;
    int getKSDPDeviceIndex(std::uint32_t deviceId) const;
    std::string getSDPModelNameById(std::uint32_t deviceId) const;
    std::string getKSDPModelNameById(std::uint32_t deviceId) const;
    bool getSDPRcslById(std::uint32_t deviceId) const;
    bool getKSDPRcslById(std::uint32_t deviceId) const;

    // Manual-IP ids, then SDP ids, then KSDP ids, each in list order.
    std::vector<std::uint32_t> getAllRegisteredData() const;

    // Deletes every SDP and KSDP record, and with the flag the manual-IP
    // records too.
    void terminate(bool includeManualIp);

    std::recursive_mutex& lock() const { return m_lock; }

private:
    using Records = std::vector<std::unique_ptr<DeviceData>>;

    Records* listFor(std::uint32_t deviceId);
    static DeviceData* at(const Records& records, int index);
    static int indexOf(const Records& records, std::uint32_t deviceId);

    Records m_sdpRecords;
    Records m_ksdpRecords;
    Records m_manualIpRecords;
    mutable std::recursive_mutex m_lock;
};

} // namespace TRLN_Communications
