/*
 * Keeps one process-wide pointer to the installed link and falls back to a plain base-class object
 * while it is null.
 */
#include "View/Utility/ControllerLink.h"

namespace {

ControllerLink*& installedLink()
{
    static ControllerLink* link = nullptr;
    return link;
}

} // namespace

ControllerLink& ControllerLink::current()
{
    static ControllerLink noProject;
    ControllerLink* link = installedLink();
    return link ? *link : noProject;
}

void ControllerLink::install(ControllerLink* link)
{
    installedLink() = link;
}
