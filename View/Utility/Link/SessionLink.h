#pragma once

#include "View/Utility/Link/InstalledLink.h"

#include <string>
#include <vector>

class IScreenLockListener;

// The operator's session with the controller: its mode, the screen lock and
// the activity that holds it off, a project handed over in memory, and the
// open project's monitoring-service destination. All calls come from the
// GUI thread.
class SessionLink : public InstalledLink<SessionLink>
{
public:
    virtual ~SessionLink() = default;

    // The controller's mode: 0 initial, 1 no file, 2 edit, 3 operate, 4 full screen.
    virtual int mode() const { return 0; }
    // Mode 1 closes the open controller file and shows the start page.
    virtual void setMode(int /*mode*/) {}
    // User activity restarts the screen-lock timer (modes 3 and 4 only).
    virtual void notifyUserActivity() {}
    // Modes 3 and 4 only: lock the screen now; stop the screen-lock timer.
    virtual void lockScreen() {}
    virtual void stopScreenLock() {}
    // Registers and removes a listener for the controller's screen lock.
    virtual void addScreenLockListener(IScreenLockListener*) {}
    virtual void removeScreenLockListener(IScreenLockListener*) {}

    // Opens a whole project held in memory; true when it opened.
    virtual bool openProjectFromData(const std::vector<char>& /*bytes*/) { return false; }

    // The open project's monitoring-service destination.
    virtual std::string monitoringServiceDestinationText() const { return {}; }
    virtual std::string monitoringServiceIPAddress() const { return {}; }
    virtual int monitoringServicePortNo() const { return 0; }
};
