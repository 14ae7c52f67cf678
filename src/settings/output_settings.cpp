#include "settings/output_settings.h"

void InitOutputSettings() { Out = OutputSettings{}; }

void SetDecimalPlaces(int16_t p) {
  Out.DecimalPlaces = p;
  Out.ValueDivisor = 1.0;
  for (int i = 0; i < Out.DecimalPlaces; ++i) Out.ValueDivisor *= 10.0;
  Out.SSDivisor = Out.ValueDivisor * Out.ValueDivisor;
}
