#pragma once

#include "Controller/IParamObserver.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class SubController;

// The index of the parameter observers: device id, then address, then
// behaviour, to observers (several observers may share the three). Empty
// inner maps are removed. The observers are not owned. Beside it, per
// device, the addresses the device has no value for (a part the unit at
// its address lacks): their observers are told the device offline, as
// offline devices' observers are, whatever the device's state, until the
// device connects again.
//
// Every operation takes the registry lock, and observers are called with it
// held: an observer that unregisters waits for a notification under way and
// is never called afterwards. The lock is the innermost lock of the
// controller: nothing but IParamObserver operations is called under it.
class ParameterRegistry
{
public:
    // Device state codes of notifyDeviceState.
    enum DeviceState : int { Online = 0, Offline = 1, Emergency = 3, EmergencyCleared = 4 };

    // Files the observer unless the same four values are registered already.
    void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                           IParamObserver* observer);
    // Removes the registration; nothing when it does not exist.
    void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                             IParamObserver* observer);

    // A device value for every observer of the address: view-step observers
    // get the value's list position (except for text replies, code 2), the
    // others the raw value and text.
    void notifyValue(int eventCode, std::int32_t value, const std::string& text, std::uint32_t deviceId,
                     const std::string& address, const SubController* spec) const;
    // The device state for every observer of the device; offline for the
    // observers of an address the device has no value for.
    void notifyDeviceState(std::uint32_t deviceId, int state) const;
    // The device has no value for the address: its observers are told the
    // device offline, now and whenever the device's state is told, until
    // forgetUnavailable.
    void markUnavailable(std::uint32_t deviceId, const std::string& address);
    // The device connected anew: every address of it counts as having a
    // value again (its observers learn the device's state when it is told
    // next).
    void forgetUnavailable(std::uint32_t deviceId);
    // A current-preset or scene report: with `clearFirst`, every address of
    // the device containing `prefix` first gets "@Clear"; then every address
    // equal to `address` or containing `prefix` gets the received address.
    void notifyRecall(const std::string& prefix, std::uint32_t deviceId, const std::string& address,
                      bool clearFirst) const;

    // Calls `call` on every observer registered for the device and address,
    // in registry order, with the lock held.
    template <class Call>
    void forEachObserver(std::uint32_t deviceId, const std::string& address, Call call) const
    {
        std::lock_guard<std::recursive_mutex> lock(m_lock);
        const Observers* observers = find(deviceId, address);
        if (!observers)
            return;
        for (const auto& [behavior, observer] : *observers)
            call(*observer);
    }

    // The registered addresses of the device that a refresh asks for: every
    // address none of whose registrations has the behaviour "Direct Play" or
    // "Recall", in address order.
    std::vector<std::string> addressesToRefresh(std::uint32_t deviceId) const;

    std::size_t registrationCount() const;

private:
    using Observers = std::multimap<std::string, IParamObserver*>; // behaviour -> observer
    using Addresses = std::map<std::string, Observers>;

    const Observers* find(std::uint32_t deviceId, const std::string& address) const;

    mutable std::recursive_mutex m_lock;
    std::map<std::uint32_t, Addresses> m_devices;
    std::map<std::uint32_t, std::set<std::string>> m_unavailable;
};
