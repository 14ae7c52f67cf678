// Student-mode parameters and the term sums of squares.
//
// The component of term t in the score of an observation is the row's codes
// over the term's columns times their parameter values; TermSS[t] sums its
// square over all observations. The balanced effect coding makes the
// components of different terms orthogonal, so TermSS[1..T] add up to the
// total sum of squares of the scores.
#include "data/student_params.h"

#include <cstdint>
#include <vector>

#include "data/compute_data.h"
#include "model/decomp_matrix.h"
#include "model/model_state.h"
#include "units/random.h"

void ChooseRandomEstimates() {
  if (!Model.Built) return;
  Model.DataReady = false;  // the table no longer matches the values
  const int32_t N = Model.NumObs;
  // Columns before the first subject term belong to the fixed terms.
  const int32_t first_subject = Model.TermStart[Model.NumFixedTerms + 1];
  Model.Estimates[1] = static_cast<int16_t>(RandomInt(50) + 50);
  for (int32_t j = 2; j < first_subject; ++j) {
    Model.Estimates[j] = static_cast<int16_t>(RandomInt(40) - 20);
  }
  for (int32_t j = first_subject; j <= N; ++j) {
    Model.Estimates[j] = static_cast<int16_t>(RandomInt(20) - 10);
  }
}

void ComputeTermSS(int t) {
  if (!Model.Built || t < 1 || t > Model.NumTerms) return;
  const int32_t start = Model.TermStart[t], df = Model.TermDf[t];
  const int16_t* values = Model.Estimates.Data() + start;
  double total = 0.0;
  for (int32_t obs = 1; obs <= Model.NumObs; ++obs) {
    const auto c = static_cast<double>(CodeDot(Model.DecompMatrix.Row(obs) + start, values, df));
    total += c * c;
  }
  Model.TermSS[t] = total;
}

void ComputeAllTermSS() { DecomposeScores(false); }
