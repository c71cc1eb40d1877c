#pragma once

#include "Controller/Communications/Manager/DeviceManager.h"
#include "Controller/IDeviceRequestSender.h"
#include "Controller/QZCController.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Notes the sets the controller hands to the device layer and hands every
// request on to the device manager, as the controller does without it: a
// test sees what its widget sent, before the device's sending side keeps
// only the latest of the values still waiting for a parameter. GUI thread.
class RequestsHandedOn : public IDeviceRequestSender
{
public:
    explicit RequestsHandedOn(QZCController& controller)
        : m_controller(controller)
    {
    }

    void sendRequest(std::uint32_t deviceId, int requestKind, const std::string& address,
                     const std::string& value) override
    {
        if (requestKind == 0)
            m_setAddresses.push_back(address);
        if (TRLN_Communications::DeviceManager* manager = m_controller.deviceManager())
            manager->sendMessage(deviceId, requestKind, address, value);
    }

    // How many sets of the address were handed on.
    std::size_t setsOf(const std::string& address) const
    {
        return static_cast<std::size_t>(std::count(m_setAddresses.begin(), m_setAddresses.end(), address));
    }

private:
    QZCController& m_controller;
    std::vector<std::string> m_setAddresses;
};
