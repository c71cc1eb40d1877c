/*
 * Support code for controller tests: it runs a real controller against a fake network and records
 * what its observers are told. A rig hands the controller a fake watcher whose state the test
 * shares, so adapters can change and change reports can be raised from the test. The recorders
 * turn observer calls into short texts in a mutex-guarded log, which tests compare or wait on.
 * Calls may come from other threads, so tests wait with a timeout, either by polling or on a
 * condition variable. A gate can hold one notification in flight while the test queues more.
 */
#pragma once

#include "Controller/IDiscoveryObserver.h"
#include "Controller/IFileObserver.h"
#include "Controller/IGlobalObserver.h"
#include "Controller/IParamObserver.h"
#include "Controller/QZCController.h"
#include "Controller/Communications/Manager/DataManager.h"
#include "Controller/Communications/ReceiveData/ReceiveData.h"
#include "DeviceSpec/CExtract.h"
#include "DeviceSpec/CSpecManager.h"
#include "Model/ProjectRoot.h"
#include "Platform/INetworkAddress.h"
#include "tests/Support/ProjectFixture.h"

#include <QCoreApplication>

#include <atomic>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace ControllerTest {

using namespace std::chrono_literals;

// The program's event loop object; queued calls need one.
inline void ensureQtApplication()
{
    // Static because QCoreApplication keeps referring to argc and argv for as long as it exists.
    static int argc = 1;
    static char name[] = "controller_tests";
    static char* argv[] = {name, nullptr};
    // The static initialiser runs once per process. An application that already exists is used as
    // it is and the pointer stays null.
    static QCoreApplication* application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    (void)application;
}

// Polls `done` (processing queued Qt calls meanwhile) until it holds or the
// time is up.
template <class Done>
bool waitUntil(Done done, std::chrono::milliseconds timeout = 10s)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition comes before the deadline, so one that already holds succeeds even with a zero
    // timeout. It runs repeatedly on the calling thread and must not block.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Delivers calls queued to the waiting thread. Sleeping alone would hold them back until
        // the timeout.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

// A loaded specification folder whose query front end the controller shares.
struct LoadedSpec
{
    explicit LoadedSpec(const std::filesystem::path& folder)
        : manager(folder)
        , extract(manager)
    {
        loaded = manager.loadAll();
        extract.registerKeyFormats();
    }
    // Must stay declared before `extract`, which is constructed from it and is destroyed first.
    Device::CSpecManager manager;
    Device::CExtract extract;
    bool loaded = false;
};

inline std::shared_ptr<const Device::CExtract> loadSpec(const std::filesystem::path& folder = KIOSK_DEMO_SPEC_FOLDER)
{
    auto spec = std::make_shared<LoadedSpec>(folder);
    // EXPECT records a failure but does not stop, so the caller still gets a non-null pointer when
    // loading failed.
    EXPECT_TRUE(spec->loaded);
    // Aliasing pointer: it points at the extract but shares ownership of the whole LoadedSpec, so
    // the manager lives as long as the last copy does.
    return std::shared_ptr<const Device::CExtract>(spec, &spec->extract);
}

// The adapters a fake watcher reports and what the controller did with it.
struct FakeNetwork
{
    std::mutex lock;
    std::vector<Network::AdapterEntry> adapters;
    // When true, enumerateAdapters returns false and leaves the caller's list untouched.
    bool listFails = false;
    Network::INetworkAddress::ChangeCallback callback;
    bool watching = false;

    // Replaces the list without telling anybody; call reportChange afterwards to run the stored
    // callback.
    void setAdapters(std::vector<Network::AdapterEntry> entries)
    {
        std::lock_guard<std::mutex> guard(lock);
        adapters = std::move(entries);
    }
    bool isWatching()
    {
        std::lock_guard<std::mutex> guard(lock);
        return watching;
    }
    // Runs the stored callback on a thread of its own, as the watcher does.
    void reportChange()
    {
        // The callback is copied under the lock and run outside it. The mutex is not recursive, so
        // a callback that lists the adapters would otherwise deadlock.
        Network::INetworkAddress::ChangeCallback call;
        {
            std::lock_guard<std::mutex> guard(lock);
            call = callback;
        }
        // Does nothing when no callback is stored. The join means the callback has finished by the
        // time reportChange returns.
        if (call)
            std::thread(call).join();
    }
};

// Forwards the network interface to a shared FakeNetwork. The test keeps its own pointer to that
// state and can go on steering it after this object has been handed over.
class FakeNetworkAddress : public Network::INetworkAddress
{
public:
    explicit FakeNetworkAddress(std::shared_ptr<FakeNetwork> network)
        : m_network(std::move(network))
    {
    }
    void setChangeCallback(ChangeCallback callback) override
    {
        std::lock_guard<std::mutex> guard(m_network->lock);
        // An empty callback is ignored and the earlier one stays; only clearChangeCallback removes
        // it.
        if (callback)
            m_network->callback = std::move(callback);
    }
    void clearChangeCallback() override
    {
        std::lock_guard<std::mutex> guard(m_network->lock);
        m_network->callback = nullptr;
    }
    bool startWatcher() override
    {
        std::lock_guard<std::mutex> guard(m_network->lock);
        // True only when this call started the watcher: a second start returns false until
        // stopWatcher has run.
        return !std::exchange(m_network->watching, true);
    }
    bool isWatching() const override
    {
        std::lock_guard<std::mutex> guard(m_network->lock);
        return m_network->watching;
    }
    void stopWatcher() override
    {
        std::lock_guard<std::mutex> guard(m_network->lock);
        // The callback stays stored, so reportChange still calls it after a stop.
        m_network->watching = false;
    }
    bool enumerateAdapters(std::vector<Network::AdapterEntry>& adapters) const override
    {
        std::lock_guard<std::mutex> guard(m_network->lock);
        if (m_network->listFails)
            return false;
        // Appends without clearing: a list that held one entry has two after one adapter is
        // reported.
        adapters.insert(adapters.end(), m_network->adapters.begin(), m_network->adapters.end());
        return true;
    }

private:
    std::shared_ptr<FakeNetwork> m_network;
};

inline Network::AdapterEntry loopbackAdapter()
{
    // The IP and MAC texts equal those loopbackProject writes into its configuration; change them
    // together.
    return {"127.0.0.1", "255.0.0.0", "00:00:00:00:00:00", "lo", true};
}

// A kiosk project with the given devices and one network setting on the
// loopback adapter.
inline std::unique_ptr<ProjectRoot> loopbackProject(const std::vector<std::pair<std::uint32_t, std::string>>& devices)
{
    auto root = std::make_unique<ProjectRoot>();
    // Refers into the object that `root` owns, so `root` must stay alive while it is used.
    ProjectConfig& config = *root->Config;
    config.Application = QZCController::kKioskApplication;
    config.Global->IPAddress = {"127.0.0.1"};
    config.Global->MACAddress = {"00:00:00:00:00:00"};
    for (const auto& [id, model] : devices)
        ProjectFixture::addDevice(config, id, model);
    return root;
}

// A controller in its role, with a fake watcher that reports the loopback
// adapter, and its own device registry.
struct Rig
{
    explicit Rig(const std::string& application = QZCController::kKioskApplication)
        : network(std::make_shared<FakeNetwork>())
        , controller(std::make_unique<QZCController>(registry))
    {
        ensureQtApplication();
        network->setAdapters({loopbackAdapter()});
        // The adapter list is filled and the fake installed before initialize, so the controller
        // already has this network when it takes its role.
        controller->setNetworkAddress(std::make_unique<FakeNetworkAddress>(network));
        controller->initialize(application);
    }
    // Destroys the controller ahead of all members, while the registry it was built with still
    // exists.
    ~Rig() { controller.reset(); }

    // Declared first: the device managers need it until they are gone.
    TRLN_Communications::DataManager registry;
    std::shared_ptr<FakeNetwork> network;
    std::unique_ptr<QZCController> controller;
};

// Records calls as texts, from any thread.
class CallLog
{
public:
    void add(std::string call)
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.push_back(std::move(call));
        // Wakes every waiter, since each may be waiting for a different text.
        m_changed.notify_all();
    }
    // Returns a copy, so the caller can go through it while other threads add calls.
    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_calls;
    }
    void clear()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_calls.clear();
    }
    // Counts exact matches of the whole text: "raw 3 1" does not count "raw 3 1 ", which a raw
    // value with empty text logs.
    std::size_t count(const std::string& call) const
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return static_cast<std::size_t>(std::count(m_calls.begin(), m_calls.end(), call));
    }
    // A call already in the log counts at once. This blocks without processing Qt events, so use
    // waitUntil for calls queued to the waiting thread.
    bool waitFor(const std::string& call, std::chrono::milliseconds timeout = 10s) const
    {
        std::unique_lock<std::mutex> guard(m_lock);
        return m_changed.wait_for(guard, timeout, [&] { return std::count(m_calls.begin(), m_calls.end(), call) > 0; });
    }
    // Waits until `call` has come; then returns the calls up to and
    // including the first such one (empty when it never came).
    std::vector<std::string> upTo(const std::string& call, std::chrono::milliseconds timeout = 10s) const
    {
        std::unique_lock<std::mutex> guard(m_lock);
        std::vector<std::string> until;
        m_changed.wait_for(guard, timeout, [&] {
            const auto found = std::find(m_calls.begin(), m_calls.end(), call);
            if (found == m_calls.end())
                return false;
            // Copied under the lock, so later calls cannot slip in: with a, b, c, b logged, asking
            // for b gives a, b.
            until.assign(m_calls.begin(), found + 1);
            return true;
        });
        return until;
    }

private:
    // Mutable so that the const readers can lock and wait.
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::string> m_calls;
};

class GlobalRecorder : public IGlobalObserver
{
public:
    void modeChanged(int mode) override { log.add("modeChanged " + std::to_string(mode)); }
    void closeWindow() override { log.add("closeWindow"); }
    void setupApplied() override { log.add("setupApplied"); }
    void projectPathChanged(int value) override { log.add("projectPathChanged " + std::to_string(value)); }
    void showNetworkSetting() override
    {
        log.add("showNetworkSetting");
        threadOfLastCall = std::this_thread::get_id();
    }
    void retryConnectionNetwork() override
    {
        log.add("retryConnectionNetwork");
        threadOfLastCall = std::this_thread::get_id();
    }
    // The logged word differs from the method name here and in the next method: code 5 gives
    // "error 5" and "fileFailed 5".
    void errorOccurred(int code) override { log.add("error " + std::to_string(code)); }
    void fileOperationFailed(int code) override { log.add("fileFailed " + std::to_string(code)); }
    void showNetworkSettingForNewFile() override { log.add("showNetworkSettingForNewFile"); }
    void unlockScreen() override { log.add("unlockScreen"); }
    void incorrectPassCode() override { log.add("incorrectPassCode"); }
    void lockScreen() override { log.add("lockScreen"); }
    void stopScreenLock() override { log.add("stopScreenLock"); }
    void resetScreenLockTimer() override { log.add("resetScreenLockTimer"); }
    CallLog log;
    // Set only by showNetworkSetting and retryConnectionNetwork; until then it is the id that
    // stands for no thread.
    std::thread::id threadOfLastCall;
};

class DiscoveryRecorder : public IDiscoveryObserver
{
public:
    void deviceFound(std::uint32_t deviceId, std::string name) override
    {
        log.add("found " + std::to_string(deviceId) + " " + name);
    }
    void deviceLost(std::uint32_t deviceId, std::string name) override
    {
        log.add("lost " + std::to_string(deviceId) + " " + name);
        // Runs on the notifying thread after the text is logged, so seeing "lost" does not yet
        // mean that this handler has finished.
        if (onLost)
            onLost(deviceId);
    }
    CallLog log;
    // What the control area does with a lost device.
    std::function<void(std::uint32_t)> onLost;
};

// A parameter observer that records every call it gets.
class ParamRecorder : public IParamObserver
{
public:
    ParamRecorder() = default;
    ParamRecorder(std::string model, std::string parameterKey, bool viewStep)
        : m_model(std::move(model))
        , m_parameterId(std::move(parameterKey))
        , m_viewStep(viewStep)
    {
    }

    void notifyListData(const std::vector<TRLN_Communications::ZKListData>& rows) override
    {
        log.add("listData " + std::to_string(rows.size()));
    }
    // Only the status, the third number, the text and the entry count are kept: 1, 0, 12, 0, -1,
    // "Root" and no entries give "listInfo 1 12 Root 0".
    void notifyListInfo(std::int32_t status, std::int32_t, std::int32_t value2, std::int32_t, std::int32_t,
                        const std::string& text, const std::vector<TRLN_Communications::ListInfoItem>& entries) override
    {
        log.add("listInfo " + std::to_string(status) + " " + std::to_string(value2) + " " + text + " "
                + std::to_string(entries.size()));
    }
    void notifyTransport(std::int32_t transportTemplate, const TransportFlags& flags) override
    {
        std::string bits;
        // One digit per flag in array order, so true, false, true begins "101".
        for (bool flag : flags)
            bits += flag ? '1' : '0';
        log.add("transport " + std::to_string(transportTemplate) + " " + bits);
    }
    void notifyPlayInfo(std::int32_t playInfoTemplate, bool, bool, std::int32_t status, const PlayInfoTexts& texts) override
    {
        log.add("playInfo " + std::to_string(playInfoTemplate) + " " + std::to_string(status) + " " + texts[4]);
    }
    void notifyRawValue(int eventCode, std::int32_t rawValue, const std::string& text) override
    {
        // Runs before logging, so the log shows nothing of this value while the hook holds the
        // call.
        if (onValue)
            onValue();
        log.add("raw " + std::to_string(eventCode) + " " + std::to_string(rawValue) + " " + text);
    }
    // The device id is dropped here and in the next three methods, so one recorder registered for
    // two devices cannot tell them apart.
    void notifyOnline(std::uint32_t) override { log.add("online"); }
    void notifyOffline(std::uint32_t) override { log.add("offline"); }
    void notifyEmergency(std::uint32_t) override { log.add("emergency"); }
    void notifyEmergencyCleared(std::uint32_t) override { log.add("emergencyCleared"); }
    void notifyViewStepValue(int index) override
    {
        if (onValue)
            onValue();
        log.add("step " + std::to_string(index));
    }
    bool isViewStepMode() const override { return m_viewStep; }
    std::string modelName() const override { return m_model; }
    std::string parameterId() const override { return m_parameterId; }
    std::string address() const override { return std::string(); }

    CallLog log;
    // Called before a value is recorded (to hold a notification in flight).
    std::function<void()> onValue;

private:
    std::string m_model;
    std::string m_parameterId;
    bool m_viewStep = false;
};

// A one-shot gate that one thread opens and others wait at.
class Gate
{
public:
    void open()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_open = true;
        // Notified under the lock, so no waiter can return and destroy the gate before the
        // notification is done.
        m_changed.notify_all();
    }
    bool wait(std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock<std::mutex> guard(m_lock);
        // The predicate lets a wait that starts after open return at once and ignores spurious
        // wake-ups. The result is false if the time runs out first.
        return m_changed.wait_for(guard, timeout, [&] { return m_open; });
    }
    bool isOpen()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_open;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_open = false;
};

// Makes the observer's first value wait inside its call: `inCall` opens when
// the call has begun, and the call returns once `release` is open.
inline void holdFirstValue(ParamRecorder& observer, Gate& inCall, Gate& release)
{
    // Shared because std::function needs a copyable target, which an atomic is not; all copies of
    // the hook use this one flag.
    auto first = std::make_shared<std::atomic<bool>>(true);
    // Both gates are captured by reference. `inCall` is used only by the first value, while
    // `release` must live until that held call has returned.
    observer.onValue = [first, &inCall, &release] {
        // The exchange yields true exactly once, so later values pass without waiting, even from
        // another thread.
        if (first->exchange(false)) {
            inCall.open();
            // Uses the default timeout, so the held call goes on after ten seconds even if
            // `release` never opens.
            release.wait();
        }
    };
}

} // namespace ControllerTest
