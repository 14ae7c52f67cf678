#include "settings/run_settings.h"

RunSettings Run;

void InitRunSettings() {
  Run = RunSettings{};
  Run.ExtraKeys = std::string(1, Run.QuitKey);
}
