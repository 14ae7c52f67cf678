// The signals that stop a long command-line run (interrupt, terminate,
// hang-up) caught as a flag: the handler only records the signal, and the
// run looks at the flag between steps, ends its child processes, removes
// what it made and exits with 128 + the signal's number.
#pragma once

/// Catches SIGINT, SIGTERM and SIGHUP until the object ends, then puts the
/// earlier handlers back. The flag starts clear.
class CatchStopSignals {
 public:
  CatchStopSignals();
  ~CatchStopSignals();
  CatchStopSignals(const CatchStopSignals&) = delete;
  CatchStopSignals& operator=(const CatchStopSignals&) = delete;
};

/// The number of the first stop signal caught since CatchStopSignals began,
/// or 0 (always 0 while none is being caught).
int StopSignal();

/// "an interrupt" (SIGINT), "a terminate signal" (SIGTERM), "a hang-up"
/// (SIGHUP): the words for the message of a stopped run.
const char* StopSignalWord(int signal_number);
