#include "driver/action_menu.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "documents/latex_macros.h"
#include "documents/student_sections.h"
#include "driver/design_file_action.h"
#include "driver/export_action.h"
#include "driver/program_state.h"
#include "output/exports.h"
#include "output/options_dialog.h"
#include "output/output_file.h"
#include "platform/console.h"
#include "platform/text_dest.h"
#include "reports/cell_means.h"
#include "reports/design_reports.h"
#include "reports/exercise.h"
#include "reports/raw_data.h"
#include "reports/report_switches.h"
#include "screen/menu_message.h"
#include "screen/paging.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/fitted_message.h"
#include "units/session.h"
#include "units/unotepad.h"
#include "units/user_io.h"
#include "units/user_io_files.h"

namespace {

// Writes a report on the screen with paging, then, while the disk file is
// on, once more to the output file without paging.
void ScreenThenFile(ExerciseReport report) {
  const Exercise& ex = TheExercise();
  WriteOnPagedScreen([&ex, report](TextDest& dest, bool paged) { report(ex, dest, paged); });
  TextFile& output_file = TheSession().output.file;
  if (ex.out.DiskFileOn && output_file.IsOpen()) {
    report(ex, output_file, false);
    FlushOutputFile();
    // LaTeX reports use term macros: keep their definitions beside the file.
    if (ex.out.OutputFormat == OutputFormats::LaTex) UpdateTermMacroFile(ex, output_file.Name());
  }
}

void NotepadAction() {
  if (OutputFileIsOpen()) {
    NewNotesOut(TheSession().output.file);
    FlushOutputFile();
  }
}

// O: the output options of the interactive exercise.
void OptionsAction() {
  Exercise& ex = TheExercise();
  OutputOptionsDialog(ex.out, ex.model, ex.run);
}

// Escape at the format question goes back to the menu.
void InputFileAction() {
  const char escape = static_cast<char>(ctrl_key::kEscape);
  switch (GetLegit("Tab-delimited or Wyr format", std::string("TW") + escape)) {
    case 'W':
      WriteAnalysisInputFile(TheExercise().model);
      break;
    case 'T':
      WriteTabDelimitedFile(TheExercise().model, TheExercise().run);
      break;
    default:
      break;
  }
}

// One row of the Teacher menu: the menu line (its capital letter is the key)
// and what the key does. A row added here is drawn, accepted and run; no
// other edit is needed.
struct TeacherAction {
  char key;
  const char* label;
  ExerciseReport report;  ///< a report written screen, then file
  void (*action)();       ///< otherwise an action of its own
  bool fresh_screen;      ///< the action starts on a cleared screen
  /// The run setting that must be on for the row to be drawn and its key
  /// accepted; null: always.
  bool RunSettings::*offered_with = nullptr;
};

const TeacherAction kTeacherActions[] = {
    {'R', "    write Raw data", WriteRawData, nullptr, true},
    {'C', "    write Cell means", WriteCellMeans, nullptr, true},
    {'A', "    write Anova table", WriteAnovaTable, nullptr, true},
    {'S', "    write effect Sizes", WriteEffectSizes, nullptr, true},
    {'U', "    write follow-Up tests", WriteFollowupTests, nullptr, true, &RunSettings::Followup},
    {'F', "    write Factor list", WriteFactorList, nullptr, true},
    {'M', "    write Model", WriteModel, nullptr, true},
    {'E', "    write Estimation equations", WriteEstEquations, nullptr, true},
    {'D', "    write Decomposition matrix", WriteDecomposition, nullptr, true},
    {'T', "    write effecTs codes", WriteEffectCodes, nullptr, true},
    {'N', "    write Notepad line", nullptr, NotepadAction, true},
    {'I', "    write Input file", nullptr, InputFileAction, true},
    {'X', "    eXport data for R, JASP, jamovi, SPSS", nullptr, ExportDataAction, true},
    {'G', "    save desiGn file", nullptr, SaveDesignFileAction, true},
    {'O', "    set Options", nullptr, OptionsAction, false},
};

bool Offered(const TeacherAction& action) {
  return action.offered_with == nullptr || TheExercise().run.*(action.offered_with);
}

// Rows the menu takes before its prompt: an empty line, the title, its
// rule, one row per action offered and an empty line.
int TeacherMenuRows() {
  return static_cast<int>(
             std::count_if(std::begin(kTeacherActions), std::end(kTeacherActions), Offered)) +
         4;
}

// The legal keys of the Teacher menu: every offered row's key, then Ctrl-Q.
std::string TeacherKeys() {
  Exercise& ex = TheExercise();
  std::string keys;
  for (const auto& action : kTeacherActions) {
    if (Offered(action)) keys.push_back(action.key);
  }
  return keys + ex.run.ExtraKeys;
}

const TeacherAction* FindTeacherAction(char key) {
  for (const auto& action : kTeacherActions) {
    if (action.key == key && Offered(action)) return &action;
  }
  return nullptr;
}

// One round of the Teacher menu; returns the key read.
char TeacherStep() {
  MenuMessageRow();
  Con().WriteLine("which of the following actions do you want?");
  Con().WriteLine(std::string(43, '-'));
  for (const auto& action : kTeacherActions) {
    if (Offered(action)) Con().WriteLine(action.label);
  }
  Con().LineEnd();
  const char key = GetLegit(
      "to select an action, type its capitalized letter, or Ctrl-Q to proceed", TeacherKeys());
  const TeacherAction* chosen = FindTeacherAction(key);
  if (chosen != nullptr && chosen->fresh_screen) ScreenHeader(TheExercise().run);
  PageLines() = 0;
  if (chosen != nullptr) {
    if (chosen->report != nullptr) {
      ScreenThenFile(chosen->report);
    } else {
      chosen->action();
    }
  }
  // After a long action, let the user read it before the menu comes back:
  // the lines counted since the key and the menu must fit on one screen.
  const int menu_rows = TeacherMenuRows();
  if (PageLines() + menu_rows > 25) {
    PageLines() = static_cast<int16_t>(PageLines() + menu_rows);
    CountLine();
  }
  return key;
}

// Saves the problem and its solution to a file the user names, and tells on
// the menu's message row what was written. Escape or an empty name goes back
// to the menu with nothing written.
void SaveToFile() {
  Exercise& ex = TheExercise();
  const std::optional<std::string> name = AskFileName("Enter output file name: ");
  if (!name) return;
  TextFile file;
  if (!CarefulRewrite(file, *name)) return;
  WriteProblemSection(ex, file);
  WriteSolutionSection(ex, file);
  if (!file.Close()) {
    Con().WriteLine(MessageWithName("Could not write file ", file.Name(), ": " + file.Error()));
    return;
  }
  SetMenuMessage(SavedFileMessage(file));
}

void ShowProblem() {
  Exercise& ex = TheExercise();
  WriteOnPagedScreen([&ex](TextDest& dest, bool paged) { WriteProblem(ex, dest, paged); });
}
void ShowSolution() {
  Exercise& ex = TheExercise();
  WriteOnPagedScreen([&ex](TextDest& dest, bool paged) { WriteSolution(ex, dest, paged); });
}

// The Student menu: its keys in the order of its prompt.
struct StudentAction {
  char key;
  void (*action)();
};

const StudentAction kStudentActions[] = {
    {'P', ShowProblem},
    {'S', ShowSolution},
    {'F', SaveToFile},
};

char StudentStep() {
  Exercise& ex = TheExercise();
  MenuMessageRow();
  std::string keys;
  for (const auto& action : kStudentActions) keys.push_back(action.key);
  const char key =
      GetLegit("Type P,S, or F to display Problem or Solution, or save to File; Ctrl-Q to Quit",
               keys + ex.run.ExtraKeys);
  PageLines() = 0;
  for (const auto& action : kStudentActions) {
    if (action.key == key) action.action();
  }
  return key;
}

}  // namespace

void ActionMenu() {
  Exercise& ex = TheExercise();
  ScreenHeader(TheExercise().run);
  while ((ex.run.TeacherMode ? TeacherStep() : StudentStep()) != ex.run.QuitKey) {
  }
  ScreenHeader(TheExercise().run);
}
