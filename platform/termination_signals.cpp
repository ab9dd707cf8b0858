/*
 * Records the first SIGTERM or SIGHUP in a flag that TerminationRequested reads;
 * CatchTerminationSignals must run first.
 */
#include "platform/termination_signals.h"

#include <signal.h>
#include <unistd.h>

namespace nax::platform {
namespace {

volatile sig_atomic_t requested = 0;

void OnTerminationSignal(int signal) {
  // Once the flag is set, any further signal exits at once with status 128 plus its number, e.g.
  // 143 for SIGTERM (15).
  if (requested != 0) _exit(128 + signal);
  requested = signal;
}

}  // namespace

void CatchTerminationSignals() {
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
}

bool TerminationRequested() { return requested != 0; }

}  // namespace nax::platform
