/*
 * Connects discovered devices without asking the registry: a reported name is translated into the
 * table's model name, and only a match goes on to registeredDevice, which lists and starts the
 * device under its discovery kind.
 */
#include "Controller/Communications/Manager/DeviceManagerForDesign.h"

#include "Platform/IPv4Address.h"

namespace TRLN_Communications {

DeviceManagerForDesign::DeviceManagerForDesign(IDeviceManagerDelegate* delegate, DataManager& registry)
    : DeviceManager(delegate, registry)
{
}

DeviceManagerForDesign::~DeviceManagerForDesign()
{
    // Discovery threads call the overrides: stop them while this part is whole.
    terminate(true);
}

void DeviceManagerForDesign::addDeviceForSDP(std::uint32_t deviceId, std::uint32_t ipAddress,
                                             const std::string& modelName)
{
    const std::string model = lookUpModelName(modelName);
    // An empty name means no row matched, and the report is dropped. Otherwise the address goes
    // from network to host byte order, as registeredDevice expects.
    if (!model.empty())
        registeredDevice(Sdp, Platform::IPv4Address::toHostOrder(ipAddress), deviceId, model, false);
}

void DeviceManagerForDesign::addDeviceForKSDP(std::uint32_t deviceId, std::uint32_t ipAddress,
                                              const std::string& modelName)
{
    const std::string model = lookUpModelName(modelName);
    if (!model.empty())
        registeredDevice(Ksdp, Platform::IPv4Address::toHostOrder(ipAddress), deviceId, model, false);
}

std::string DeviceManagerForDesign::lookUpModelName(const std::string& reportedName) const
{
    // The loop runs over a returned copy, so a setModelTable call on another thread cannot
    // invalidate it.
    for (const ModelData& model : getModelTable()) {
        if (model.searchModelName == reportedName || model.modelName == reportedName)
            return model.modelName;
    }
    return std::string();
}

} // namespace TRLN_Communications
