// The exit-code table: every way a run of Kestra ends (the interactive
// program, the browser page and `kestra make`) has one row, and the entry
// points take their exit status from it and nowhere else.
#pragma once

#include <cstdio>

#include "platform/error.h"

/// One row: the exit status, whether the terminal repeats the last screen in
/// the normal screen after it is restored, and whether the message is a line
/// for standard error (otherwise it was shown on the program's own screen).
struct ExitRow {
  ErrorCode code;
  int status;
  bool keep_screen;
  bool message_to_stderr;
};

/// The status 128 + n of a stop by signal n is the kSignal row's base plus n.
constexpr int kSignalStatusBase = 128;

/// The row of a code.
const ExitRow& ExitRowOf(ErrorCode code);

/// The exit status of a code (of a stop by that signal for kSignal).
int ExitStatus(ErrorCode code, int signal = 0);

/// The exit status of an error.
inline int ExitStatus(const Error& error) { return ExitStatus(error.Code(), error.Signal()); }

/// The exit status after an answer (help, version) was written to out: a
/// normal end when it flushes, kFailed when it cannot be written.
int FlushedStatus(std::FILE* out);
