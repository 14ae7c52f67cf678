// Running another program (a LaTeX engine) as a child process: no shell, the
// standard input from /dev/null, its output into a file, and a time limit.
#pragma once

#include <string>
#include <vector>

struct ChildResult {
  bool started = false;    ///< the program was found and started
  bool timed_out = false;  ///< killed after the time limit
  int exit_code = -1;      ///< its exit code when it ended by itself
  std::string error;       ///< why it did not start
};

/// Runs argv[0] (looked up in PATH) with argv in folder, standard output and
/// standard error into log_file (created or replaced), and waits for it at
/// most timeout_seconds; a child still running then is killed.
ChildResult RunChild(const std::vector<std::string>& argv, const std::string& folder,
                     const std::string& log_file, int timeout_seconds);

/// True when a program of that name is found in PATH.
bool ProgramInPath(const std::string& name);
