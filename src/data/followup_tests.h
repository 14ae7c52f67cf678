// The follow-up tests of an exercise as data: the pairwise differences of
// every main effect's marginal means, and for every two-factor interaction
// the simple main effect of each of its factors at each level of the other
// with the pairwise differences there. The values are those of R's emmeans
// on the univariate (error strata) model; followup_tests.cpp says where each
// error term and df come from. Rows hold numbers and level indices only: the
// report, the CSV file, the R script and the quiz form their own texts.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/model_state.h"

/// What a row is.
enum class FollowupFamily {
  kPairwise,        ///< a difference of two marginal means of a main effect
  kSimple,          ///< the simple main effect of a factor at one level of another
  kSimplePairwise,  ///< a difference of two means of a factor at one level of another
};

/// Why a row has no test.
enum class FollowupNoTest {
  kNone,         ///< tested
  kNoDf,         ///< an error term has no df (one subject per group)
  kNoVariation,  ///< the error terms have no variation: the standard error is 0
};

/// One row. Values are in the units of the printed scores.
struct FollowupRow {
  FollowupFamily family = FollowupFamily::kPairwise;
  int factor = 0;     ///< the factor compared or tested, 1..F
  int by_factor = 0;  ///< the factor it is taken at a level of; 0 for kPairwise
  int by_level = 0;   ///< that level, 1-based; 0 for kPairwise
  int level1 = 0;     ///< a difference: level1 minus level2 (1-based); 0 for kSimple
  int level2 = 0;
  FollowupNoTest no_test = FollowupNoTest::kNone;
  /// The error terms whose mean squares the row's variance takes: one, or
  /// two (error_term < error_term2) where Satterthwaite's df pool them.
  int error_term = 0;
  int error_term2 = 0;
  double estimate = 0.0;   ///< the difference of the means (a difference row)
  double se = 0.0;         ///< its standard error (tested difference rows)
  int df1 = 0;             ///< the numerator df of a kSimple row
  double df2 = 0.0;        ///< the error df: t's df, or F's denominator df
  double statistic = 0.0;  ///< t of a difference, F of a kSimple row
  double p = 1.0;          ///< unadjusted (two-sided for t, upper tail for F)
  /// The adjusted p of a tested difference, over its family: every pair of
  /// the same factor (and the same by level). Tukey's is empty for three or
  /// more levels where the studentized range is not available (a build
  /// without libRmath); for two levels it is p itself.
  std::optional<double> p_tukey;
  double p_holm = 1.0;
  double p_bonferroni = 1.0;
};

/// The rows of the data set held by `model` (a computed data set), whose
/// scores are stored times value_divisor (10^decimals): first every main
/// effect in factor order, its pairs (1 - 2, 1 - 3, ..., 2 - 3, ...); then
/// every two-factor interaction of factors j < k in term order: the simple
/// effect of j at level 1 of k followed by its pairs, ... at each level of
/// k, then the same of k at each level of j.
std::vector<FollowupRow> ComputeFollowupTests(const ModelState& model, double value_divisor);

/// Whether this build computes Tukey's p (the studentized range of libRmath).
bool FollowupHasTukey();
