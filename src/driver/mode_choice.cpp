/*
 * Turns one key press into the TeacherMode flag, which RunKestra and its main loop read afterwards
 * to choose between the two courses of a run.
 */
#include "driver/mode_choice.h"

#include "driver/program_state.h"
#include "platform/console.h"
#include "platform/error.h"
#include "screen/screen_header.h"
#include "settings/run_settings.h"
#include "units/user_io.h"

namespace {
constexpr const char* kModeLines[] = {
    "Select one of two modes:",
    "",
    "   Student mode: Generate sample data sets for computational practice.",
    "                 This mode is easier to use.",
    "",
    "   Teacher mode: Construct a data set to your specifications.",
    "                 This mode allows you to control the data values.",
    "",
};
}  // namespace

void ChooseMode() {
  Exercise& ex = TheExercise();
  ScreenHeader(TheExercise().run);
  for (const char* line : kModeLines) {
    Con().WriteLine(line);
  }
  char answer = GetLegit("enter S for Student mode, T for Teacher mode, or Q to quit", "TSQ");
  // Thrown rather than returned, so RunKestra skips the usage record and the main loop and builds
  // its result in EndedBy.
  if (answer == 'Q') throw Error(ErrorCode::kQuit);
  ex.run.TeacherMode = answer == 'T';
}
