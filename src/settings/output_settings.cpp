#include "settings/output_settings.h"

namespace {
// The start values, made when a thread first uses its settings. Made by a
// call, not a constant, so that the definition has a thread-local init
// function like the other exercise settings: a using file's access then
// always finds one (the sanitized build reported a null access to a
// constant-initialised thread_local defined in the library).
[[gnu::noinline]] OutputSettings StartOutputSettings() { return OutputSettings{}; }
}  // namespace

thread_local OutputSettings Out = StartOutputSettings();

void InitOutputSettings() { Out = OutputSettings{}; }

void SetDecimalPlaces(int16_t p) {
  Out.DecimalPlaces = p;
  Out.ValueDivisor = 1.0;
  for (int i = 0; i < Out.DecimalPlaces; ++i) Out.ValueDivisor *= 10.0;
  Out.SSDivisor = Out.ValueDivisor * Out.ValueDivisor;
}
