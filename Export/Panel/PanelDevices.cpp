/*
 * Removes devices by id and maps the list to XML, keeping the monitor's device id in step with
 * removals.
 */
#include "Export/Panel/PanelDevices.h"

#include "Export/Panel/PanelSchemaItems.h"
#include "Model/RecordList.h"

namespace QZTExport {

void PanelDevices::deleteDevice(std::uint32_t devId)
{
    // The removal helper takes an order list as well; the devices have none, so an empty one is
    // passed.
    std::vector<std::uint32_t> noOrder;
    removeRecordById(devices, noOrder, devId, [](const PanelDevice& device) { return device.DevId; });
    // Runs whether or not a device was found: with MonitorDevId 7, deleting 7 leaves 0.
    if (MonitorDevId == devId)
        MonitorDevId = 0;
}

const XmlSchema<PanelDevices>& PanelDevices::schema()
{
    using S = XmlSchema<PanelDevices>;
    static const S schema = [] {
        S s;
        deviceIdItem(s, "MonitorDevId", S::Attribute, &PanelDevices::MonitorDevId);
        return recordListItem(s, "Device", &PanelDevices::devices);
    }();
    return schema;
}

} // namespace QZTExport
