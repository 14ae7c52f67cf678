#include "test_support.h"

#include "data/usage_record.h"
#include "model/model_state.h"
#include "output/output_file.h"
#include "screen/paging.h"
#include "settings/environment.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/unotepad.h"

void ResetProgramState() {
  InitRunSettings();
  InitOutputSettings();
  InitModelState();
  InitNotepad();
  CloseOutputFileAtExit();
  InitRandom();
  InitUsageRecord();
  PageLines = 0;
}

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
