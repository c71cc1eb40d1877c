#include "Controller/Communications/DeviceFactory.h"

#include "Controller/Communications/DAZDevice.h"

namespace TRLN_Communications {

std::unique_ptr<Device> DeviceFactory::createDevice(int family, const Parameters& p)
{
    switch (family) {
    case DAZ:
        return std::make_unique<DAZDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           p.recalltFlag);
    // Each further family gets its case here when its device class joins
    // the program (QJW also takes p.registryFlag, ZN also p.localAddress).
    default:
        return nullptr;
    }
}

std::optional<std::string> DeviceFactory::inputName(int, const Device&, const std::string&)
{
    // The families that name their inputs (the receivers, which answer from
    // their input list, and the card players, which answer "SD Card") are
    // recognised here when their device classes join the program. A DAZ
    // device names none.
    return std::nullopt;
}

} // namespace TRLN_Communications
