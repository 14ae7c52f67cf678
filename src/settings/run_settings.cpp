#include "settings/run_settings.h"

thread_local RunSettings Run;

void InitRunSettings() {
  Run = RunSettings{};
  Run.ExtraKeys = std::string(1, Run.QuitKey);
}
