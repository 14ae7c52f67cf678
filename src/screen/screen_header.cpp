#include "screen/screen_header.h"

#include <string>

#include "platform/console.h"
#include "settings/output_settings.h"
#include "settings/run_settings.h"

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
  Con().Write(std::string("Kestra: Program to generate ANOVA data") + std::string(12, ' ') +
              "Version " + KestraVersion());
  Con().LineEnd();
  Con().Write("        Exact integer data sets for factorial designs");
  Con().LineEnd();
  Con().Write(std::string(25, ' ') + "with within- and between-subjects factors");
  Con().LineEnd();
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
    Con().Write("Disk File is " + Out.OutputFileStatus);
    Con().LineEnd();
  }
  Con().SetColor(15);
  Con().LineEnd();
}
