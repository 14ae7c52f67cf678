#include "data/data_set.h"

#include <bit>
#include <cstdint>
#include <vector>

#include "model/decomp_matrix.h"

namespace {

// The observation digits of obs (model/decomp_matrix.h: the first within
// factor fastest), which index every effect table by its term's strides.
struct Digits {
  int32_t digit[kMaxFactors + 1] = {};
  int count = 0;
};

Digits DigitsOf(const ModelState& model, int32_t obs) {
  Digits d;
  d.count = model.NumFactors + 1;
  int32_t rest = obs - 1;
  for (int p = 0; p < d.count; ++p) {
    const int32_t radix = ObservationRadix(model, p);
    d.digit[p] = rest % radix;
    rest /= radix;
  }
  return d;
}

int16_t TableEntry(const ModelState& model, int t, const Digits& d) {
  const auto& table = model.DataEffects[static_cast<size_t>(t)];
  if (table.empty()) return 0;
  const auto& stride = model.TermCodes[static_cast<size_t>(t)].digit_stride;
  int64_t index = 0;
  for (int p = 0; p < d.count; ++p) index += int64_t{d.digit[p]} * stride[static_cast<size_t>(p)];
  const int32_t c = table[static_cast<size_t>(index)];
  return c >= INT16_MIN && c <= INT16_MAX ? static_cast<int16_t>(c) : int16_t{0};
}

}  // namespace

int16_t DataComponent(const ModelState& model, int t, int32_t obs) {
  if (static_cast<size_t>(t) >= model.DataEffects.size()) return 0;
  return TableEntry(model, t, DigitsOf(model, obs));
}

ComponentRange DataComponentRange(const ModelState& model, int t) {
  ComponentRange range;
  if (static_cast<size_t>(t) >= model.DataEffects.size()) return range;
  const auto& table = model.DataEffects[static_cast<size_t>(t)];
  bool first = true;
  for (const int32_t entry : table) {
    // As TableEntry reads it.
    const int16_t c = entry >= INT16_MIN && entry <= INT16_MAX ? static_cast<int16_t>(entry) : 0;
    if (first || c < range.least) range.least = c;
    if (first || c > range.most) range.most = c;
    first = false;
  }
  return range;
}

void DecompositionRow(const ModelState& model, int32_t obs, int16_t* row) {
  DecompositionRows(model).Row(obs, row);
}

// A row takes every term's entry at once. A term's place in its table is
// the sum of the observation's digits times the term's strides; the term
// with the same factors but the first (its slowest axis) has the same
// strides for all the others, so the place is that term's place plus one
// digit times one stride. Fixed term t has the factors of mask t - 1 and
// subject term NumFixedTerms + c the within factors of mask c - 1, so in
// either family the term without the first factor comes earlier: one
// multiplication per term instead of one per digit.
DecompositionRows::DecompositionRows(const ModelState& model) : model_(model) {
  const int T = model_.NumTerms;
  const int NF = model_.NumFixedTerms;
  const int W = model_.NumWithin;
  digits_ = model_.NumFactors + 1;
  for (int p = 0; p < digits_; ++p) radix_[p] = ObservationRadix(model_, p);
  steps_.assign(static_cast<size_t>(T) + 1, Step{});
  for (int t = 1; t <= T; ++t) {
    Step& step = steps_[static_cast<size_t>(t)];
    const bool subject_term = t > NF;
    const auto mask = static_cast<uint32_t>(subject_term ? t - NF - 1 : t - 1);
    if (mask != 0) {
      const int k = std::countr_zero(mask) + 1;  // the first factor
      step.digit = k <= W ? k - 1 : k;
      step.without = (subject_term ? NF + 1 : 1) + static_cast<int>(mask & (mask - 1));
      step.stride =
          model_.TermCodes[static_cast<size_t>(t)].digit_stride[static_cast<size_t>(step.digit)];
    }
    if (static_cast<size_t>(t) < model_.DataEffects.size() &&
        !model_.DataEffects[static_cast<size_t>(t)].empty()) {
      step.table = model_.DataEffects[static_cast<size_t>(t)].data();
    }
  }
}

void DecompositionRows::Row(int32_t obs, int16_t* row) const {
  row[0] = model_.Scores[obs];
  int32_t digit[kMaxFactors + 1] = {};
  int32_t rest = obs - 1;
  for (int p = 0; p < digits_; ++p) {
    digit[p] = rest % radix_[p];
    rest /= radix_[p];
  }
  int64_t place[kMaxTerms + 1];
  const auto terms = static_cast<int>(steps_.size()) - 1;
  for (int t = 1; t <= terms; ++t) {
    const Step& step = steps_[static_cast<size_t>(t)];
    int64_t at = 0;
    if (step.without < 0) {
      const auto& stride = model_.TermCodes[static_cast<size_t>(t)].digit_stride;
      for (int p = 0; p < digits_; ++p) at += int64_t{digit[p]} * stride[static_cast<size_t>(p)];
    } else {
      at = place[step.without] + int64_t{digit[step.digit]} * step.stride;
    }
    place[t] = at;
    if (step.table == nullptr) {
      row[t] = 0;
      continue;
    }
    const int32_t c = step.table[at];
    row[t] = c >= INT16_MIN && c <= INT16_MAX ? static_cast<int16_t>(c) : int16_t{0};
  }
}
