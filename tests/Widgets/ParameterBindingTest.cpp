// The binding of widget controls to device parameters, against a recording
// controller link whose registrations go into a real parameter registry.
#include "WidgetTestSupport.h"

#include "View/Widgets/NotificationDictionaries.h"
#include "View/Widgets/MediaPlayerEnums.h"
#include "View/Widgets/WidgetKeys.h"
#include "tests/Support/BlockedThreadProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

using namespace WidgetTest;

namespace {

// Device 7's model. The link's parameters are keyed by model and parameter id, so both tables must
// use the same string.
const std::string model = "MTX5-D";

class ParameterBinding : public ::testing::Test
{
protected:
    // Gives device 7 one parameter of each sort the binding treats differently: one with a value
    // list, one of Text behavior and one without values. Tests that change the link's setup do so
    // before bind().
    ParameterBinding()
    {
        link.deviceModels[7] = model;
        RecordingControllerLink::Parameter fader;
        fader.behavior = "Normal";
        // values and contactValues run in parallel, lowest first: position 1 is "-10.0" on the
        // device's scale and -1000 as a raw value.
        fader.values = {"-inf", "-10.0", "0.0"};
        fader.contactValues = {-32768, -1000, 0};
        link.parameters[{model, "InCh/Fader"}] = fader;
        RecordingControllerLink::Parameter name;
        name.behavior = "Text";
        name.values = {"a", "b"};
        name.contactValues = {1, 2};
        link.parameters[{model, "InCh/Name"}] = name;
        RecordingControllerLink::Parameter empty;
        empty.behavior = "Normal";
        link.parameters[{model, "InCh/Empty"}] = empty;
    }

    // A widget with the given parameters and its bound control.
    void bind(const std::vector<std::tuple<int, std::string, std::string>>& parameters, bool viewStepMode)
    {
        // The widget comes first because the control is built from it and its status indicator.
        // Each tuple holds the device id, the address and the parameter id.
        widget = std::make_unique<BoundTestWidget>(boundWidgetProperties(parameters));
        control = makeWidgetControl<LoggingControl>(widget.get(), widget->statusIndicator(), viewStepMode, link);
    }

    // Takes the position in the list given to bind(), which must have run before. The cast holds
    // because bind() creates a LoggingControl.
    ControlParameter& parameter(int index)
    {
        return *static_cast<LoggingControl&>(*control).parameters()->parameter(index);
    }

    // Values reach the control through calls queued for the GUI thread, so the queue must run
    // before the log is read. The result holds everything since the last clearEvents().
    std::vector<std::string> eventsAfterQueue()
    {
        processQueuedCalls();
        return link.events();
    }

    // Members are destroyed in reverse order: the control first, then the widget, then the link.
    // The control still unregisters and logs through the link while it goes, so the link must stay
    // declared first.
    RecordingControllerLink link;
    std::unique_ptr<BoundTestWidget> widget;
    WidgetControlPtr control;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(ParameterBinding, RegistersEachParameterAndShowsItsLowestValueUntilTheDeviceReports)
{
    // Both controls use one parameter id at different addresses, so the log shows that each
    // address gets its own registration and its own initial value.
    bind({{7, "MIXER:Fader/1", "InCh/Fader"}, {7, "MIXER:Fader/2", "InCh/Fader"}}, false);
    // Counted before the queue runs: registering happens inside bind().
    EXPECT_EQ(link.registry.registrationCount(), 2u);
    // A raw line holds the parameter's position, the raw value and its text. Both registrations
    // come before the first value.
    EXPECT_EQ(eventsAfterQueue(), (Events {"register 7 MIXER:Fader/1 Normal", "register 7 MIXER:Fader/2 Normal",
                                           "raw 0 -32768 -inf", "raw 1 -32768 -inf"}));
}

TEST_F(ParameterBinding, AViewStepParameterShowsTheLowestValuesListPosition)
{
    bind({{7, "MIXER:Fader/1", "InCh/Fader"}}, true);
    // The lowest value, -32768, stands at position 0 of the list, and that position is shown
    // instead of the raw value.
    EXPECT_EQ(eventsAfterQueue(), (Events {"register 7 MIXER:Fader/1 Normal", "viewstep 0 0"}));
}

TEST_F(ParameterBinding, TextParametersAndParametersWithoutValuesGetNoInitialValue)
{
    // The third tuple is a parameter with no device, address or id. It is still registered, which
    // gives "register 0" followed by two spaces around the empty address and behavior.
    bind({{7, "A", "InCh/Name"}, {7, "B", "InCh/Empty"}, {0, "", ""}}, false);
    EXPECT_EQ(eventsAfterQueue(), (Events {"register 7 A Text", "register 7 B Normal", "register 0  "}));
}

// Which notifications reach the control, by kind of parameter. Each row
// calls one observer operation as the controller's worker would.
struct NotificationCase
{
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::string parameterId;
    bool viewStepMode;
    std::function<void(IParamObserver&)> notify;
    Events expected;
    // The control shows the device's text of a value instead of the raw value.
    bool showsText = false;
};

void PrintTo(const NotificationCase& c, std::ostream* os)
{
    *os << c.name;
}

// ParameterBinding already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class NotificationRouting : public ParameterBinding, public ::testing::WithParamInterface<NotificationCase>
{
};

TEST_P(NotificationRouting, ReachesTheControlOnTheGuiThreadOrNotAtAll)
{
    const NotificationCase& c = GetParam();
    bind({{7, "A", c.parameterId}}, c.viewStepMode);
    static_cast<LoggingControl&>(*control).setShowsValueText(c.showsText);
    // Delivers the initial value and then clears the log, so what follows can come only from the
    // row's notification.
    processQueuedCalls();
    link.clearEvents();
    std::thread worker([&] { c.notify(parameter(0)); });
    // Joining first means the notification has fully returned when the log is read, so an event
    // found now must have run on the worker.
    worker.join();
    EXPECT_TRUE(link.events().empty()) << "nothing runs inside the notifying thread";
    EXPECT_EQ(eventsAfterQueue(), c.expected);
}

// The braces set each flag to false. At namespace scope, the table's lambdas can use it without a
// capture.
const IParamObserver::TransportFlags noFlags {};
const IParamObserver::PlayInfoTexts noTexts {};

// The first argument of notifyRawValue tells what sort of message it is. For a raw-value control,
// 0 and 3 get through, while 2, a text reply, is dropped unless the control shows value text and
// the parameter isn't of Text behavior: "-10.0" for the fader then arrives as "raw 0 0 -10.0". A
// view-step control takes notifyViewStepValue and nothing else in this table, and a raw-value
// control ignores that call. Transport, play and list messages arrive as a dictionary. An empty
// expected list means that the notification is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, NotificationRouting,
    ::testing::Values(
        NotificationCase {"RawValue", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyRawValue(0, -1000, "-10.0"); }, {"raw 0 -1000 -10.0"}},
        NotificationCase {"RawValueToViewStep", "InCh/Fader", true,
                          [](IParamObserver& o) { o.notifyRawValue(3, -1000, "-10.0"); }, {}},
        NotificationCase {"ViewStep", "InCh/Fader", true, [](IParamObserver& o) { o.notifyViewStepValue(2); },
                          {"viewstep 0 2"}},
        NotificationCase {"ViewStepToRaw", "InCh/Fader", false, [](IParamObserver& o) { o.notifyViewStepValue(2); },
                          {}},
        NotificationCase {"TextReplyToText", "InCh/Name", false,
                          [](IParamObserver& o) { o.notifyRawValue(2, 0, "Vocal"); }, {}},
        NotificationCase {"TextSetNotification", "InCh/Name", false,
                          [](IParamObserver& o) { o.notifyRawValue(3, 0, "Vocal"); }, {"raw 0 0 Vocal"}},
        NotificationCase {"TextValueNotification", "InCh/Name", false,
                          [](IParamObserver& o) { o.notifyRawValue(0, 0, "Vocal"); }, {"raw 0 0 Vocal"}},
        NotificationCase {"TextListIndexReply", "InCh/Name", false,
                          [](IParamObserver& o) { o.notifyRawValue(1, 4, "4"); }, {"raw 0 4 4"}},
        NotificationCase {"TextReplyToRawValueControl", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyRawValue(2, 0, "-10.0"); }, {}},
        NotificationCase {"TextReplyToTextDisplay", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyRawValue(2, 0, "-10.0"); }, {"raw 0 0 -10.0"}, true},
        NotificationCase {"TextReplyOfTextParameterToTextDisplay", "InCh/Name", false,
                          [](IParamObserver& o) { o.notifyRawValue(2, 0, "Vocal"); }, {}, true},
        NotificationCase {"GetReplyToRawValueControl", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyRawValue(3, 1000, ""); }, {"raw 0 1000 "}},
        NotificationCase {"Transport", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyTransport(1, noFlags); }, {"dictionary 0"}},
        NotificationCase {"TransportToViewStep", "InCh/Fader", true,
                          [](IParamObserver& o) { o.notifyTransport(1, noFlags); }, {}},
        NotificationCase {"PlayInfo", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyPlayInfo(1, true, false, 2, noTexts); }, {"dictionary 0"}},
        NotificationCase {"PlayInfoToViewStep", "InCh/Fader", true,
                          [](IParamObserver& o) { o.notifyPlayInfo(1, true, false, 2, noTexts); }, {}},
        NotificationCase {"ListInfo", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyListInfo(0, 0, 1, 2, 3, "t", {}); }, {"dictionary 0"}},
        NotificationCase {"ListInfoToViewStep", "InCh/Fader", true,
                          [](IParamObserver& o) { o.notifyListInfo(0, 0, 1, 2, 3, "t", {}); }, {}},
        NotificationCase {"ListData", "InCh/Fader", false,
                          [](IParamObserver& o) { o.notifyListData({TRLN_Communications::ZKListData()}); },
                          {"dictionary 0"}},
        NotificationCase {"ListDataToViewStep", "InCh/Fader", true,
                          [](IParamObserver& o) { o.notifyListData({TRLN_Communications::ZKListData()}); }, {}}),
    [](const ::testing::TestParamInfo<NotificationCase>& info) { return std::string(info.param.name); });

TEST_F(ParameterBinding, SendersAddWhatTheBindingKnowsOfTheParameter)
{
    // Set before bind() so that the binding can pick it up; it returns as the word "Parameter" in
    // the lines below.
    link.parameters[{model, "InCh/Fader"}].commForm = "Parameter";
    bind({{7, "MIXER:Fader/1", "InCh/Fader"}}, false);
    ControlParameterHolder& holder = *static_cast<LoggingControl&>(*control).parameters();
    link.clearEvents();
    // The last argument of each call is the parameter's position. The caller passes neither device
    // nor address: the holder adds 7, the address or the behavior as each message needs them.
    holder.setValue(-1000, 0);
    holder.directPlay("song.mp3", "PLAY", 0);
    holder.sendCallControl("0123", 2, 0);
    holder.requestListInfo(21, 4, 0);
    holder.sendTransport(13, 0);
    holder.recall("Scene 1", 0);
    // Position 1 is past the one bound parameter and -1 is before it. Neither call sends anything,
    // so eight calls leave six lines.
    holder.setValue(5, 1);
    holder.recall("Scene 1", -1);
    EXPECT_EQ(link.events(), (Events {"set -1000 Parameter 7 MIXER:Fader/1", "play PLAY Parameter Normal 7 song.mp3",
                                      "call 0123 2 7 MIXER:Fader/1", "list 21 4 7", "transport 13 7",
                                      "recall Scene 1 Parameter 7 MIXER:Fader/1"}));
    EXPECT_EQ(holder.address(0), "MIXER:Fader/1");
    EXPECT_EQ(holder.modelName(0), model);
    // A position out of range gives an empty string instead of failing.
    EXPECT_EQ(holder.parameterId(3), "");
}

TEST_F(ParameterBinding, AViewStepParameterSendsListPositions)
{
    bind({{7, "MIXER:Fader/1", "InCh/Fader"}}, true);
    link.clearEvents();
    // The 2 goes out as a position in the value list, here that of "0.0", and not as a raw value.
    // The log is read without running the queue because sending is immediate.
    control->setValue(2);
    EXPECT_EQ(link.events(), (Events {"step 2 Parameter 7 MIXER:Fader/1 InCh/Fader " + model}));
}

// Device states of several parameters make one widget status, as the
// controller's worker reports them.
TEST_F(ParameterBinding, DeviceStatesOfAllParametersMakeTheWidgetStatus)
{
    link.offlineIndicator = true;
    // The parameters sit on different devices, so each one's state can be reported alone: position
    // 0 is device 7 and position 1 is device 8.
    bind({{7, "A", "InCh/Fader"}, {8, "B", "InCh/Fader"}}, false);
    auto& base = static_cast<WidgetControlBase&>(*control);
    // The steps build on each other, so their order matters. When parameter 1 comes online, the
    // widget stays Offline because parameter 0 is still offline; it turns Normal once parameter 0
    // is back too. A later emergency on parameter 1 shows at once, and parameter 0 going offline
    // then replaces it.
    const std::vector<std::tuple<int, int, int>> steps = {
        // parameter, device state (registry codes), widget status
        {0, ParameterRegistry::Offline, StatusIndicator::Offline},
        {1, ParameterRegistry::Online, StatusIndicator::Offline},
        {0, ParameterRegistry::Online, StatusIndicator::Normal},
        {1, ParameterRegistry::Emergency, StatusIndicator::Emergency},
        {0, ParameterRegistry::Offline, StatusIndicator::Offline},
        {1, ParameterRegistry::EmergencyCleared, StatusIndicator::Normal},
    };
    for (const auto& [index, state, status] : steps) {
        // C++17 lambdas can't capture structured bindings, so index and state are copied into
        // captures of their own.
        std::thread worker([&, index = index, state = state] {
            link.registry.notifyDeviceState(index == 0 ? 7 : 8, state);
        });
        // The step must be complete before its status is read. The control and the icon hold the
        // new status without the queue having run, so it is decided on the reporting thread.
        worker.join();
        EXPECT_EQ(base.deviceStatus(), status) << "parameter " << index << " state " << state;
        EXPECT_EQ(widget->statusIndicator()->deviceStatus(), status);
    }
    // The widget's own notice is queued, so nothing has been counted for the six steps yet.
    // Running the queue adds six, one per report, although the second step leaves the status at
    // Offline.
    const int changes = widget->statusChanges;
    processQueuedCalls();
    EXPECT_EQ(widget->statusChanges, changes + int(steps.size())) << "each status change reaches the widget once";
}

// Two threads report device states of one widget at once: the status the
// control decides last is the one told last (to the icon and to the
// control), even when the first report is slow to be told.
TEST_F(ParameterBinding, DeviceStatesFromTwoThreadsAreToldInTheOrderDecided)
{
    link.offlineIndicator = true;
    // Guards the two flags and the list of told lines, which three threads use.
    std::mutex lock;
    std::condition_variable changed;
    bool firstInCall = false;
    bool secondDone = false;
    Events told;
    // Built by hand instead of with bind(), because this control needs a log function that can
    // hold up a report.
    widget = std::make_unique<BoundTestWidget>(boundWidgetProperties({{7, "A", "InCh/Fader"}, {8, "B", "InCh/Fader"}}));
    control = makeWidgetControl<LoggingControl>(
        widget.get(), widget->statusIndicator(), false, [&](const std::string& line) {
            // Lets through only lines that start with "status "; registrations and values would
            // disturb the expected list.
            if (line.rfind("status ", 0) != 0)
                return;
            std::unique_lock<std::mutex> guard(lock);
            // Status 2 is the offline report. The flag makes just the first one wait, and setting
            // it tells the test thread that the report is now being told.
            if (line == "status 2" && !firstInCall) {
                firstInCall = true;
                changed.notify_all();
                // Slow to be told: waits for the second report, or (when the
                // second waits for this one) a moment.
                changed.wait_for(guard, std::chrono::milliseconds(200), [&] { return secondDone; });
            }
            // Recorded after the wait, when the telling ends. If the second report could overtake
            // the first, "status 3" would be stored during the wait and the list would come out
            // reversed.
            told.push_back(line);
        });
    processQueuedCalls();

    std::thread first([&] { parameter(0).notifyOffline(7); });
    {
        std::unique_lock<std::mutex> guard(lock);
        // The second report may start only once the first has been decided and is being told;
        // otherwise the emergency could be decided first and the expected order would be wrong.
        changed.wait(guard, [&] { return firstInCall; });
    }
    std::thread second([&] {
        // Called without the lock, since the log function takes it on this same thread. secondDone
        // is set after the call returns: if the second report has to wait for the first, the flag
        // stays false and the first goes on after 200 ms.
        parameter(1).notifyEmergency(8);
        std::lock_guard<std::mutex> guard(lock);
        secondDone = true;
        changed.notify_all();
    });
    first.join();
    second.join();

    const auto& base = static_cast<WidgetControlBase&>(*control);
    // The offline device hasn't recovered, yet the status is Emergency because that report was
    // decided last. The control and the icon must agree on it.
    EXPECT_EQ(base.deviceStatus(), StatusIndicator::Emergency);
    EXPECT_EQ(widget->statusIndicator()->deviceStatus(), StatusIndicator::Emergency);
    EXPECT_EQ(told, (Events {"status 2", "status 3"}));
}

// An observer that holds a device-state notification in flight until told.
class HoldingObserver : public IParamObserver
{
public:
    // Runs on the notifying thread and keeps it inside the observer until release(). The flag
    // stays set, so a later offline notification passes straight through.
    void notifyOffline(std::uint32_t) override
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_inFlight = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    void waitUntilInFlight()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // Waiting on the flag returns at once when the notification arrived earlier, so a missed
        // wake-up can't hang the test.
        m_changed.wait(lock, [this] { return m_inFlight; });
    }
    void release()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_released = true;
        m_changed.notify_all();
    }

    // The remaining operations do nothing; the test needs only the offline notification to block.
    void notifyListData(const std::vector<TRLN_Communications::ZKListData>&) override {}
    void notifyListInfo(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, const std::string&,
                        const std::vector<TRLN_Communications::ListInfoItem>&) override
    {
    }
    void notifyTransport(std::int32_t, const TransportFlags&) override {}
    void notifyPlayInfo(std::int32_t, bool, bool, std::int32_t, const PlayInfoTexts&) override {}
    void notifyRawValue(int, std::int32_t, const std::string&) override {}
    void notifyOnline(std::uint32_t) override {}
    void notifyEmergency(std::uint32_t) override {}
    void notifyEmergencyCleared(std::uint32_t) override {}
    void notifyViewStepValue(int) override {}
    bool isViewStepMode() const override { return false; }
    std::string modelName() const override { return {}; }
    std::string parameterId() const override { return {}; }
    std::string address() const override { return {}; }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_inFlight = false;
    bool m_released = false;
};

// The widget is destroyed while the controller is in the middle of telling
// the device's observers that it went offline: the control's parameter
// leaves the registry (waiting for the notification) before any part of the
// control is destroyed, and nothing reaches it afterwards.
TEST_F(ParameterBinding, AWidgetDestroyedDuringANotificationIsUnregisteredBeforeItsControlGoes)
{
    HoldingObserver holder;
    // Registered for the same device ahead of the control's parameter, so the notification stops
    // here while that parameter has yet to be told.
    link.registry.registerParameter(7, "A", "Normal", &holder);
    bind({{7, "B", "InCh/Fader"}}, false);
    processQueuedCalls();
    link.clearEvents();

    std::thread worker([&] { link.registry.notifyDeviceState(7, ParameterRegistry::Offline); });
    // Without this wait, the control could leave the registry before the notification starts, and
    // the test would never meet the case it is about.
    holder.waitUntilInFlight();
    // The notification ends only once this thread waits for it.
    const pid_t destroying = BlockedThreadProbe::currentThread();
    // Needs a thread of its own: this one is about to block in control.reset() and the worker is
    // held in the observer, so neither could release it.
    std::thread releaser([&] {
        BlockedThreadProbe::waitUntilBlockedIn({destroying}, {BlockedThreadProbe::kFutex});
        // Logged before the release, so its line comes ahead of everything the release lets
        // happen.
        link.log("notification released");
        holder.release();
    });
    // Blocks until the notification has ended. The control goes before the widget it was built
    // from.
    control.reset();
    widget.reset();
    releaser.join();
    worker.join();

    // The order is the point: the held notification still reaches the control as "status 2", then
    // its parameter is unregistered, and only after that is the control destroyed.
    EXPECT_EQ(link.events(), (Events {"notification released", "status 2", "unregister 7 B Normal",
                                      "control destroyed"}));
    // A registration left behind would now call into a destroyed control. The one that remains is
    // the holder's, which ignores the online state.
    link.registry.notifyDeviceState(7, ParameterRegistry::Online);
    EXPECT_EQ(link.registry.registrationCount(), 1u);
    // The registry belongs to the fixture and outlives this local observer, so the observer must
    // be removed before the test returns.
    link.registry.unregisterParameter(7, "A", "Normal", &holder);
}

TEST_F(ParameterBinding, AValueQueuedForADestroyedBindingIsDiscarded)
{
    bind({{7, "A", "InCh/Fader"}}, false);
    processQueuedCalls();
    // Queues the value without delivering it; the control is then destroyed while the call is
    // still waiting.
    parameter(0).notifyRawValue(0, 0, "0.0");
    control.reset();
    // Removes the lines logged by the destruction itself, so anything left would come from the
    // queued value.
    link.clearEvents();
    processQueuedCalls();
    EXPECT_TRUE(link.events().empty());
}

// ---- Notification dictionaries ----

TEST(NotificationDictionaries, ListDataKeepsRowOrderAndGivesTheNameTwoKeys)
{
    // The two rows fill different fields, one as a contact and the other as a recent call, so a
    // value under the wrong key shows up.
    TRLN_Communications::ZKListData contact;
    contact.setIndex(3);
    contact.setName("Ann");
    contact.setMobile("m");
    contact.setHome("h");
    contact.setDefaultText("d");
    TRLN_Communications::ZKListData recent;
    recent.setIndex(4);
    recent.setName("Bob");
    recent.setNumber("0123");
    recent.setType("in");
    recent.setDuration("00:42");
    const DictionaryType data = NotificationDictionaries::listData({contact, recent});
    const DictionaryTypeList rows = anyCastDictionaryListOrEmpty(data.get(WidgetKey::ListItems));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(anyCastIntOrZero(rows[0].get(WidgetKey::ListRowIndex)), 3);
    EXPECT_EQ(anyCastStringOrEmpty(rows[0].get(WidgetKey::ContactName)), "Ann");
    // The name is stored under the contact key and the recent key alike, so either kind of list
    // can read it from the same row.
    EXPECT_EQ(anyCastStringOrEmpty(rows[0].get(WidgetKey::RecentName)), "Ann");
    EXPECT_EQ(anyCastStringOrEmpty(rows[0].get(WidgetKey::ContactMobile)), "m");
    EXPECT_EQ(anyCastStringOrEmpty(rows[0].get(WidgetKey::ContactWork)), "");
    EXPECT_EQ(anyCastStringOrEmpty(rows[0].get(WidgetKey::ContactDefault)), "d");
    EXPECT_EQ(anyCastIntOrZero(rows[1].get(WidgetKey::ListRowIndex)), 4);
    EXPECT_EQ(anyCastStringOrEmpty(rows[1].get(WidgetKey::ListRowText6)), "0123");
    // Number, type and duration are found by offset from ListRowText6, so this relies on those
    // keys staying consecutive in the enum.
    EXPECT_EQ(anyCastStringOrEmpty(rows[1].get(WidgetKey::Key(WidgetKey::ListRowText6 + 1))), "in");
    EXPECT_EQ(anyCastStringOrEmpty(rows[1].get(WidgetKey::Key(WidgetKey::ListRowText6 + 3))), "00:42");
}

TEST(NotificationDictionaries, ListInfoMovesItsFlagsAndNumbersToTheirKeys)
{
    TRLN_Communications::ListInfoItem item;
    item.text = "Track";
    item.offersType4 = true; // row flag 6: the last key
    item.offersType5 = true; // row flag 7: the sixth key
    item.index = 12;
    const DictionaryType info = NotificationDictionaries::listInfo(5, 0, 1, 2, 3, "dir", {item});
    EXPECT_EQ(boost::any_cast<EListInfoStatus>(info.get(WidgetKey::ListInfoStatus)), EListInfoStatus(5));
    // The flag is the reverse of the second argument: 0 gives true here, and the call with 1 at
    // the end of the test gives false.
    EXPECT_TRUE(anyCastBoolOrFalse(info.get(WidgetKey::ListInfoFlag)));
    EXPECT_EQ(anyCastIntOrZero(info.get(WidgetKey::ListInfoValue1)), 1);
    EXPECT_EQ(anyCastIntOrZero(info.get(WidgetKey::ListInfoValue3)), 3);
    const DictionaryTypeList entries = anyCastDictionaryListOrEmpty(info.get(WidgetKey::ListItems));
    ASSERT_EQ(entries.size(), 1u);
    std::vector<bool> flags;
    // Reads nine consecutive keys from ListItemFlag1 on, so a flag stored under a neighbouring key
    // is noticed too.
    for (unsigned n = 0; n < 9; ++n)
        flags.push_back(anyCastBoolOrFalse(entries[0].get(WidgetKey::Key(WidgetKey::ListItemFlag1 + n))));
    // Key order differs from the item's field order: offersType5 lands sixth and offersType4
    // ninth.
    EXPECT_EQ(flags, (std::vector<bool> {false, false, false, false, false, true, false, false, true}));
    EXPECT_EQ(anyCastIntOrZero(entries[0].get(WidgetKey::ListItemValue)), 12);
    EXPECT_FALSE(anyCastBoolOrFalse(
        NotificationDictionaries::listInfo(0, 1, 0, 0, 0, "", {}).get(WidgetKey::ListInfoFlag)));
}

TEST(NotificationDictionaries, TransportAndPlayInfoKeepEveryFieldInOrder)
{
    IParamObserver::TransportFlags flags {};
    // Index 13 belongs to TRANSPORT_15, since the names run two ahead of the index. The check that
    // TRANSPORT_14 is false catches a shift by one.
    flags[13] = true;
    const DictionaryType transport = NotificationDictionaries::transport(2, flags);
    EXPECT_EQ(boost::any_cast<ETransportTemplate>(transport.get(WidgetKey::TransportTemplate)), ETransportTemplate(2));
    EXPECT_TRUE(anyCastBoolOrFalse(transport.get(TRANSPORT_15)));
    EXPECT_FALSE(anyCastBoolOrFalse(transport.get(TRANSPORT_14)));
    const DictionaryType play = NotificationDictionaries::playInfo(
        1, false, true, 2, {"r", "s", "src", "x", "title", "sub", "0:42"});
    EXPECT_EQ(boost::any_cast<EPlaybackStatus>(play.get(WidgetKey::PlaybackStatus)), EPlaybackStatus(2));
    EXPECT_TRUE(anyCastBoolOrFalse(play.get(WidgetKey::PlayInfoFlag2)));
    // "0:42" is the last of the seven texts, so losing or adding one before it would move it away
    // from PLAYINFO_11.
    EXPECT_EQ(anyCastStringOrEmpty(play.get(PLAYINFO_11)), "0:42");
}
