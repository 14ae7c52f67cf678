#include "settings/output_settings.h"

OutputSettings Out;

void InitOutputSettings() { Out = OutputSettings{}; }
