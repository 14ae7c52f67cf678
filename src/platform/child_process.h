// Running another program (a LaTeX engine) as a child process: no shell, the
// standard input from /dev/null, its output into a file, a time limit, and
// an end when the run is stopped by a signal.
#pragma once

#include <string>
#include <vector>

struct ChildResult {
  bool started = false;    ///< the program was found and started
  bool timed_out = false;  ///< killed after the time limit
  bool stopped = false;    ///< killed because a stop signal came (StopSignal)
  int exit_code = -1;      ///< its exit code when it ended by itself
  std::string error;       ///< why it did not start
};

/// Runs argv[0] (looked up in PATH) with argv in folder, standard output and
/// standard error into log_file (created or replaced), and waits for it at
/// most timeout_seconds; a child still running then is killed, and so is one
/// still running when a stop signal is caught (platform/stop_signals.h).
/// The child has this process's environment, each `NAME=value` of
/// environment set in it in place of that name's own.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder,
                     const std::string& log_file, int timeout_seconds,
                     const std::vector<std::string>& environment = {});

/// True when a program of that name is found in PATH.
bool ProgramInPath(const std::string& name);
