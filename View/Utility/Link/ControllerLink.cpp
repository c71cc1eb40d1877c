#include "View/Utility/Link/ControllerLink.h"

#include <atomic>

namespace {

// Atomic, so that a thread reading the link while a test installs another
// sees one whole pointer.
std::atomic<ControllerLink*>& installedLink()
{
    static std::atomic<ControllerLink*> link {nullptr};
    return link;
}

} // namespace

ControllerLink& ControllerLink::current()
{
    static ControllerLink noProject;
    ControllerLink* link = installedLink().load();
    return link ? *link : noProject;
}

void ControllerLink::install(ControllerLink* link)
{
    installedLink().store(link);
}

