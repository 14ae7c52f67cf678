// The run: start-up, mode choice, the passes of the main loop with their
// restart points, and the exit sequence.
#include "driver/kestra_main.h"

#include <exception>
#include <new>

#include "data/compute_data.h"
#include "data/student_params.h"
#include "data/usage_record.h"
#include "driver/action_menu.h"
#include "driver/design_dialogs.h"
#include "driver/design_file_action.h"
#include "driver/estimate_editor.h"
#include "driver/mode_choice.h"
#include "driver/option_words.h"
#include "driver/program_state.h"
#include "model/model_state.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/error.h"
#include "platform/exit_codes.h"
#include "reports/exercise.h"
#include "screen/fields.h"
#include "screen/progress_lines.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/random.h"
#include "units/session.h"
#include "units/unotepad.h"
#include "units/user_io.h"

namespace {

// Tells the user that the data set was refused because a score or a
// component would leave the 16-bit range, and waits for the space bar.
void ShowDataTooLarge() {
  Exercise& ex = TheExercise();
  Con().LineEnd();
  Con().LineEnd();
  Con().WriteLine("The scores of this data set do not fit in the range -32768 to 32767.");
  Con().WriteLine(ex.run.TeacherMode ? "Please choose smaller estimates."
                                     : "Please choose a design with fewer levels or factors.");
  GetLegit("Type space to continue", " ");
}

char RestartMenu() {
  Exercise& ex = TheExercise();
  constexpr const char* kLines[] = {
      "Restart from:",
      "  1:  Numbers of factors and subjects.",
      "  2:  Numbers of levels of each factor.",
      "  3:  Estimates of variance sources.",
      "  4:  More output of same data.",
      "",
  };
  for (const char* line : kLines) {
    Con().WriteLine(line);
  }
  return GetLegit("       or Ctrl-Q to exit program", std::string("1234") + ex.run.ExtraKeys);
}

// The first pass of a run opened on a design file starts from its design:
// its levels while the counts are the file's, and its estimates while the
// whole design is.
void MainLoop(const DesignSettings* design) {
  Exercise& ex = TheExercise();
  char restart = '1';
  bool first = true;
  while (restart != ex.run.QuitKey) {
    if (restart < '2') DesignDialog();
    if (restart < '3') {
      const bool counts_kept = design != nullptr && first && ex.model.NumWithin == design->within &&
                               ex.model.NumBetween == design->between;
      LevelsDialog(counts_kept ? &design->levels : nullptr);
      if (design != nullptr && first && DesignMatchesModel(ex, *design))
        LoadDesignEstimates(ex, *design);
      first = false;
    }
    if (restart < '4') {
      if (ex.run.TeacherMode) {
        EstimateEditor();
      } else {
        ChooseRandomEstimates(ex.model, ex.random);
      }
      if (!ComputeData(ex.model, ex.run)) {
        ShowDataTooLarge();
        restart = ex.run.TeacherMode ? '3' : '1';
        continue;
      }
    }
    ActionMenu();
    if (ex.run.TeacherMode) {
      restart = RestartMenu();
    } else {
      restart = GetLegit("Start over again (y/n)", "YN") == 'N' ? ex.run.QuitKey : '1';
    }
  }
}

// The last screen; returns the line for standard error: a failed write is
// told after the terminal is restored, since the screen is cleared next.
std::string ExitSequence() {
  Exercise& ex = TheExercise();
  std::string farewell;
  TextFile& output_file = TheSession().output.file;
  if (output_file.IsOpen() && !output_file.Close()) {
    farewell =
        "kestra: output file \"" + output_file.Name() + "\" is incomplete: " + output_file.Error();
  }
  Con().Clear();
  Con().LineEnd();
  if (ex.run.RecordOn && !ex.run.TeacherMode) CloseUsageRecord();
  Con().LineEnd();
  Con().WriteLine("Kestra terminated normally.");
  Con().LineEnd();
  return farewell;
}

// How a run that ended with an error ends, by the exit-code table: an error
// whose message belongs on the screen is shown there as its halt text.
RunResult EndedBy(const Error& error) {
  const ExitRow& row = ExitRowOf(error.Code());
  if (!row.message_to_stderr) ShowHalt(error);
  return RunResult{ExitStatus(error), row.keep_screen,
                   row.message_to_stderr ? error.Message() : std::string()};
}

}  // namespace

RunResult RunKestra(const std::vector<std::string>& args, const char* kestra_env,
                    const DesignSettings* design) {
  Exercise& ex = TheExercise();
  RunResult result;
  try {
    SetProgressReporter(&ProgressLines());
    InitNotepad();
    SeedRandom(ex.random);
    KeepOpenedDesign(design);
    if (design == nullptr) {
      InitSettings(ex, args, kestra_env);
      ChooseMode();
    } else {
      InitSettings(ex, args, kestra_env, design->options ? *design->options : std::string());
      if (design->decimals) SetDecimalPlaces(ex.out, *design->decimals);
      ex.run.TeacherMode = true;
      ex.model.NumWithin = design->within;
      ex.model.NumBetween = design->between;
      ex.model.SubjectsPerGroup = design->subjects;
    }
    if (ex.run.RecordOn && !ex.run.TeacherMode) OpenUsageRecord(ex.run, ex.random);
    MainLoop(design);
    const std::string farewell = ExitSequence();
    result =
        RunResult{ExitStatus(ErrorCode::kNone), ExitRowOf(ErrorCode::kNone).keep_screen, farewell};
  } catch (const Error& e) {
    result = EndedBy(e);
  } catch (const std::bad_alloc&) {
    result = EndedBy(Error(ErrorCode::kOutOfMemory, "Out of RAM"));
  }
  // Whatever ended the run, nothing written is lost.
  CloseOutputFileAtExit();
  CloseUsageRecord();
  return result;
}

namespace {
// A failure that escaped the run: its line goes to standard error.
RunResult Escaped(ErrorCode code, std::string line) {
  return RunResult{ExitStatus(code), ExitRowOf(code).keep_screen, std::move(line)};
}
}  // namespace

RunResult RunGuarded(const std::function<RunResult()>& run) {
  try {
    return run();
  } catch (const Error& e) {
    // Outside RunKestra no screen is left to show a halt text on.
    return RunResult{ExitStatus(e), ExitRowOf(e.Code()).keep_screen, e.Message()};
  } catch (const std::bad_alloc&) {
    return Escaped(ErrorCode::kOutOfMemory, "kestra: out of memory");
  } catch (const std::exception& e) {
    return Escaped(ErrorCode::kInternal, std::string("kestra: internal error: ") + e.what());
  } catch (...) {
    return Escaped(ErrorCode::kInternal, "kestra: internal error");
  }
}
