// The one way the program ends: every exit path (normal end, Q, Fatal,
// Overload, end of input, a signal) throws ProgramExit, so that the stack
// unwinds, open files are flushed and closed, and the entry point restores the
// terminal before it returns the exit code.
#pragma once

#include <string>

struct ProgramExit {
  int code = 0;
  /// After the terminal is restored, repeat the last screen in the normal
  /// screen (so that an exit or error message stays readable).
  bool keep_screen = false;
  /// A line for standard error after the terminal is restored (may be empty).
  std::string message;
};

/// Ends the program with the given code; see ProgramExit.
[[noreturn]] void EndProgram(int code, bool keep_screen, std::string message = {});
