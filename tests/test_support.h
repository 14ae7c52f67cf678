// Shared test support: a fixture that gives every test a fresh scripted
// console and the start values of all global state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/program_state.h"
#include "platform/error.h"
#include "platform/exit_codes.h"
#include "platform/scripted_console.h"
#include "reports/exercise.h"
#include "screen/paging.h"
#include "settings/output_settings.h"

// Inside TEST_F bodies the run settings must be named ::Run, since
// testing::Test has a member function Run().

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// Replaces the key script.
  ScriptedConsole& Keys(const std::string& keys);
  ScriptedConsole& console() { return *console_; }
  std::string Row(int r) const { return console_->Screen().RowTrimmed(r); }
  int Color(int col, int row) const { return console_->Screen().At(col, row).color; }

  std::unique_ptr<ScriptedConsole> console_;
};

/// How the program ended, as the entry point sees an Error: its code, and
/// the exit status and screen of its row of the exit-code table.
struct ProgramEnd {
  ErrorCode error = ErrorCode::kNone;
  int code = -1;
  bool keep_screen = false;
  std::string message;
  std::string cause;
};

/// Runs f and returns the end of the Error it throws (fails the test if none).
template <typename F>
ProgramEnd ExpectExit(F&& f) {
  try {
    f();
  } catch (const Error& e) {
    return ProgramEnd{e.Code(), ExitStatus(e), ExitRowOf(e.Code()).keep_screen, e.Message(),
                      e.Cause()};
  }
  ADD_FAILURE() << "expected the program to end";
  return ProgramEnd{};
}

/// The tests drive the interactive program's exercise (TheExercise(), reset
/// by ResetProgramState) by the names of its parts.
inline ModelState& Model = TheExercise().model;
inline RunSettings& Run = TheExercise().run;
inline OutputSettings& Out = TheExercise().out;
inline RandomState& Seeds = TheExercise().random;

/// The interactive exercise's model state back to its start values.
inline void InitModelState() { Model = ModelState{}; }
/// SetDecimalPlaces of the interactive exercise.
inline void SetDecimalPlaces(int16_t p) { SetDecimalPlaces(Out, p); }

/// A report of the interactive exercise, bound to it for the paged screen.
inline Report Bound(ExerciseReport report) {
  return [report](TextDest& dest, bool paged) { report(TheExercise(), dest, paged); };
}
