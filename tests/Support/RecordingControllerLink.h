/*
 * Stands in for the application behind a widget: questions are answered from public fields the
 * test sets, and orders become lines in a log. Specification queries go through find(), keyed by
 * model and parameter id, and an unknown pair is answered from a default Parameter instead of
 * failing. Orders do not feed back into the answers: setMode() leaves currentMode as it was, and
 * setParameterValue() notifies nobody, so a test that needs the effect sets the field or notifies
 * through the registry itself. The lock here covers only the log, so fields and table should not
 * be changed while another thread reads them.
 */
#pragma once

#include "Controller/ParameterRegistry.h"
#include "View/Utility/Link/NoProjectLink.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A controller link for widget tests: parameter registrations go into a real
// parameter registry (so a test can notify from any thread with the
// registry's own locking), every request a widget sends and every
// registration is recorded as a line of text, and the device specification
// is a small table the test fills. Installed, as the link of each kind it
// implements, while it exists.
class RecordingControllerLink : public NoProjectLink
{
public:
    // One parameter of the table, by (model, parameter id).
    struct Parameter
    {
        std::string behavior;
        // The default holds for entries in the table only; commForm() answers an empty text for a
        // pair that is not there.
        std::string commForm = "Parameter";
        std::vector<std::string> values;        // display values, in order
        // May be shorter than `values`: a display value with no partner here makes
        // contactValueForPhysical() answer INT32_MAX.
        std::vector<std::int32_t> contactValues; // raw values, same order
        std::vector<std::pair<std::string, std::string>> captions;
        std::string name;
        std::string address;
        bool readOnly = false;
        bool stateless = false;
        std::string unit;  // the table's unit; an input unit only with means "Input"
        std::string means; // "Input", "List", "Meter"
        // Scale marks by level ("a", "b", "c"): table position -> text.
        std::map<std::string, std::map<std::int32_t, std::string>> scales;
    };

    // The destructor hands null to each link kind, not the link that was there before. With two of
    // these alive at once, the end of the inner one does not bring the outer one back.
    RecordingControllerLink() { install(this); }
    ~RecordingControllerLink() override { install(nullptr); }

    // ---- What the test sets ----
    std::map<std::uint32_t, std::string> deviceModels;
    // find() returns references into this map; adding other entries leaves them valid, erasing the
    // entry itself does not.
    std::map<std::pair<std::string, std::string>, Parameter> parameters;
    int currentMode = 3;
    // The one panel this link knows. Queries that take a panel id compare against it and answer 0,
    // false or an empty list for another id.
    int panelId = 1;
    bool noAssignIndicator = false;
    bool offlineIndicator = false;
    int controllerTypeOfPanel = 0;
    int currentPage = 1;
    std::vector<int> pages {1};
    int homePage = 0;
    std::string adminCode;
    std::string powerUserCode;
    bool modified = false;
    // List operations the device's family does not act on (no answer comes).
    std::vector<int> ignoredListOperations;

    // ---- What the widgets did ----
    ParameterRegistry registry;

    // Thread-safe: the log is also written from the test's notifying threads.
    void log(const std::string& line)
    {
        // Keep calls to other logging methods out of this scope: the mutex is not recursive.
        std::lock_guard<std::mutex> lock(m_logLock);
        m_log.push_back(line);
    }
    // Returns a copy, so the test can walk through it while other threads go on logging.
    std::vector<std::string> events() const
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        return m_log;
    }
    // Forgets the registration lines too, but the registry keeps its observers, so a test can
    // clear after building a widget and still notify it.
    void clearEvents()
    {
        std::lock_guard<std::mutex> lock(m_logLock);
        m_log.clear();
    }

    // ---- The links ----
    int mode() const override { return currentMode; }
    std::string deviceModelText(std::uint32_t id) const override
    {
        const auto found = deviceModels.find(id);
        return found == deviceModels.end() ? std::string() : found->second;
    }
    // Panel first, page second. currentPage is not checked against `pages`, so the test has to
    // keep the two in step.
    std::pair<int, int> currentPanelAndPage() const override { return {panelId, currentPage}; }
    // The default type is 0 as well, the same as the answer for a foreign panel; a test that must
    // tell them apart sets another value.
    int controllerType(int panel) const override { return panel == panelId ? controllerTypeOfPanel : 0; }
    std::vector<int> pageIds(int panel) const override { return panel == panelId ? pages : std::vector<int>(); }
    int homePageId(int panel) const override { return panel == panelId ? homePage : 0; }
    void lockScreen() override { log("lock screen"); }
    void stopScreenLock() override { log("stop screen lock"); }
    void setMode(int mode) override { log("mode " + std::to_string(mode)); }
    std::string projectAdminCode() const override { return adminCode; }
    std::string projectPowerUserCode() const override { return powerUserCode; }
    bool isModified() const override { return modified; }
    void setOpenType(int level) override { log("open type " + std::to_string(level)); }
    // Fixed answers for two behavior ids; others get an empty text.
    std::string directPlayBehaviorCommand(const std::string& behaviorId) const override
    {
        if (behaviorId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PLAY")
            return "PLAY:";
        if (behaviorId == "ID_RESSTR_PROPERTIESEDITOR_LISTS_DIRECTPLAYBEHAVIOR_PAUSE")
            return "PAUSE:";
        return {};
    }
    std::string directPlayTarget(const std::string& targetId, const std::string& modeId,
                                 const std::string& targetName, bool fromTop,
                                 const std::string& intervalText) const override
    {
        // Joins the arguments with bars so that a test can see each one arrive: "T", "M", "Song",
        // true and "5" give "T|M|Song|top|5".
        return targetId + "|" + modeId + "|" + targetName + "|" + (fromTop ? "top" : "here") + "|" + intervalText;
    }
    bool isNoAssignIndicatorEnabled(int panel) const override { return panel == panelId && noAssignIndicator; }
    bool isOfflineIndicatorEnabled(int panel) const override { return panel == panelId && offlineIndicator; }

    void registerParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                           IParamObserver* observer) override
    {
        // The registry comes first, so once the line shows in events() the registration is already
        // made. The observer is not part of the line: two widgets registering for the same device,
        // address and behavior leave identical lines.
        registry.registerParameter(deviceId, address, behavior, observer);
        log("register " + std::to_string(deviceId) + " " + address + " " + behavior);
    }
    void unregisterParameter(std::uint32_t deviceId, const std::string& address, const std::string& behavior,
                             IParamObserver* observer) override
    {
        // Same order as for registering: when the line can be read, the registry has already
        // handled the removal.
        registry.unregisterParameter(deviceId, address, behavior, observer);
        log("unregister " + std::to_string(deviceId) + " " + address + " " + behavior);
    }
    void setParameterValue(std::int32_t value, const std::string& commForm, std::uint32_t deviceId,
                           const std::string& address) override
    {
        // Value 1, form "Parameter", device 5 and address "A" give "set 1 Parameter 5 A". Texts
        // are not quoted, so an empty address leaves a space at the end, and a test must expect
        // it.
        log("set " + std::to_string(value) + " " + commForm + " " + std::to_string(deviceId) + " " + address);
    }
    void setParameterValueByStep(int index, const std::string& commForm, std::uint32_t deviceId,
                                 const std::string& address, const std::string& parameterId,
                                 const std::string& model) override
    {
        // Records the step index as given, neither checked against the table nor turned into a
        // value.
        log("step " + std::to_string(index) + " " + commForm + " " + std::to_string(deviceId) + " " + address + " " +
            parameterId + " " + model);
    }
    void directPlay(const std::string& value, const std::string& commForm, const std::string& behavior,
                    std::uint32_t deviceId, const std::string& address) override
    {
        log("play " + value + " " + commForm + " " + behavior + " " + std::to_string(deviceId) + " " + address);
    }
    void sendCallControl(const std::string& value, int action, std::uint32_t deviceId,
                         const std::string& address) override
    {
        log("call " + value + " " + std::to_string(action) + " " + std::to_string(deviceId) + " " + address);
    }
    bool requestListInfo(int operation, int argument, std::uint32_t deviceId) override
    {
        // Logged before the answer is worked out, so a refused operation leaves a line too. The
        // result is false only for operations listed in ignoredListOperations.
        log("list " + std::to_string(operation) + " " + std::to_string(argument) + " " + std::to_string(deviceId));
        return std::find(ignoredListOperations.begin(), ignoredListOperations.end(), operation) ==
               ignoredListOperations.end();
    }
    void sendTransport(int operation, std::uint32_t deviceId) override
    {
        log("transport " + std::to_string(operation) + " " + std::to_string(deviceId));
    }
    void recall(const std::string& value, const std::string& commForm, std::uint32_t deviceId,
                const std::string& address) override
    {
        log("recall " + value + " " + commForm + " " + std::to_string(deviceId) + " " + address);
    }

    std::string behavior(const std::string& m, const std::string& p) const override { return find(m, p).behavior; }
    std::string commForm(const std::string& m, const std::string& p) const override
    {
        // Needs known(), because find() alone cannot tell a missing pair from an entry that kept
        // the default form.
        return known(m, p) ? find(m, p).commForm : std::string();
    }
    std::vector<std::string> physicalValues(const std::string& m, const std::string& p) const override
    {
        return find(m, p).values;
    }
    std::string minimumValue(const std::string& m, const std::string& p) const override
    {
        // Minimum and maximum are the first and last entries as the test listed them; nothing is
        // compared as a number, so a table listed from high to low gives them swapped.
        const auto& values = find(m, p).values;
        return values.empty() ? std::string() : values.front();
    }
    std::string maximumValue(const std::string& m, const std::string& p) const override
    {
        const auto& values = find(m, p).values;
        return values.empty() ? std::string() : values.back();
    }
    std::string physicalValueAtRatio(const std::string& m, const std::string& p, float ratio) const override
    {
        const auto& values = find(m, p).values;
        // Must come before the clamp: with no values `last` would be -1, and std::clamp is
        // undefined when its upper bound lies below the lower.
        if (values.empty())
            return {};
        const int last = int(values.size()) - 1;
        // The product is cut down, not rounded: with five values `last` is 4, so 0.5 gives entry
        // 2, 0.99 gives entry 3 and only 1.0 reaches entry 4. The clamp holds ratios outside 0 to
        // 1 at the ends.
        return values[std::size_t(std::clamp(int(ratio * float(last)), 0, last))];
    }
    int parameterValueIndex(const std::string& m, const std::string& p, const std::string& text) const override
    {
        const auto& values = find(m, p).values;
        // Exact match on the display value without its unit, unlike translateValue(). Of equal
        // texts the first one counts, and -1 means none.
        const auto found = std::find(values.begin(), values.end(), text);
        return found == values.end() ? -1 : int(found - values.begin());
    }
    std::int32_t contactValueForPhysical(const std::string& m, const std::string& p,
                                         const std::string& text) const override
    {
        const int index = parameterValueIndex(m, p, text);
        const auto& contacts = find(m, p).contactValues;
        // With values "Off", "On" and contacts 0, 1, the text "On" has index 1 and gives 1. An
        // unknown text, or an index past the end of the contacts, gives INT32_MAX.
        return index < 0 || std::size_t(index) >= contacts.size() ? INT32_MAX : contacts[std::size_t(index)];
    }
    std::vector<std::pair<std::string, std::string>> channelCaptions(const std::string& m,
                                                                      const std::string& p) const override
    {
        return find(m, p).captions;
    }
    std::string parameterName(const std::string& m, const std::string& p) const override { return find(m, p).name; }
    std::string commandAddress(const std::string& m, const std::string& p) const override
    {
        return find(m, p).address;
    }
    bool isReadOnly(const std::string& m, const std::string& p) const override { return find(m, p).readOnly; }
    bool isStatelessParameter(const std::string& m, const std::string& p) const override
    {
        return find(m, p).stateless;
    }
    std::vector<std::int32_t> contactValues(const std::string& m, const std::string& p) const override
    {
        return find(m, p).contactValues;
    }
    // Like the controller: only an "Input" table has an input unit; the unit
    // of any other table (a meter's, a list's) is not one.
    std::string inputUnit(const std::string& m, const std::string& p) const override
    {
        const Parameter& parameter = find(m, p);
        return parameter.means == "Input" ? parameter.unit : std::string();
    }
    std::string tableMeans(const std::string& m, const std::string& p) const override { return find(m, p).means; }
    // A typed text selects the entry it names, with or without the unit.
    std::string translateValue(const std::string& m, const std::string& p, const std::string& text) const override
    {
        const Parameter& parameter = find(m, p);
        // The answer carries the unit even if the text did not: with value "0" and unit "dB", both
        // "0" and "0dB" give "0dB". "0 dB" with a space matches nothing and gives an empty text.
        // The unit is used here whatever `means` says.
        for (const std::string& value : parameter.values)
            if (text == value || text == value + parameter.unit)
                return value + parameter.unit;
        return {};
    }
    std::map<std::int32_t, std::string> scaleMap(const std::string& m, const std::string& p,
                                                 const std::string& level) const override
    {
        const auto& scales = find(m, p).scales;
        const auto found = scales.find(level);
        // A level without marks gives an empty map, the same as an unknown parameter does.
        return found == scales.end() ? std::map<std::int32_t, std::string>() : found->second;
    }

private:
    // Called with null to uninstall. Each kind is installed separately, so a further link kind
    // implemented by this class needs its own line here to be reached.
    static void install(RecordingControllerLink* link)
    {
        ParameterLink::install(link);
        ValueTableLink::install(link);
        DeviceLink::install(link);
        PanelLink::install(link);
        AccessLink::install(link);
        SessionLink::install(link);
    }

    bool known(const std::string& model, const std::string& parameterId) const
    {
        return parameters.count({model, parameterId}) > 0;
    }
    const Parameter& find(const std::string& model, const std::string& parameterId) const
    {
        // Static, because a reference to it is returned and has to outlive the call. Its texts and
        // lists are empty and its flags false, except for commForm, which is "Parameter".
        static const Parameter unknown {};
        const auto found = parameters.find({model, parameterId});
        return found == parameters.end() ? unknown : found->second;
    }

    // Mutable so that events(), which is const, can lock it.
    mutable std::mutex m_logLock;
    std::vector<std::string> m_log;
};
