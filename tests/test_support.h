// Shared test support: a fixture that gives every test a fresh scripted
// console and the start values of all global state.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "driver/program_state.h"
#include "platform/program_exit.h"
#include "platform/scripted_console.h"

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

/// Runs f and returns the ProgramExit it throws (fails the test if none).
template <typename F>
ProgramExit ExpectExit(F&& f) {
  try {
    f();
  } catch (const ProgramExit& e) {
    return e;
  }
  ADD_FAILURE() << "expected the program to end";
  return ProgramExit{-1, false, {}};
}
