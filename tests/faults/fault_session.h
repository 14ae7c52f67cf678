// A whole run of the program on the scripted console for the fault tests:
// fixed seeds, a usage-record folder of the test's choice, and the program
// state reset before the run.
#pragma once

#include <array>
#include <string>

#include "driver/kestra_main.h"
#include "settings/environment.h"
#include "test_support.h"

namespace fault_session {

/// Runs the program from the start on the installed scripted console.
inline RunResult RunWholeProgram(const std::array<int, 3>& seeds, const std::string& record_dir) {
  Env.Seeds = seeds;
  Env.RecordDir = record_dir;
  return RunKestra({}, nullptr);
}

}  // namespace fault_session

using fault_session::RunWholeProgram;
