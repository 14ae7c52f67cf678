#include "output/options_dialog.h"

#include <string>

#include "model/model_state.h"
#include "output/output_file.h"
#include "output/range_field.h"
#include "output/settings_screen.h"
#include "output/term_widths.h"
#include "platform/console.h"
#include "screen/fields.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/session.h"
#include "units/user_io.h"

namespace {
// What the dialog changes: the exercise's output settings and term widths,
// and the run settings its keys and header follow.
struct OptionsTarget {
  OutputSettings& out;
  ModelState& model;
  const RunSettings& run;
};

// Refusals and file messages stand on the row below the prompt.
int MessageRow() { return OptionsPromptRow() + 1; }

// P: the number of decimals of printed values, and the divisors that go
// with it (10 to the power P for values, its square for sums of squares).
void ChangeDecimalPlaces(const OptionsTarget& t) {
  SetDecimalPlaces(t.out,
                   ReadFieldInRange(29, OptionsRowP() - 1, 7, 0, kMostDecimalPlaces, MessageRow(),
                                    "Decimal places must be from 0 to 154; type another number."));
}

// The destination cell of the D row: "+ File" after "Screen " while reports
// are copied to the file.
void ShowDestination(const OptionsTarget& t) {
  BlankField(36, OptionsRowD() - 1, 6);
  if (t.out.DiskFileOn) Con().Write("+ File");
}

// F: closes an open output file, or opens one; then shows the new state on
// the F row and in the screen header.
void ToggleOutputFile(const OptionsTarget& t) {
  if (OutputFileIsOpen()) {
    Con().GotoXY(1, MessageRow());
    CloseOutputFile();
    t.out.DiskFileOn = false;
    ShowDestination(t);
  } else {
    t.out.DiskFileOn = true;
    if (!OpenOutputFile(t.out, t.run)) {
      // The user left the name question: the file stays closed.
      t.out.DiskFileOn = false;
      ShowDestination(t);
      return;
    }
    // A file that took the open but not the notes (a full device) is told
    // at once, not first after the next report.
    Con().GotoXY(1, MessageRow());
    FlushOutputFile();
  }
  Con().GotoXY(30, OptionsRowF());
  Con().Write(OutputFileStateWord());
  Con().SetColor(14);
  Con().GotoXY(HeaderRows().file_name_column, HeaderRows().file_name_row + 1);
  Con().Write(OutputFileStateWord());
  Con().SetColor(15);
}

// D: reports go to the file too, or no longer, while the file is open.
void ToggleDestination(const OptionsTarget& t) {
  if (!OutputFileIsOpen()) return;
  t.out.DiskFileOn = !t.out.DiskFileOn;
  ShowDestination(t);
}

// W: the term widths dialog, then the settings screen again.
void ChangeWidths(const OptionsTarget& t) {
  TermWidthsDialog(t.model, t.run);
  ShowOutputSettings(t.out, t.run);
}

// O: plain text and LaTeX in turn.
void ToggleFormat(const OptionsTarget& t) {
  t.out.OutputFormat = t.out.OutputFormat == OutputFormats::OriginalAscii
                           ? OutputFormats::LaTex
                           : OutputFormats::OriginalAscii;
  ShowOutputSettings(t.out, t.run);
}

// The dialog's keys and what each changes; every row of the settings
// screen (settings_screen.cpp) has its action here, in the same order.
struct OptionAction {
  char key;
  void (*change)(const OptionsTarget& t);
};

const OptionAction kOptionActions[] = {
    {'P', ChangeDecimalPlaces}, {'F', ToggleOutputFile}, {'D', ToggleDestination},
    {'W', ChangeWidths},        {'O', ToggleFormat},
};
}  // namespace

void OutputOptionsDialog(OutputSettings& out, ModelState& model, const RunSettings& run) {
  const OptionsTarget t{out, model, run};
  ShowOutputSettings(out, run);
  std::string keys;
  for (const OptionAction& option : kOptionActions) keys.push_back(option.key);
  keys += run.ExtraKeys;
  for (;;) {
    BlankField(74, OptionsPromptRow() - 1, 1);
    const char key = GetLegit("", keys);
    if (key == run.QuitKey) break;
    for (const OptionAction& option : kOptionActions) {
      if (option.key == key) option.change(t);
    }
  }
  ScreenHeader(run);
}
