// The ANOVA table of an exercise as data: a row per term with its df, sum of
// squares, mean square and, for a fixed term, its F test against its error
// term, then the total. Computed once from the data set's sums of squares;
// the plain and LaTeX ANOVA reports, the LaTeX key and the Moodle question
// and feedback render these rows, each in its own form, and the effect sizes
// (their report and anova.csv) take their F and p from them.
#pragma once

#include <optional>
#include <vector>

#include "data/effect_sizes.h"
#include "model/model_state.h"

/// One row of the table. Sums of squares and mean squares are in the units
/// of the data set (divided by the SS divisor when printed).
struct AnovaRow {
  int term = 0;  ///< the term, 1..NumTerms; 0 for the total
  int df = 0;
  double ss = 0.0;
  bool has_ms = false;        ///< a mean square is defined (df > 0)
  double ms = 0.0;            ///< ss / df
  bool tested = false;        ///< a fixed term, F tested against its error term
  double f = 0.0;             ///< F (kFNoError when the error term has no variation)
  double p = 1.0;             ///< F's upper-tail probability, as the marks read it
  int error_term = 0;         ///< the error term of a tested row
  int error_df = 0;           ///< its df
  bool error_varies = false;  ///< the error term has df and a positive SS: F is defined
  /// F's exact upper tail (ExactP), all its digits, as the effect sizes and
  /// anova.csv give it; empty unless error_varies.
  std::optional<double> exact_p;
};

/// The rows of the data set of model in print order: terms 1..T,
/// then the total. When corrected, the grand mean's row is left out and the
/// total is corrected for it.
std::vector<AnovaRow> ComputeAnovaRows(const ModelState& model, bool corrected);

/// The effect sizes of the tested rows, in their order, with the rows' F and
/// exact p: the one F test of each fixed term.
std::vector<TermEffects> EffectSizesOfRows(const ModelState& model,
                                           const std::vector<AnovaRow>& rows);
