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
    virtual std::string projectAdminCode() const { return {}; }
    virtual std::string projectPowerUserCode() const { return {}; }
    // Records the level the operator last proved.
    virtual void setOpenType(int /*level*/) {}
    virtual bool isModified() const { return false; }
    // The one guard that every access-code attempt goes through, so that the
    // back-off after wrong codes holds on every road. The base class keeps a
    // guard of its own for each link object.
    virtual UnlockGuard& accessGuard() { return m_accessGuard; }

private:
    UnlockGuard m_accessGuard;
};
