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
    virtual int mode() const = 0;
    // Mode 1 closes the open controller file and shows the start page.
    virtual void setMode(int mode) = 0;
    // User activity restarts the screen-lock timer (modes 3 and 4 only).
    virtual void notifyUserActivity() = 0;
    // Modes 3 and 4 only: lock the screen now; stop the screen-lock timer.
    virtual void lockScreen() = 0;
    virtual void stopScreenLock() = 0;
    // Registers and removes a listener for the controller's screen lock.
    virtual void addScreenLockListener(IScreenLockListener*) = 0;
    virtual void removeScreenLockListener(IScreenLockListener*) = 0;

    // Opens a whole project held in memory; true when it opened.
    virtual bool openProjectFromData(const std::vector<char>& bytes) = 0;

    // The open project's monitoring-service destination.
    virtual std::string monitoringServiceDestinationText() const = 0;
    virtual std::string monitoringServiceIPAddress() const = 0;
    virtual int monitoringServicePortNo() const = 0;
};
