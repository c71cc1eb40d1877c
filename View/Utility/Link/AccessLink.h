#pragma once

#include "Controller/UnlockGuard.h"
#include "View/Utility/Link/InstalledLink.h"

#include <string>

// What an access-code check asks of the open project: its codes, the level
// the operator proved, and the guard every attempt goes through. All calls
// come from the GUI thread.
class AccessLink : public InstalledLink<AccessLink>
{
public:
    virtual ~AccessLink() = default;

    // Access codes of the open project (level 1 administrator, 2 power user).
    virtual std::string projectAdminCode() const = 0;
    virtual std::string projectPowerUserCode() const = 0;
    // Records the level the operator last proved.
    virtual void setOpenType(int level) = 0;
    virtual bool isModified() const = 0;
    // The one guard that every access-code attempt goes through, so that the
    // back-off after wrong codes holds on every road.
    virtual UnlockGuard& accessGuard() = 0;
};
