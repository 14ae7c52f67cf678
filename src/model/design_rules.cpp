/*
 * A design is tested in stages, and the first failure returns at once, so each later test can rely
 * on the earlier ones. Bounds on the counts come first; then the levels given, filled up with 2s,
 * go through the same DesignRefusal that the model build uses.
 */
#include "model/design_rules.h"

#include <vector>

#include "model/model_state.h"
#include "model/term_table.h"

DesignCheck CheckDesignRules(int16_t W, int16_t B, int16_t S, std::span<const int16_t> levels) {
  if (W < 0) return {DesignRule::kWithinNegative};
  if (B < 0) return {DesignRule::kBetweenNegative};
  if (S < 1) return {DesignRule::kNoSubject};
  if (TermCount(W, B) > kMaxTerms) return {DesignRule::kTooManyTerms};
  const int factors = W + B;
  // The term limit above leaves at most 11 factors, since 2^12 terms already exceed 2200, so this
  // shift stays small.
  const int64_t smallest = (int64_t{1} << factors) * S;
  if (smallest > kMaxSize) return {DesignRule::kTooManyAtTwoLevels, -1, smallest};
  if (levels.size() > static_cast<size_t>(factors)) {
    return {DesignRule::kTooManyLevels, -1, static_cast<int64_t>(levels.size())};
  }
  // levels[1..F] as the model build reads them.
  std::vector<int16_t> all(static_cast<size_t>(factors) + 1, 2);
  for (size_t k = 0; k < levels.size(); ++k) {
    if (levels[k] < 2) return {DesignRule::kLevelBelowTwo, static_cast<int>(k)};
    all[k + 1] = levels[k];
  }
  const int64_t n = ObservationCount(W, B, S, all.data());
  if (n > kMaxSize) return {DesignRule::kTooManyObservations, -1, n};
  if (S == 1 && n + 1 > kMaxSize) return {DesignRule::kOneSubjectTooMany, -1, n};
  if (DesignRefusal(W, B, S, all.data()) != nullptr) return {DesignRule::kModelTooLarge};
  return {};
}
