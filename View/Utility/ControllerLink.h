#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class IScreenLockListener;

// What the shell's windows, dialogs and helpers ask of the controller core.
// The program installs one link that forwards every call to the controller
// facade; until then (and in tests that install nothing) the base class
// answers as the controller does with no project open: empty texts, 0, -1,
// false, and no effect. All calls come from the GUI thread.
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
};
