/*
 * Keeps both divisors in step with the decimal places: p = 2 gives 100 and 10000.
 */
#include "settings/output_settings.h"

void SetDecimalPlaces(OutputSettings& out, int16_t p) {
  out.DecimalPlaces = p;
  out.ValueDivisor = 1.0;
  for (int i = 0; i < out.DecimalPlaces; ++i) out.ValueDivisor *= 10.0;
  out.SSDivisor = out.ValueDivisor * out.ValueDivisor;
}
