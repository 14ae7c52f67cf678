#include "data/data_set.h"

#include "model/decomp_matrix.h"

namespace {

// The observation digits of obs (model/decomp_matrix.h: the first within
// factor fastest), which index every effect table by its term's strides.
struct Digits {
  int32_t digit[kMaxFactors + 1] = {};
  int count = 0;
};

Digits DigitsOf(int32_t obs) {
  Digits d;
  d.count = Model.NumFactors + 1;
  int32_t rest = obs - 1;
  for (int p = 0; p < d.count; ++p) {
    const int32_t radix = ObservationRadix(p);
    d.digit[p] = rest % radix;
    rest /= radix;
  }
  return d;
}

int16_t TableEntry(int t, const Digits& d) {
  const auto& table = Model.DataEffects[static_cast<size_t>(t)];
  if (table.empty()) return 0;
  const auto& stride = Model.TermCodes[static_cast<size_t>(t)].digit_stride;
  int64_t index = 0;
  for (int p = 0; p < d.count; ++p) index += int64_t{d.digit[p]} * stride[static_cast<size_t>(p)];
  const int32_t c = table[static_cast<size_t>(index)];
  return c >= INT16_MIN && c <= INT16_MAX ? static_cast<int16_t>(c) : int16_t{0};
}

}  // namespace

int16_t DataComponent(int t, int32_t obs) {
  if (static_cast<size_t>(t) >= Model.DataEffects.size()) return 0;
  return TableEntry(t, DigitsOf(obs));
}

void DecompositionRow(int32_t obs, int16_t* row) {
  row[0] = DataScore(obs);
  const Digits d = DigitsOf(obs);
  for (int t = 1; t <= Model.NumTerms; ++t) {
    row[t] = static_cast<size_t>(t) < Model.DataEffects.size() ? TableEntry(t, d) : int16_t{0};
  }
}
