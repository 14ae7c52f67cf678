#include "driver/program_state.h"

#include "data/usage_record.h"
#include "driver/estimate_editor.h"
#include "model/model_state.h"
#include "output/output_file.h"
#include "output/term_widths.h"
#include "screen/menu_message.h"
#include "screen/paging.h"
#include "screen/progress_lines.h"
#include "screen/screen_header.h"
#include "settings/environment.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/unotepad.h"

void ResetProgramState() {
  // settings/
  InitRunSettings();
  InitOutputSettings();
  InitEnvironmentSettings();
  // units/
  InitNotepad();
  InitRandom();
  SetProgressReporter(&ProgressLines());
  // model/ and data/
  InitModelState();
  InitUsageRecord();
  // screen/
  InitScreenHeader();
  InitPaging();
  ClearMenuMessage();
  // output/
  InitOutputFile();
  InitTermWidthsPage();
  // driver/
  InitEstimateEditor();
}
