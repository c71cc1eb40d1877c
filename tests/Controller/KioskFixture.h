#pragma once

#include "Controller/Communications/Device/ProtocolTimeouts.h"
#include "Controller/Communications/Manager/DeviceManager.h"
#include "tests/Controller/ControllerTestSupport.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ControllerTest {

// The parameter a Kiosk's observers watch.
inline const char* const kObservedAddress = "DZM:InCh/Fader/Level 0 0";

// A kiosk controller on a project of the given devices, with shortened
// protocol time-outs, that removes each lost device as the control area
// does. Observers registered through it must outlive it.
class Kiosk
{
public:
    Kiosk(const std::vector<std::pair<std::uint32_t, std::string>>& devices,
          const TRLN_Communications::ProtocolTimeouts& timeouts)
        : controller(*rig.controller)
    {
        controller.setDeviceSpec(loadSpec());
        controller.replaceProject(loopbackProject(devices), "/tmp/online.kqzc", 1);
        controller.deviceManager()->setProtocolTimeouts(timeouts);
        discovery.onLost = [this](std::uint32_t id) {
            controller.removeLostDevice(id);
            ++removed;
        };
        controller.addDiscoveryObserver(&discovery);
        controller.setMode(3);
    }
    ~Kiosk()
    {
        controller.setMode(1);
        controller.removeDiscoveryObserver(&discovery);
        for (const auto& [id, observer] : m_observers)
            controller.unregisterParameter(id, kObservedAddress, "Level", observer);
    }

    void observe(std::uint32_t deviceId, ParamRecorder& observer)
    {
        controller.registerParameter(deviceId, kObservedAddress, "Level", &observer);
        m_observers.emplace_back(deviceId, &observer);
    }
    void start()
    {
        controller.startCommunication();
        ASSERT_TRUE(controller.isCommunicating());
    }
    bool lost(std::uint32_t deviceId, const std::string& model = "DZM-16") const
    {
        return discovery.log.waitFor("lost " + std::to_string(deviceId) + " " + model);
    }
    // From the first loss on, the devices connected again may stay silent
    // for as long as a test looks at them.
    void allowSilenceAfterALoss()
    {
        TRLN_Communications::ProtocolTimeouts patient;
        patient.silence = std::chrono::minutes(10);
        discovery.onLost = [this, patient](std::uint32_t id) {
            controller.deviceManager()->setProtocolTimeouts(patient);
            controller.removeLostDevice(id);
            ++removed;
        };
    }

    Rig rig;
    QZCController& controller;
    DiscoveryRecorder discovery;
    std::atomic<int> removed{0};

private:
    std::vector<std::pair<std::uint32_t, ParamRecorder*>> m_observers;
};

} // namespace ControllerTest
