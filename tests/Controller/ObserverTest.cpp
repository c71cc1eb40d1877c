#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

using namespace ControllerTest;

// Runs `action` when notified, once.
class ActingObserver : public IGlobalObserver
{
public:
    explicit ActingObserver(std::string name, CallLog& log)
        : m_name(std::move(name))
        , m_log(log)
    {
    }
    void setupApplied() override { record("setupApplied"); }
    void projectPathChanged(int) override { record("projectPathChanged"); }
    std::function<void()> action;

private:
    void record(const std::string& call)
    {
        m_log.add(m_name + " " + call);
        if (auto run = std::exchange(action, nullptr))
            run();
    }
    std::string m_name;
    CallLog& m_log;
};

TEST(Observers, AddingTwiceKeepsOneEntryAndRemovingAStrangerChangesNothing)
{
    Rig rig;
    GlobalRecorder global;
    GlobalRecorder stranger;
    rig.controller->addGlobalObserver(&global);
    rig.controller->addGlobalObserver(&global);
    rig.controller->removeGlobalObserver(&stranger);
    rig.controller->notifySetupApplied();
    EXPECT_EQ(global.log.count("setupApplied"), 1u);
    rig.controller->removeGlobalObserver(&global);
    rig.controller->notifySetupApplied();
    EXPECT_EQ(global.log.count("setupApplied"), 1u);
}

// An observer that removes itself and another one, and adds a third, while
// a global notification walks the list: the walk in progress calls the
// listed observers once each and not the added one; the path notification
// skips the removed one.
TEST(Observers, ChangesDuringAWalkDoNotDisturbIt)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    CallLog log;
    ActingObserver first("first", log);
    ActingObserver second("second", log);
    ActingObserver added("added", log);
    controller.addGlobalObserver(&first);
    controller.addGlobalObserver(&second);
    first.action = [&] {
        controller.removeGlobalObserver(&first);
        controller.removeGlobalObserver(&second);
        controller.addGlobalObserver(&added);
    };
    controller.notifySetupApplied();
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"first setupApplied", "second setupApplied"}));

    log.clear();
    controller.addGlobalObserver(&first);
    controller.addGlobalObserver(&second);
    added.action = [&] { controller.removeGlobalObserver(&first); };
    controller.notifyProjectPathChanged(0);
    EXPECT_EQ(log.calls(), (std::vector<std::string>{"added projectPathChanged", "second projectPathChanged"}));
}

// A parameter notification is in flight
// (the observer is inside its call) when the widget unregisters; the
// unregistration returns only after that call, and no later value reaches
// the observer.
TEST(Observers, ParameterObserverUnregisteredDuringANotificationIsNeverCalledAfterwards)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    ParamRecorder observer;
    Gate inCall;
    Gate release;
    holdFirstValue(observer, inCall, release);
    controller.registerParameter(5, "DZM:Fader 0 0", "Level", &observer);
    std::thread worker([&] { controller.notifyParameterObservers(3, 100, "", 5, "DZM:Fader 0 0"); });
    ASSERT_TRUE(inCall.wait());

    auto unregistered = std::async(std::launch::async, [&] {
        controller.unregisterParameter(5, "DZM:Fader 0 0", "Level", &observer);
    });
    EXPECT_EQ(unregistered.wait_for(50ms), std::future_status::timeout) << "waits for the call in flight";
    release.open();
    unregistered.get();
    worker.join();

    controller.notifyParameterObservers(3, 200, "", 5, "DZM:Fader 0 0");
    EXPECT_EQ(observer.log.calls(), std::vector<std::string>{"raw 3 100 "});
    EXPECT_EQ(controller.parameterRegistry().registrationCount(), 0u);
}

// A discovery notification that blocks in its observer holds back a
// removal on another thread until it returns.
TEST(Observers, DiscoveryRemovalWaitsForTheWalkInProgress)
{
    Rig rig;
    QZCController& controller = *rig.controller;
    Gate inCall;
    Gate release;
    class Blocking : public IDiscoveryObserver
    {
    public:
        Blocking(Gate& inCall, Gate& release)
            : m_inCall(inCall)
            , m_release(release)
        {
        }
        void deviceFound(std::uint32_t, std::string) override
        {
            ++calls;
            m_inCall.open();
            m_release.wait();
        }
        std::atomic<int> calls{0};

    private:
        Gate& m_inCall;
        Gate& m_release;
    } observer(inCall, release);
    controller.addDiscoveryObserver(&observer);
    std::thread worker([&] { controller.notifyDeviceFound(9, "DZR-8"); });
    ASSERT_TRUE(inCall.wait());
    auto removal = std::async(std::launch::async, [&] { controller.removeDiscoveryObserver(&observer); });
    EXPECT_EQ(removal.wait_for(50ms), std::future_status::timeout);
    release.open();
    removal.get();
    worker.join();
    controller.notifyDeviceFound(9, "DZR-8");
    EXPECT_EQ(observer.calls.load(), 1);
}

} // namespace
