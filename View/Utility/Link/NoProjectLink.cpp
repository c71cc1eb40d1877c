/*
 * Supplies the fallback that InstalledLink uses while a kind has no installed link: a
 * function-local static, built on first use, seen through a different base class by each kind.
 */
#include "View/Utility/Link/NoProjectLink.h"

NoProjectLink& NoProjectLink::instance()
{
    static NoProjectLink link;
    return link;
}

// The body is visible in this file alone, so a new link kind needs its own instantiation line
// below, or calls to its current() fail to link.
template <class Link>
Link& InstalledLink<Link>::noProject()
{
    return NoProjectLink::instance();
}

// Every link kind falls back on the one object.
template ParameterLink& InstalledLink<ParameterLink>::noProject();
template ValueTableLink& InstalledLink<ValueTableLink>::noProject();
template DeviceLink& InstalledLink<DeviceLink>::noProject();
template PanelLink& InstalledLink<PanelLink>::noProject();
template ImageLink& InstalledLink<ImageLink>::noProject();
template AccessLink& InstalledLink<AccessLink>::noProject();
template SessionLink& InstalledLink<SessionLink>::noProject();
