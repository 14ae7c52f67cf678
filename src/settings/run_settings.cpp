/*
 * Restores the start values and rebuilds ExtraKeys from QuitKey.
 */
#include "settings/run_settings.h"

void InitRunSettings() {
  Run = RunSettings{};
  Run.ExtraKeys = std::string(1, Run.QuitKey);
}
