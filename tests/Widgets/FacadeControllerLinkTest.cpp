// The program's controller link over a real facade and controller: a bound
// widget registers with the controller's registry and hears its values and
// device states; screen-lock listeners hear the controller's lock.
#include "WidgetTestSupport.h"

#include "Controller/ControllerFacade.h"
#include "Controller/QZCController.h"
#include "View/Utility/Link/FacadeControllerLink.h"
#include "View/Utility/Link/IScreenLockListener.h"
#include "tests/Controller/ControllerTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

using namespace WidgetTest;

namespace {

// A facade around a kiosk controller, with the facade link installed.
struct FacadeRig
{
    // The initialisers run in member order: the controller is moved out of rig into the facade,
    // then the link is built on that facade. Afterwards tests must reach the controller through
    // facade.controller(), not through rig.
    FacadeRig()
        : facade(std::move(rig.controller))
        , link(facade)
    {
        FacadeControllerLink::install(&link);
    }
    // Runs before the members are destroyed, so current() never hands out a link that is already
    // gone.
    ~FacadeRig() { FacadeControllerLink::install(nullptr); }

    // Declaration order matters here: the facade takes its controller from rig and the link refers
    // to the facade, so destruction in reverse takes the link down first.
    ControllerTest::Rig rig;
    ControllerFacade facade;
    FacadeControllerLink link;
};

struct Lock : IScreenLockListener
{
    void lockScreen() override { ++locks; }
    int locks = 0;
};

// A list of lines guarded by a mutex, so a control's callback may add to it while the test polls
// it. Readers get a copy and compare it without holding the lock.
class ThreadSafeLog
{
public:
    void add(const std::string& line)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_lines.push_back(line);
    }
    std::vector<std::string> lines() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_lines;
    }

private:
    mutable std::mutex m_lock;
    std::vector<std::string> m_lines;
};

} // namespace

TEST(FacadeControllerLink, ABoundWidgetHearsTheControllersValuesAndDeviceStates)
{
    FacadeRig rig;
    QZCController& controller = rig.facade.controller();
    ThreadSafeLog log;
    {
        BoundTestWidget widget(boundWidgetProperties({{7, "MIXER:Fader/1", "InCh/Fader"}}));
        // The callback keeps a reference to log, which is declared outside this block and so
        // outlives the control. The control is declared after the widget and is therefore
        // destroyed before it.
        WidgetControlPtr control = makeWidgetControl<LoggingControl>(
            &widget, widget.statusIndicator(), false, [&log](const std::string& line) { log.add(line); });
        EXPECT_EQ(controller.parameterRegistry().registrationCount(), 1u);
        // Only this notification matches the bound pair of device 7 and MIXER:Fader/1. The next
        // one has the same device but another address and must leave no line in the log.
        controller.notifyParameterObservers(3, 42, "42", 7, "MIXER:Fader/1");
        controller.notifyParameterObservers(3, 1, "1", 7, "MIXER:Other");
        controller.notifyDeviceState(7, ParameterRegistry::Offline);
        // Delivery is not assumed to be immediate: events are processed until two lines have
        // arrived. The exact comparison below then also fixes their order, with the status line
        // ahead of the value even though the value was notified first.
        EXPECT_TRUE(processUntil([&] { return log.lines().size() >= 2; }));
        EXPECT_EQ(log.lines(), (std::vector<std::string> {"status 2", "raw 0 42 42"}));
        EXPECT_EQ(widget.statusIndicator()->deviceStatus(), StatusIndicator::Offline);
    }
    EXPECT_EQ(controller.parameterRegistry().registrationCount(), 0u) << "destroying the widget unregisters it";
}

TEST(FacadeControllerLink, ScreenLockListenersHearTheControllersLockWhileListening)
{
    // Declared outside the rig's block, so the raw pointer given to the link stays valid for as
    // long as the link exists.
    Lock listener;
    {
        FacadeRig rig;
        rig.facade.setMode(3);
        rig.link.addScreenLockListener(&listener);
        rig.facade.lockScreen();
        EXPECT_EQ(listener.locks, 1);
        rig.link.removeScreenLockListener(&listener);
        // The second lock comes after the removal, so the count has to stay at 1.
        rig.facade.lockScreen();
        EXPECT_EQ(listener.locks, 1);
        EXPECT_EQ(rig.link.mode(), 3);
    }
}

// Installing the program's link serves every kind of link the view asks, so
// that no widget or helper is left with the "no project" answers; removing
// it restores them for every kind.
TEST(FacadeControllerLink, InstallingItServesEveryKindAndRemovingItServesNone)
{
    FacadeRig facade;
    FacadeControllerLink& link = facade.link;
    // Each entry asks current() when it is called, not when the table is built, so the same table
    // serves before and after the removal. The casts pick the part of the link that belongs to
    // each kind.
    const std::vector<std::pair<const char*, std::function<bool()>>> served = {
        {"parameters", [&] { return &ParameterLink::current() == static_cast<ParameterLink*>(&link); }},
        {"value tables", [&] { return &ValueTableLink::current() == static_cast<ValueTableLink*>(&link); }},
        {"devices", [&] { return &DeviceLink::current() == static_cast<DeviceLink*>(&link); }},
        {"panels", [&] { return &PanelLink::current() == static_cast<PanelLink*>(&link); }},
        {"images", [&] { return &ImageLink::current() == static_cast<ImageLink*>(&link); }},
        {"access", [&] { return &AccessLink::current() == static_cast<AccessLink*>(&link); }},
        {"session", [&] { return &SessionLink::current() == static_cast<SessionLink*>(&link); }},
    };
    for (const auto& [kind, isServed] : served)
        EXPECT_TRUE(isServed()) << kind;
    // The rig's destructor removes the link once more at the end of the test, so removing it twice
    // has to work.
    FacadeControllerLink::install(nullptr);
    for (const auto& [kind, isServed] : served)
        EXPECT_FALSE(isServed()) << kind;
}
