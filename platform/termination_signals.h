// SIGTERM and SIGHUP (a logout, a service manager, kill) ask the program to end. The first
// only raises a flag that the frame pump polls, so the end is the orderly shutdown with
// the settings saved, never the close box or the game's close label, which may refuse.
// A second signal ends the process at once.
#pragma once

namespace nax::platform {

// Installs the handlers; call before the platform starts (SDL leaves them alone).
void CatchTerminationSignals();
bool TerminationRequested();

}  // namespace nax::platform
