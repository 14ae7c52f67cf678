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
  std::string (*setting)();
};

const OptionRow kOptionRows[] = {
    {'P',
     "P = decimal Places      :    ", [] { return PadLeft(std::to_string(Out.DecimalPlaces), 3); }},
    {'F', "F = disk File           :    ", [] { return std::string(OutputFileStateWord()); }},
    {'D', "D = output Destination  :    ",
     [] { return std::string("Screen ") + (Out.DiskFileOn ? "+ File" : ""); }},
    {'W', "W = Widths of terms     :    ", [] { return std::string("variable"); }},
    {'O', "O = Output format       :    ",
     [] {
       return std::string(Out.OutputFormat == OutputFormats::OriginalAscii ? "ASCII" : "LaTex");
     }},
};

constexpr int kRows = static_cast<int>(std::size(kOptionRows));

}  // namespace

int OptionsRow(char key) {
  for (int i = 0; i < kRows; ++i) {
    if (kOptionRows[i].key == key) return TopRow() + 4 + i;
  }
  return OptionsPromptRow();
}

int OptionsRowP() { return OptionsRow('P'); }
int OptionsRowF() { return OptionsRow('F'); }
int OptionsRowD() { return OptionsRow('D'); }
int OptionsPromptRow() { return TopRow() + 4 + kRows + 1; }

void ShowOutputSettings() {
  ScreenHeader();
  Con().WriteLine("OUTPUT OPTION:          CURRENT SETTING:");
  Con().WriteLine("--------------          ----------------");
  for (const OptionRow& row : kOptionRows) Con().WriteLine(row.label + row.setting());
  Con().LineEnd();
  Con().Write("Type capital letter to select option to be changed, or Ctrl-Q to proceed: ");
}
