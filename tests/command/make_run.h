// Running `kestra make` inside a test: the exit code and what it wrote to
// standard output and standard error.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "command/make_command.h"

struct MakeRun {
  int code = -1;
  std::string out;
  std::string err;
};

inline std::string ReadBack(std::FILE* f) {
  std::string text;
  std::rewind(f);
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

/// Runs `kestra make ARGS` with standard error taken as a terminal when
/// terminal is set (the bar and the summary are then written).
inline MakeRun RunMake(const std::vector<std::string>& args, bool terminal = false) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  MakeRun run;
  run.code = RunMakeCommand(args, out, err, terminal);
  run.out = ReadBack(out);
  run.err = ReadBack(err);
  return run;
}
