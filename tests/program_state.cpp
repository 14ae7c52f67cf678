/*
 * Runs the units' own Init routines one after another, the settings before the model, then sets
 * the two things left, PageLines and the progress reporter, directly.
 */
#include "program_state.h"

#include "data/usage_record.h"
#include "model/model_state.h"
#include "output/output_file.h"
#include "screen/paging.h"
#include "screen/progress_lines.h"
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
  SetProgressReporter(&ProgressLines());
}
