/*
 * Draws the top of a dialog screen on the console and resets the header rows in the session, from
 * which the disk-file line takes its row.
 */
#include "screen/screen_header.h"

#include <string>

#include "platform/console.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/session.h"

const char* KestraVersion() { return KESTRA_VERSION; }

void Banner() {
  Con().SetColor(11);
  Con().WriteLine(std::string("Kestra: Program to generate ANOVA data") + std::string(12, ' ') +
                  "Version " + KestraVersion());
  Con().WriteLine("        Exact integer data sets for factorial designs");
  Con().WriteLine(std::string(25, ' ') + "with within- and between-subjects factors");
  Con().SetColor(15);
}

void ScreenHeader(const RunSettings& run) {
  Con().Clear();
  Banner();
  Con().SetColor(14);
  // Reset before TopRow() is read below, so rows left by an earlier screen cannot misplace the
  // line.
  TheSession().header = ScreenHeaderRows{};
  if (run.TeacherMode) {
    Con().GotoXY(1, TopRow());
    Con().WriteLine(std::string("Disk File is ") + OutputFileStateWord());
  }
  Con().SetColor(15);
  Con().LineEnd();
}
