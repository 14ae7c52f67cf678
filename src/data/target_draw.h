// Drawing an exercise whose F tests meet chosen targets and whose scores lie
// in a chosen range: the targets resolved against a built model (and refused
// where no data set can meet them), the bounded search of parameter values,
// the check of a computed data set against them, and the list of the terms
// significant in a data set (index.csv).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/exercise_targets.h"
#include "model/model_state.h"
#include "units/random.h"

/// The goal of one fixed term, an interval of its p (every kind but
/// kPartialEta2) or of its partial eta squared.
struct TermGoal {
  TargetKind kind = TargetKind::kAny;
  double lo = 0.0;
  double hi = 1.0;
};

/// The targets of a class set resolved against its model: what each
/// exercise's draw must meet. Bounds in the data set's integer units (the
/// printed values times 10^decimals).
struct ExerciseGoals {
  double alpha = kDefaultAlpha;
  /// Per fixed term t (index t, 0 unused; the grand mean always kAny).
  std::vector<TermGoal> terms;
  /// Each exercise draws every effect's goal: significant or not, with
  /// probability one half each.
  bool random_pattern = false;
  bool has_range = false;
  int32_t lo = INT16_MIN;  ///< every score, with has_range
  int32_t hi = INT16_MAX;
  std::optional<int32_t> mean_lo;  ///< the grand mean, when given
  std::optional<int32_t> mean_hi;
  std::string range_text;  ///< the range as given, for messages ("200 to 2000")
};

/// The most draws of one exercise before its targets are given up.
constexpr int kMostTargetDraws = 200;

/// Resolves targets against the built model (its fixed terms named by their
/// codes, e.g. "AB") at the given decimals. Empty and goals set, or why
/// they cannot be met by any exercise of the design: a term the design does
/// not have or a target on the grand mean, a term given twice, a term whose
/// error term has no degrees of freedom, a range or mean that 16-bit scores
/// at these decimals cannot hold, a mean outside the range.
std::string ResolveTargets(const ModelState& model, const ExerciseTargets& targets,
                           int16_t decimals, ExerciseGoals& goals);

/// The outcome of one exercise's draw.
struct TargetDrawResult {
  bool met = false;
  int draws = 0;                ///< draws made (1 when the first met every goal)
  std::vector<TermGoal> terms;  ///< the goals of this exercise (its pattern)
  std::string error;            ///< why no draw met them, naming the term
};

/// Draws the parameter values of model (a built model) from random so that
/// the data set meets goals: with a random pattern the pattern first, then
/// at most kMostTargetDraws draws. A met draw leaves its values in
/// model.Estimates and its data set computed (ComputeData makes it again
/// with the usage record's line); otherwise the error names the term most
/// often missed and why.
TargetDrawResult DrawToTargets(ModelState& model, RandomState& random, const ExerciseGoals& goals);

/// The first goal that the computed data set of model misses ("AB: p =
/// 0.31, not significant (p >= 0.2) wanted"), a score outside the range, or
/// empty when every goal is met. terms are the exercise's goals.
std::string MissedGoal(const ModelState& model, const ExerciseGoals& goals,
                       const std::vector<TermGoal>& terms);

/// The effects (fixed terms but the grand mean) of model's computed data
/// set with p <= alpha, in term order, separated by blanks ("A AB"); a term
/// without an F (its error term has no df or no variation) is never listed.
std::string SignificantTerms(const ModelState& model, double alpha);
