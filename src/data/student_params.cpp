// Student-mode parameters and the term sums of squares.
//
// The component of term t in the score of an observation is the row's codes
// over the term's columns times their parameter values; TermSS[t] sums its
// square over all observations. The balanced effect coding makes the
// components of different terms orthogonal, so TermSS[1..T] add up to the
// total sum of squares of the scores. The components are the entries of the
// term's effect table (model/term_effects.h), each standing in equally many
// observations, so a term's sum is formed from its table.
#include "data/student_params.h"

#include <cstdint>

#include "model/model_state.h"
#include "model/term_effects.h"
#include "units/random.h"

void ChooseRandomEstimates(ModelState& model, RandomState& random) {
  if (!model.Built) return;
  model.DataReady = false;  // the table no longer matches the values
  MarkDataChanged(model);
  const int32_t N = model.NumObs;
  // Columns before the first subject term belong to the fixed terms.
  const int32_t first_subject = model.TermStart[model.NumFixedTerms + 1];
  model.Estimates[1] = static_cast<int16_t>(RandomInt(random, 50) + 50);
  for (int32_t j = 2; j < first_subject; ++j) {
    model.Estimates[j] = static_cast<int16_t>(RandomInt(random, 40) - 20);
  }
  for (int32_t j = first_subject; j <= N; ++j) {
    model.Estimates[j] = static_cast<int16_t>(RandomInt(random, 20) - 10);
  }
}

void ComputeTermSS(ModelState& model, int t) {
  if (!model.Built || t < 1 || t > model.NumTerms) return;
  MarkDataChanged(model);
  model.TermSS[t] = TermSumOfSquares(model, t, TermEffects(model, t));
}

void ComputeAllTermSS(ModelState& model) {
  for (int t = 1; t <= model.NumTerms; ++t) ComputeTermSS(model, t);
}
