#include "output/settings_screen.h"

#include <string>

#include "platform/console.h"
#include "screen/screen_header.h"
#include "settings/output_settings.h"

int OptionsRowP() { return TopRow + 4; }
int OptionsRowF() { return TopRow + 5; }
int OptionsRowD() { return TopRow + 6; }
int OptionsPromptRow() { return TopRow + 10; }

namespace {
void Line(const std::string& text) {
  Con().Write(text);
  Con().LineEnd();
}

std::string RightAligned(int value, size_t width) {
  std::string s = std::to_string(value);
  return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}
}  // namespace

void ShowOutputSettings() {
  ScreenHeader();
  Line("OUTPUT OPTION:          CURRENT SETTING:");
  Line("--------------          ----------------");
  Line("P = decimal Places      :    " + RightAligned(Out.DecimalPlaces, 3));
  Line(std::string("F = disk File           :    ") + (Out.OutputFileOpen ? "Open  " : "Closed"));
  Line(std::string("D = output Destination  :    Screen ") + (Out.DiskFileOn ? "+ File" : ""));
  Line("W = Widths of terms     :    variable");
  Line(std::string("O = Output format       :    ") +
       (Out.OutputFormat == OutputFormats::OriginalAscii ? "ASCII" : "LaTex"));
  Con().LineEnd();
  Con().Write("Type capital letter to select option to be changed, or Ctrl-Q to proceed: ");
}
