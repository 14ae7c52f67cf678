/*
 * Draws the settings screen from one table and computes screen rows from the same table, so a
 * caller can rewrite a single setting in place. A row's position in the table fixes where it
 * stands, and the table's length fixes the prompt's row. The computed rows match only the layout
 * ShowOutputSettings draws: two title lines, the options, an empty line, the prompt.
 */
#include "output/settings_screen.h"

#include <iterator>
#include <string>

#include "platform/console.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"
#include "units/number_format.h"
#include "units/session.h"

namespace {

// One row of the screen: the option's key, its label up to the current
// setting's column, and that setting as text.
struct OptionRow {
  char key;
  const char* label;
  std::string (*setting)(const OutputSettings& out);
};

const OptionRow kOptionRows[] = {
    {'P', "P = decimal Places      :    ",
     [](const OutputSettings& out) { return PadLeft(std::to_string(out.DecimalPlaces), 3); }},
    {'F', "F = disk File           :    ",
     [](const OutputSettings&) { return std::string(OutputFileStateWord()); }},
    {'D', "D = output Destination  :    ",
     [](const OutputSettings& out) {
       // The 29-character label and "Screen " put "+ File" at 0-based column 36, the cell the
       // dialog blanks and rewrites.
       return std::string("Screen ") + (out.DiskFileOn ? "+ File" : "");
     }},
    {'W', "W = Widths of terms     :    ",
     [](const OutputSettings&) { return std::string("variable"); }},
    {'O', "O = Output format       :    ",
     [](const OutputSettings& out) {
       return std::string(out.OutputFormat == OutputFormats::OriginalAscii ? "ASCII" : "LaTex");
     }},
};

constexpr int kRows = static_cast<int>(std::size(kOptionRows));

}  // namespace

int OptionsRow(char key) {
  for (int i = 0; i < kRows; ++i) {
    if (kOptionRows[i].key == key) return TopRow() + 4 + i;
  }
  // A key without a row gets the prompt's row.
  return OptionsPromptRow();
}

int OptionsRowP() { return OptionsRow('P'); }
int OptionsRowF() { return OptionsRow('F'); }
int OptionsRowD() { return OptionsRow('D'); }
// With five options the rows take TopRow() + 4 to + 8, and the prompt stands at + 10.
int OptionsPromptRow() { return TopRow() + 4 + kRows + 1; }

void ShowOutputSettings(const OutputSettings& out, const RunSettings& run) {
  ScreenHeader(run);
  Con().WriteLine("OUTPUT OPTION:          CURRENT SETTING:");
  Con().WriteLine("--------------          ----------------");
  for (const OptionRow& row : kOptionRows) Con().WriteLine(row.label + row.setting(out));
  Con().LineEnd();
  Con().Write("Type capital letter to select option to be changed, or Ctrl-Q to proceed: ");
}
