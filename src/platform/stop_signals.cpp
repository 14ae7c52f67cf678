/*
 * Turns stop signals into a flag that normal code polls. The constructor clears the flag and saves
 * the previous actions, which the destructor puts back; both live in file-wide variables, so two
 * CatchStopSignals objects must not overlap.
 */
#include "platform/stop_signals.h"

#include <signal.h>

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

// A handler can write this type in one piece, and volatile makes each read fetch it again.
volatile sig_atomic_t caught = 0;
struct sigaction earlier[sizeof kStopSignals / sizeof kStopSignals[0]];

// Records the first signal only; everything else happens in normal code.
void OnStopSignal(int signal_number) {
  if (caught == 0) caught = signal_number;
}

}  // namespace

CatchStopSignals::CatchStopSignals() {
  caught = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking wait returns with EINTR
  int k = 0;
  for (int s : kStopSignals) sigaction(s, &action, &earlier[k++]);
}

CatchStopSignals::~CatchStopSignals() {
  int k = 0;
  for (int s : kStopSignals) sigaction(s, &earlier[k++], nullptr);
}

int StopSignal() { return caught; }

const char* StopSignalWord(int signal_number) {
  switch (signal_number) {
    case SIGINT:
      return "an interrupt";
    case SIGTERM:
      return "a terminate signal";
    case SIGHUP:
      return "a hang-up";
    default:
      return "a signal";
  }
}
