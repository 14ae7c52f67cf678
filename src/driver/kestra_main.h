// The whole run of Kestra on the installed console: start-up, mode choice,
// the passes of the main loop and the exit sequence.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "documents/design_file.h"

/// How a run ended.
struct RunResult {
  int code = 0;
  bool keep_screen = false;  ///< repeat the last screen after restoring the terminal
  std::string message;       ///< a line for standard error (may be empty)
};

/// Runs the program with the given arguments (without the program name) and
/// the value of the environment variable KESTRA (null when unset). With a
/// design (from a design file) the run starts in Teacher mode with the
/// design's counts, levels and estimates in the dialogs and the editor, and
/// its option words (after KESTRA's, before the arguments') and decimals. Every way
/// the run can end, normal or not, returns here with its exit code after the
/// open files have been flushed and closed.
RunResult RunKestra(const std::vector<std::string>& args, const char* kestra_env,
                    const DesignSettings* design = nullptr);

/// What an entry point runs: run (a call of RunKestra), with whatever still
/// escapes it turned into a result, so that the entry point always restores
/// its console: an exit of the program as its code, running out of memory
/// and any other failure as code 1 with a line for standard error.
RunResult RunGuarded(const std::function<RunResult()>& run);
