#pragma once

#include "Export/Panel/PanelDevice.h"
#include "Model/SchemaRecord.h"

#include <cstdint>
#include <vector>

namespace QZTExport {

// The devices of the controller and the device its monitor shows.
class PanelDevices : public SchemaRecord<PanelDevices>
{
public:
    std::uint32_t MonitorDevId = 0;
    std::vector<Owned<PanelDevice>> devices;

    // Removes the first device with the id and destroys it; a monitor device
    // of that id becomes 0.
    void deleteDevice(std::uint32_t devId);

    // Attribute MonitorDevId; one Device element per device.
    void writeDevices(Tree& node) const { write(node); }

    static const XmlSchema<PanelDevices>& schema();
};

} // namespace QZTExport
