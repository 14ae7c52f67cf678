#include "driver/program_state.h"

#include "driver/design_file_action.h"
#include "model/model_state.h"
#include "reports/exercise.h"
#include "screen/progress_lines.h"
#include "settings/environment.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/session.h"

Exercise& TheExercise() {
  static Exercise exercise;
  return exercise;
}

void ResetProgramState() {
  // The exercise: settings, random source, model state, its kept rows.
  TheExercise() = Exercise{};
  InitEnvironmentSettings();
  SetProgressReporter(&ProgressLines());
  // driver/: no design file opened (its names and targets are G's to write).
  KeepOpenedDesign(nullptr);
  // The interactive session: output file, header rows, paging, menu
  // message, term-widths page, usage record, notepad, estimate editor.
  ResetSession();
}
