#include "Controller/Communications/DeviceFactory.h"

#include "Controller/Communications/DAZDevice.h"
#include "Controller/Communications/JHXDevice.h"
#include "Controller/Communications/JVTDevice.h"
#include "Controller/Communications/JWJVDevice.h"
#include "Controller/Communications/JanteaDevice.h"
#include "Controller/Communications/XUQDevice.h"
#include "Controller/Communications/ZHDevice.h"
#include "Controller/Communications/ZNDevice.h"
#include "Controller/Communications/ZUBDevice.h"

namespace TRLN_Communications {

std::unique_ptr<Device> DeviceFactory::createDevice(int family, const Parameters& p)
{
    switch (family) {
    case DAZ:
        return std::make_unique<DAZDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           p.recalltFlag);
    case XUQ:
        return std::make_unique<XUQDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           p.recalltFlag);
    case JWJV:
        return std::make_unique<JWJVDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                            p.recalltFlag);
    case ZUB:
        return std::make_unique<ZUBDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           p.recalltFlag);
    case ZH:
        return std::make_unique<ZHDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                          p.recalltFlag);
    case JVT:
        return std::make_unique<JVTDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           p.recalltFlag);
    case JHX:
        return std::make_unique<JHXDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                           p.recalltFlag);
    case JANTEA:
        return std::make_unique<JanteaDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                              p.recalltFlag);
    case ZN:
        return std::make_unique<ZNDevice>(p.delegate, p.ipAddress, p.deviceId, p.modelName, p.checkModelName,
                                          p.localAddress, p.recalltFlag);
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
