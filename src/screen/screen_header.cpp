#include "screen/screen_header.h"

#include <string>

#include "platform/console.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"
#include "units/session.h"

int16_t TopRow = 3;
int16_t FileNameColumn = 14;
int16_t FileNameRow = 2;

void InitScreenHeader() {
  TopRow = 3;
  FileNameColumn = 14;
  FileNameRow = static_cast<int16_t>(TopRow - 1);
}

const char* KestraVersion() { return KESTRA_VERSION; }

void Banner() {
  Con().SetColor(11);
  Con().WriteLine(std::string("Kestra: Program to generate ANOVA data") + std::string(12, ' ') +
                  "Version " + KestraVersion());
  Con().WriteLine("        Exact integer data sets for factorial designs");
  Con().WriteLine(std::string(25, ' ') + "with within- and between-subjects factors");
  Con().SetColor(15);
}

void ScreenHeader() {
  Con().Clear();
  Banner();
  Con().SetColor(14);
  TopRow = 3;
  FileNameColumn = 14;
  FileNameRow = static_cast<int16_t>(TopRow - 1);
  if (Run.TeacherMode) {
    Con().GotoXY(1, TopRow);
    Con().WriteLine(std::string("Disk File is ") + OutputFileStateWord());
  }
  Con().SetColor(15);
  Con().LineEnd();
}
