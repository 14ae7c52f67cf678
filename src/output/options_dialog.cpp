#include "output/options_dialog.h"

#include <string>

#include "output/output_file.h"
#include "output/range_field.h"
#include "platform/console.h"
#include "screen/fields.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/session.h"
#include "units/user_io.h"

namespace {
// Refusals and file messages stand on the row below the prompt.
int MessageRow() { return OptionsPromptRow() + 1; }

// P: the number of decimals of printed values, and the divisors that go
// with it (10 to the power P for values, its square for sums of squares).
void ChangeDecimalPlaces() {
  SetDecimalPlaces(ReadFieldInRange(29, OptionsRowP() - 1, 7, 0, kMostDecimalPlaces, MessageRow(),
                                    "Decimal places must be from 0 to 154; type another number."));
}

// The destination cell of the D row: "+ File" after "Screen " while reports
// are copied to the file.
void ShowDestination() {
  BlankField(36, OptionsRowD() - 1, 6);
  if (Out.DiskFileOn) Con().Write("+ File");
}

// F: closes an open output file, or opens one; then shows the new state on
// the F row and in the screen header.
void ToggleOutputFile() {
  if (OutputFileIsOpen()) {
    Con().GotoXY(1, MessageRow());
    CloseOutputFile();
    Out.DiskFileOn = false;
    ShowDestination();
  } else {
    Out.DiskFileOn = true;
    if (!OpenOutputFile()) {
      // The user left the name question: the file stays closed.
      Out.DiskFileOn = false;
      ShowDestination();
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
void ToggleDestination() {
  if (!OutputFileIsOpen()) return;
  Out.DiskFileOn = !Out.DiskFileOn;
  ShowDestination();
}

// W: the term widths dialog, then the settings screen again.
void ChangeWidths() {
  TermWidthsDialog();
  ShowOutputSettings();
}

// O: plain text and LaTeX in turn.
void ToggleFormat() {
  Out.OutputFormat = Out.OutputFormat == OutputFormats::OriginalAscii
                         ? OutputFormats::LaTex
                         : OutputFormats::OriginalAscii;
  ShowOutputSettings();
}

// The dialog's keys and what each changes; every row of the settings
// screen (settings_screen.cpp) has its action here, in the same order.
struct OptionAction {
  char key;
  void (*change)();
};

const OptionAction kOptionActions[] = {
    {'P', ChangeDecimalPlaces}, {'F', ToggleOutputFile}, {'D', ToggleDestination},
    {'W', ChangeWidths},        {'O', ToggleFormat},
};
}  // namespace

void OutputOptionsDialog() {
  ShowOutputSettings();
  std::string keys;
  for (const OptionAction& option : kOptionActions) keys.push_back(option.key);
  keys += Run.ExtraKeys;
  for (;;) {
    BlankField(74, OptionsPromptRow() - 1, 1);
    const char key = GetLegit("", keys);
    if (key == Run.QuitKey) break;
    for (const OptionAction& option : kOptionActions) {
      if (option.key == key) option.change();
    }
  }
  ScreenHeader();
}
