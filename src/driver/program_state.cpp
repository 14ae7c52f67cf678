#include "driver/program_state.h"

#include "model/model_state.h"
#include "reports/exercise.h"
#include "screen/progress_lines.h"
#include "settings/environment.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/session.h"

void ResetProgramState() {
  // settings/
  InitRunSettings();
  InitOutputSettings();
  InitEnvironmentSettings();
  // units/
  Seeds = RandomState{};
  SetProgressReporter(&ProgressLines());
  // model/ and data/
  InitModelState();
  // reports/: the exercise's names (kestra make gives a design's own).
  ThreadExercise.names = DesignNames{};
  // The interactive session: output file, header rows, paging, menu
  // message, term-widths page, usage record, notepad, estimate editor.
  ResetSession();
}
