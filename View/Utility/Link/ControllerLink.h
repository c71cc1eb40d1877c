#pragma once

#include "Controller/UnlockGuard.h"

#include <QByteArray>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class IParamObserver;
class IScreenLockListener;

// What the shell's windows, dialogs, helpers and page widgets ask of the
// controller core. The program installs one link that forwards every call to
// the controller facade (FacadeControllerLink); until then (and in tests that
// install nothing) the base class answers as the controller does with no
// project open: empty texts, 0, -1, false, and no effect. All calls come from
// the GUI thread.
class ControllerLink
{
public:
    virtual ~ControllerLink() = default;

    // The installed link, or the base class's "no project" answers.
    static ControllerLink& current();
    // Installs a link (not owned) for every later call; nullptr restores the
    // "no project" answers.
    static void install(ControllerLink* link);

    // User activity restarts the screen-lock timer (modes 3 and 4 only).
    virtual void notifyUserActivity() {}
    // The controller's mode: 0 initial, 1 no file, 2 edit, 3 operate, 4 full screen.
    virtual int mode() const { return 0; }
    // Registers and removes a listener for the controller's screen lock.
    virtual void addScreenLockListener(IScreenLockListener*) {}
    virtual void removeScreenLockListener(IScreenLockListener*) {}

    // Access codes of the open project (level 1 administrator, 2 power user)
    // and the level the operator last proved.
    virtual std::string projectAdminCode() const { return {}; }
    virtual std::string projectPowerUserCode() const { return {}; }
    virtual void setOpenType(int /*level*/) {}
    virtual bool isModified() const { return false; }
    // The one guard that every access-code attempt goes through, so that the
    // back-off after wrong codes holds on every road. The base class keeps a
    // guard of its own for each link object.
    virtual UnlockGuard& accessGuard() { return m_accessGuard; }

    // The open project's monitoring-service destination.
    virtual std::string monitoringServiceDestinationText() const { return {}; }
    virtual std::string monitoringServiceIPAddress() const { return {}; }
    virtual int monitoringServicePortNo() const { return 0; }

    // Device identifiers: classifyUnitId answers 1 for an IP-address id.
    virtual int classifyUnitId(std::uint32_t /*deviceId*/) const { return 0; }
    virtual std::string unitIdText(std::uint32_t /*deviceId*/) const { return {}; }
    virtual unsigned unitIdLow16(std::uint32_t deviceId) const { return deviceId & 0xFFFFu; }
    virtual std::string deviceModelText(std::uint32_t /*deviceId*/) const { return {}; }

    // The current controller (panel) and page, and what the shell reads of a panel.
    virtual std::pair<int, int> currentPanelAndPage() const { return {-1, -1}; }
    virtual int controllerType(int /*panelId*/) const { return 0; }
    virtual std::string panelDisplaySize(int /*panelId*/) const { return {}; }
    virtual std::string panelAspectRatioText(int /*panelId*/) const { return {}; }

    // Opens a whole project held in memory; true when it opened.
    virtual bool openProjectFromData(const std::vector<char>& /*bytes*/) { return false; }

    // Images stored in the open project. addImage stores already-decoded
    // bytes under the smallest free id and answers it, or -1.
    virtual int addImage(const QByteArray& /*bytes*/) { return -1; }
    virtual void setImageName(int /*imageId*/, const std::string& /*name*/) {}
    virtual QByteArray imageData(int /*imageId*/) const { return {}; }
    virtual std::string imageName(int /*imageId*/) const { return {}; }
    virtual std::vector<int> imageIds() const { return {}; }
    virtual void removeImage(int /*imageId*/) {}

    // ---- Page widgets: parameter binding and value sending ----
    // After unregisterParameter returns, the controller makes no further call
    // on the observer through that registration.
    virtual void registerParameter(std::uint32_t /*deviceId*/, const std::string& /*address*/,
                                   const std::string& /*behavior*/, IParamObserver* /*observer*/)
    {
    }
    virtual void unregisterParameter(std::uint32_t /*deviceId*/, const std::string& /*address*/,
                                     const std::string& /*behavior*/, IParamObserver* /*observer*/)
    {
    }
    virtual void setParameterValue(std::int32_t /*value*/, const std::string& /*commForm*/,
                                   std::uint32_t /*deviceId*/, const std::string& /*address*/)
    {
    }
    virtual void setParameterValueByStep(int /*listIndex*/, const std::string& /*commForm*/,
                                         std::uint32_t /*deviceId*/, const std::string& /*address*/,
                                         const std::string& /*parameterId*/, const std::string& /*model*/)
    {
    }
    virtual void directPlay(const std::string& /*value*/, const std::string& /*commForm*/,
                            const std::string& /*behavior*/, std::uint32_t /*deviceId*/,
                            const std::string& /*address*/)
    {
    }
    virtual void sendCallControl(const std::string& /*value*/, int /*action*/, std::uint32_t /*deviceId*/,
                                 const std::string& /*address*/)
    {
    }
    virtual void requestListInfo(int /*operation*/, int /*argument*/, std::uint32_t /*deviceId*/) {}
    virtual void sendTransport(int /*operation*/, std::uint32_t /*deviceId*/) {}
    virtual void recall(const std::string& /*value*/, const std::string& /*commForm*/, std::uint32_t /*deviceId*/,
                        const std::string& /*address*/)
    {
    }

    // ---- Page widgets: the device specification of a parameter ----
    // Empty texts and lists when the model or the parameter is unknown.
    virtual std::string behavior(const std::string& /*model*/, const std::string& /*parameterId*/) const { return {}; }
    virtual std::string commForm(const std::string& /*model*/, const std::string& /*parameterId*/) const { return {}; }
    virtual std::vector<std::string> physicalValues(const std::string& /*model*/,
                                                    const std::string& /*parameterId*/) const
    {
        return {};
    }
    virtual std::string minimumValue(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return {};
    }
    virtual std::string maximumValue(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return {};
    }
    virtual std::string physicalValueAtRatio(const std::string& /*model*/, const std::string& /*parameterId*/,
                                             float /*ratio*/) const
    {
        return {};
    }
    // The list position of a display value; -1 when it is not in the list.
    virtual int parameterValueIndex(const std::string& /*model*/, const std::string& /*parameterId*/,
                                    const std::string& /*text*/) const
    {
        return -1;
    }
    virtual std::int32_t contactValueForPhysical(const std::string& /*model*/, const std::string& /*parameterId*/,
                                                 const std::string& /*text*/) const
    {
        return 0;
    }
    // (channel name, channel label) per channel of the parameter.
    virtual std::vector<std::pair<std::string, std::string>> channelCaptions(const std::string& /*model*/,
                                                                              const std::string& /*parameterId*/) const
    {
        return {};
    }
    virtual std::string parameterName(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return {};
    }
    virtual std::string commandAddress(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return {};
    }
    virtual bool isReadOnly(const std::string& /*model*/, const std::string& /*parameterId*/) const { return false; }
    // True when the specification marks the parameter as stateless.
    virtual bool isStatelessParameter(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return false;
    }

    // ---- Page widgets: the status icons' display options of a panel ----
    virtual bool isNoAssignIndicatorEnabled(int /*panelId*/) const { return false; }
    virtual bool isOfflineIndicatorEnabled(int /*panelId*/) const { return false; }

    // ---- Buttons and sliders: pages, the screen and the controller's mode ----
    // The panel's page ids in panel order; empty for an unknown panel.
    virtual std::vector<int> pageIds(int /*panelId*/) const { return {}; }
    // The panel's home page id; 0 when it has none.
    virtual int homePageId(int /*panelId*/) const { return 0; }
    // Modes 3 and 4 only: lock the screen now; stop the screen-lock timer.
    virtual void lockScreen() {}
    virtual void stopScreenLock() {}
    // Mode 1 closes the open controller file and shows the start page.
    virtual void setMode(int /*mode*/) {}

    // ---- Buttons and sliders: more of a parameter's device specification ----
    // The raw device value of every position of the parameter's value table.
    virtual std::vector<std::int32_t> contactValues(const std::string& /*model*/,
                                                    const std::string& /*parameterId*/) const
    {
        return {};
    }
    // The unit of an "Input" table; empty otherwise.
    virtual std::string inputUnit(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return {};
    }
    // The "si_prefix" of an "Input" table: 'k' or 'm' scales a number read
    // without a unit or prefix letter; '\0' for none.
    virtual char inputSiPrefix(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return '\0';
    }
    // The display text (with its unit) of the "Input" table entry a typed
    // number selects; empty when it selects none.
    virtual std::string translateValue(const std::string& /*model*/, const std::string& /*parameterId*/,
                                       const std::string& /*text*/) const
    {
        return {};
    }
    // The scale marks of a level ("a" major, "b" middle, "c" minor): table
    // position -> mark text.
    virtual std::map<std::int32_t, std::string> scaleMap(const std::string& /*model*/,
                                                         const std::string& /*parameterId*/,
                                                         const std::string& /*level*/) const
    {
        return {};
    }
    // What the parameter's value table means: "Input", "List", "Meter";
    // empty when the model or the parameter is unknown.
    virtual std::string tableMeans(const std::string& /*model*/, const std::string& /*parameterId*/) const
    {
        return {};
    }
    // The player's one-shot command key of a direct-play behaviour id; empty
    // for an id that is neither play nor pause.
    virtual std::string directPlayBehaviorCommand(const std::string& /*behaviorId*/) const { return {}; }
    // The play-target text of a direct-play request; it sends nothing.
    virtual std::string directPlayTarget(const std::string& /*targetId*/, const std::string& /*modeId*/,
                                         const std::string& /*targetName*/, bool /*fromTop*/,
                                         const std::string& /*intervalText*/) const
    {
        return {};
    }
    // The sample (model, parameter id) a design preview of the widget type shows.
    virtual std::pair<std::string, std::string> widgetPreviewValue(const std::string& /*widgetType*/) const
    {
        return {};
    }

private:
    UnlockGuard m_accessGuard;
};
