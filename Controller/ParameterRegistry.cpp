/*
 * Files parameter observers in nested maps and passes device values, states and recall reports to
 * those registered for the device and address. The public operations take the one recursive lock
 * and keep it while observers are called, walking the live maps rather than a copy, so a callback
 * must not add or remove registrations. The set of valueless addresses is kept apart from the
 * registrations: it may name an address nobody has registered yet, and it overrides the state that
 * notifyDeviceState passes on.
 */
#include "Controller/ParameterRegistry.h"

#include "DeviceSpec/SubController.h"

#include <algorithm>

namespace {

using Guard = std::lock_guard<std::recursive_mutex>;

// Sent in place of an address by the first pass of notifyRecall.
const char* const kClearText = "@Clear";
// Recall notifications reach the observers as replies to a list-index get.
constexpr int kRecallEventCode = 1;

} // namespace

// The null check comes before the operator[] look-ups, which create missing maps, so a null
// observer leaves no empty entry behind. The new observer is told nothing here; it learns values
// and state from later notifications.
void ParameterRegistry::registerParameter(std::uint32_t deviceId, const std::string& address,
                                          const std::string& behavior, IParamObserver* observer)
{
    if (!observer)
        return;
    Guard lock(m_lock);
    Observers& observers = m_devices[deviceId][address];
    const auto range = observers.equal_range(behavior);
    // Only entries with the same behaviour are compared. One observer filed under two behaviours
    // of an address has two entries and is called twice per notification.
    const bool present = std::any_of(range.first, range.second, [&](const auto& entry) { return entry.second == observer; });
    if (!present)
        observers.emplace(behavior, observer);
}

void ParameterRegistry::unregisterParameter(std::uint32_t deviceId, const std::string& address,
                                            const std::string& behavior, IParamObserver* observer)
{
    Guard lock(m_lock);
    const auto device = m_devices.find(deviceId);
    if (device == m_devices.end())
        return;
    const auto registered = device->second.find(address);
    if (registered == device->second.end())
        return;
    Observers& observers = registered->second;
    const auto range = observers.equal_range(behavior);
    const auto entry = std::find_if(range.first, range.second, [&](const auto& item) { return item.second == observer; });
    if (entry == range.second)
        return;
    observers.erase(entry);
    // Empty levels are removed from the inside out. `observers` refers into the erased entry and
    // must not be used after this.
    if (observers.empty())
        device->second.erase(registered);
    if (device->second.empty())
        m_devices.erase(device);
}

// Takes no lock itself: the caller must hold m_lock, and for as long as it uses the returned
// pointer.
const ParameterRegistry::Observers* ParameterRegistry::find(std::uint32_t deviceId, const std::string& address) const
{
    const auto device = m_devices.find(deviceId);
    if (device == m_devices.end())
        return nullptr;
    const auto registered = device->second.find(address);
    return registered == device->second.end() ? nullptr : &registered->second;
}

void ParameterRegistry::notifyValue(int eventCode, std::int32_t value, const std::string& text, std::uint32_t deviceId,
                                    const std::string& address, const SubController* spec) const
{
    // The observers of one address nearly always share the model and the
    // parameter: the table position of the value is looked up once for them,
    // not once per observer (a look-up parses the parameter key).
    std::string lastModel;
    // The cached position stays valid for the whole call because `value` is the same for every
    // observer; only model and parameter can differ.
    std::string lastParameter;
    int lastIndex = -1;
    bool looked = false;
    forEachObserver(deviceId, address, [&](IParamObserver& observer) {
        if (observer.isViewStepMode() && eventCode != 2) {
            std::string model = observer.modelName();
            std::string parameter = observer.parameterId();
            // `looked` forces the first look-up, since an observer with empty model and parameter
            // texts would otherwise match the initial empty strings and get -1 unasked.
            if (!looked || model != lastModel || parameter != lastParameter) {
                // Without a specification view-step observers are still notified, with position
                // -1.
                lastIndex = spec ? spec->indexOfContactValue(model, parameter, value) : -1;
                lastModel = std::move(model);
                lastParameter = std::move(parameter);
                looked = true;
            }
            observer.notifyViewStepValue(lastIndex);
        } else {
            observer.notifyRawValue(eventCode, value, text);
        }
    });
}

void ParameterRegistry::notifyDeviceState(std::uint32_t deviceId, int state) const
{
    Guard lock(m_lock);
    const auto device = m_devices.find(deviceId);
    if (device == m_devices.end())
        return;
    const auto unavailable = m_unavailable.find(deviceId);
    for (const auto& [address, observers] : device->second) {
        // For a valueless address every state turns into Offline, so a device coming Online still
        // shows these observers as offline while its other addresses go online.
        const bool valueless = unavailable != m_unavailable.end() && unavailable->second.count(address) > 0;
        for (const auto& [behavior, observer] : observers) {
            switch (valueless ? static_cast<int>(Offline) : state) {
            case Online:
                observer->notifyOnline(deviceId);
                break;
            case Offline:
                observer->notifyOffline(deviceId);
                break;
            case Emergency:
                observer->notifyEmergency(deviceId);
                break;
            case EmergencyCleared:
                observer->notifyEmergencyCleared(deviceId);
                break;
            // Codes outside the enum, such as 2, are ignored, except at valueless addresses, which
            // were mapped to Offline above.
            default:
                break;
            }
        }
    }
}

void ParameterRegistry::markUnavailable(std::uint32_t deviceId, const std::string& address)
{
    Guard lock(m_lock);
    // Remembered even when nobody has registered the address, so an observer that registers later
    // is told offline at the next state notification.
    m_unavailable[deviceId].insert(address);
    if (const Observers* observers = find(deviceId, address)) {
        for (const auto& [behavior, observer] : *observers)
            observer->notifyOffline(deviceId);
    }
}

void ParameterRegistry::forgetUnavailable(std::uint32_t deviceId)
{
    Guard lock(m_lock);
    // Tells nobody: the caller has to follow with notifyDeviceState for the observers to leave the
    // offline state.
    m_unavailable.erase(deviceId);
}

void ParameterRegistry::notifyRecall(const std::string& prefix, std::uint32_t deviceId, const std::string& address,
                                     bool clearFirst) const
{
    Guard lock(m_lock);
    const auto device = m_devices.find(deviceId);
    if (device == m_devices.end())
        return;
    const auto notifyAll = [](const Observers& observers, const std::string& text) {
        for (const auto& [behavior, observer] : observers)
            observer->notifyRawValue(kRecallEventCode, 0, text);
    };
    // A separate pass, so that every matching address is cleared before any gets the new one. An
    // empty received address skips the clearing, but the second pass still hands it on.
    if (clearFirst && !address.empty()) {
        for (const auto& [registered, observers] : device->second) {
            // The prefix is looked for anywhere in the registered address, not only at its start.
            if (registered.find(prefix) != std::string::npos)
                notifyAll(observers, kClearText);
        }
    }
    for (const auto& [registered, observers] : device->second) {
        if (registered == address || registered.find(prefix) != std::string::npos)
            notifyAll(observers, address);
    }
}

std::vector<std::string> ParameterRegistry::addressesToRefresh(std::uint32_t deviceId) const
{
    Guard lock(m_lock);
    std::vector<std::string> addresses;
    const auto device = m_devices.find(deviceId);
    if (device == m_devices.end())
        return addresses;
    for (const auto& [address, observers] : device->second) {
        // One such registration excludes the whole address, even when other behaviours are
        // registered on it too.
        const bool skipped = std::any_of(observers.begin(), observers.end(), [](const auto& entry) {
            return entry.first == "Direct Play" || entry.first == "Recall";
        });
        if (!skipped)
            addresses.push_back(address);
    }
    return addresses;
}

std::size_t ParameterRegistry::registrationCount() const
{
    Guard lock(m_lock);
    std::size_t count = 0;
    // Counts entries, not distinct observers: one observer on three addresses counts as three.
    for (const auto& [deviceId, addresses] : m_devices)
        for (const auto& [address, observers] : addresses)
            count += observers.size();
    return count;
}
