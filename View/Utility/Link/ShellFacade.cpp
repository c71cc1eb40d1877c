/*
 * Picks the controller facade anew on each call: the installed one if the atomic pointer is set,
 * otherwise ControllerFacade::getInstance().
 */
#include "View/Utility/Link/ShellFacade.h"

#include "Controller/ControllerFacade.h"

#include <atomic>

namespace {

std::atomic<ControllerFacade*> installed{nullptr};

} // namespace

namespace Shell {

ControllerFacade& facade()
{
    // Loaded once, so the test and the dereference use the same pointer.
    ControllerFacade* own = installed.load();
    return own ? *own : ControllerFacade::getInstance();
}

void installFacade(ControllerFacade* facade)
{
    installed = facade;
}

} // namespace Shell
