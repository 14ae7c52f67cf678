/*
 * Gives each test reset program state and its own scripted console; a new key script means a new
 * console.
 */
#include "test_support.h"

#include "platform/console.h"

void ConsoleTest::SetUp() {
  ResetProgramState();
  console_ = std::make_unique<ScriptedConsole>();
  SetConsole(console_.get());
}

void ConsoleTest::TearDown() { SetConsole(nullptr); }

ScriptedConsole& ConsoleTest::Keys(const std::string& keys) {
  console_ = std::make_unique<ScriptedConsole>(keys);
  SetConsole(console_.get());
  return *console_;
}
