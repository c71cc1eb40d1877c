#pragma once

class ControllerFacade;

// The controller facade the shell's windows talk to: the process-wide one,
// unless a test or a benchmark has installed a facade of its own. GUI thread.
namespace Shell {

ControllerFacade& facade();
// Installs a facade (not owned) for every later call; nullptr restores the
// process-wide one.
void installFacade(ControllerFacade* facade);

} // namespace Shell
